#pragma once
// What the FTP window's panels know of a server: a folder tree they can list, change, shape
// and move files to and from. FTP/FTPS (FtpClient) and SFTP (SftpSession) each implement it,
// so no panel knows which protocol it speaks.
//
// Waiting works as in the FTP engine: every operation is a plain blocking call that runs a
// nested event loop until its answer, a time-out or cancel(); the window keeps running and
// can press Cancel. While one operation waits, busy() is true and another is refused with
// RemoteBusy. Failures throw RemoteError (message() is the server's words or the engine's own
// text); cancel() makes the waiting operation end with RemoteCancelled.
//
// Names are the server's bytes held as in platform/NameBytes.h (visibleName() to show them).
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include "platform/AppError.h"

namespace pelftp::engine {

class RemoteError : public platform::AppError {
public:
  using platform::AppError::AppError;
};
// Stopped by cancel() or disconnectFromServer(): the window shows no box.
class RemoteCancelled : public RemoteError {
public:
  RemoteCancelled();
};
// Another operation still waits.
class RemoteBusy : public RemoteError {
public:
  RemoteBusy();
};

enum class RemoteKind { File, Folder, Link, Other };

struct RemoteEntry {
  QString name;  // the server's bytes (NameBytes form)
  RemoteKind kind = RemoteKind::File;
  qint64 size = -1;        // -1: not known
  QDateTime modified;      // invalid when not known
  bool exactTime = false;  // true when `modified` is exact UTC (MLSD, MDTM, SFTP attributes)
  QString attributes;      // "drwxr-xr-x" as the server gives it ("" when it gives none)
  QString linkTarget;      // for a Link, where it points when known
};
using RemoteListing = QList<RemoteEntry>;

// The operations, as reported by succeeded() and failed().
enum class RemoteOperation {
  Connect,
  Disconnect,
  CurrentDir,
  ChangeDir,
  List,
  MakeDir,
  RemoveDir,
  Delete,
  Rename,
  Download,
  Upload,
  Size,
  SetTime,
  ModifiedTime,
};

class RemoteFolder : public QObject {
  Q_OBJECT
public:
  using QObject::QObject;
  ~RemoteFolder() override = default;

  virtual bool connected() const = 0;
  virtual bool busy() const = 0;

  // Opens the session (connection, encryption, log-in). Emits connectedToServer().
  virtual void connectToServer() = 0;
  // Ends the session; allowed while another operation waits (that one is cancelled).
  virtual void disconnectFromServer() = 0;
  // Stops what waits or moves; nothing when nothing does.
  virtual void cancel() = 0;

  virtual QString currentDir() = 0;
  // A name in the current folder, "..", or an absolute path.
  virtual void changeDir(const QString& path) = 0;
  virtual RemoteListing list() = 0;
  // The current folder with exact UTC times where the server gives them (exactTime set):
  // FTP lists with MLSD when the server offers it and falls back to a LIST with the dot
  // files otherwise; SFTP's attributes are exact already. The window's panels keep to
  // list(), whose commands are those of a plain listing; comparing trees wants this one.
  virtual RemoteListing listExact() = 0;

  virtual void makeDirectory(const QString& name) = 0;
  virtual void removeDirectory(const QString& name) = 0;
  virtual void deleteFile(const QString& name) = 0;
  virtual void rename(const QString& oldName, const QString& newName) = 0;

  // Into a stand-in file beside `localPath`, moved onto it only when every byte came; a
  // failure or cancel leaves the old local file as it was. `expectedSize` (-1: none) is the
  // size the listing showed, checked when the server names no other.
  virtual void download(const QString& remoteName, const QString& localPath, qint64 expectedSize = -1) = 0;
  // With `viaTemporaryName` the bytes go to a temporary name that is renamed onto
  // `remoteName` only when complete, so the old file stays whole on any failure.
  virtual void upload(const QString& localPath, const QString& remoteName, bool viaTemporaryName) = 0;

  // ---- resuming, sizes and exact times (what a publish and its queue build on) ----

  // Whether downloadPart() and uploadPart() may start above 0 on this session: FTP when the
  // server offers "REST STREAM" (or takes a REST), SFTP always. Known once connected.
  virtual bool canResume() = 0;
  // The remote file's bytes from `offset` on, appended to the local part file, which is
  // first cut (or grown with zeros) to exactly `offset` bytes and created when missing. The
  // part is never renamed here and stays as far as it got on any failure or cancel: it is
  // the next try's resume point. progress() reports done and total counting the offset.
  // Whether the part is the one the caller meant (its size, its age) is the caller's check.
  virtual void downloadPart(const QString& remoteName, const QString& partPath, qint64 offset) = 0;
  // The local file's bytes from `offset` on, written at `offset` of the remote part file
  // (created when missing); the part's bytes before `offset` are kept as they are. Stays as
  // far as it got on any failure or cancel; never renamed here. progress() counts the offset.
  // A remote part longer than `offset` is cut by SFTP; FTP cannot cut a file, so there the
  // upload ends with an error that names both sizes (check the part's size first).
  virtual void uploadPart(const QString& localPath, const QString& remotePartName, qint64 offset) = 0;
  // The size of a remote file; -1 when the server cannot say. A name that is not there
  // throws RemoteError.
  virtual qint64 remoteSize(const QString& name) = 0;
  // Sets a remote file's modification time (UTC, whole seconds). False when the server
  // offers no way to (not an error); a refusal for the file itself throws RemoteError.
  virtual bool setModifiedTime(const QString& name, const QDateTime& utc) = 0;
  // A remote file's modification time, exact and in UTC; invalid when the server cannot say.
  virtual QDateTime remoteModified(const QString& name) = 0;

signals:
  void status(const QString& text);  // one line for the status area (never a password)
  void connectedToServer();
  void disconnected();
  void succeeded(pelftp::engine::RemoteOperation kind);
  void failed(pelftp::engine::RemoteOperation kind);
  void progress(qint64 done, qint64 total);  // during the transfers (parts count their offset)
};

}  // namespace pelftp::engine
