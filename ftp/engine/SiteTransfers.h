#pragma once
// Publishing a site: a queue of transfers that runs one after another on a session, and the
// comparison of a local folder tree with a remote one that fills it. Both speak only the
// remote-folder interface, so FTP, FTP over TLS and SFTP publish alike. No widgets: the FTP
// window shows the queue and the comparison; `pelftp publish` prints them.
//
// Paths: local paths are native paths; remote paths are absolute server paths in the
// NameBytes form (platform/NameBytes.h); relative paths in a comparison use "/" and the same
// byte form, so a name that is not UTF-8 survives every step.
#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

#include "ftp/engine/RemoteFolder.h"

namespace pelftp::engine {

class UploadRecord;

// DeleteRemote removes a file or an empty folder on the server (a synchronisation that was
// asked to delete what is only there).
enum class TransferKind { Upload, Download, DeleteRemote };
enum class TransferState { Waiting, Running, Done, Failed, Cancelled };

// One row of the queue: a file, or a folder to make (folders are made before their files).
struct TransferJob {
  int id = 0;  // stable for the queue's life
  TransferKind kind = TransferKind::Upload;
  QString localPath;
  QString remotePath;
  bool folder = false;  // make the folder (remote on upload, local on download), move no bytes
  qint64 size = -1;     // bytes to move, -1 when not known
  qint64 done = 0;      // bytes moved so far (a resumed job starts above 0)
  TransferState state = TransferState::Waiting;
  QString error;            // why it failed, in the engine's or the server's words
  QDateTime localModified;  // set on the remote copy after an upload where the server allows
};

// Runs its jobs in order on one session. Adding a folder adds every file and folder under it
// (symbolic links to folders are followed once; a loop is never followed twice). A job of
// more than 1 MiB that stops part-way continues from where it stopped on the next run when
// the server allows it and the part is still the size the queue recorded; the final name is
// only ever given to a complete file.
class TransferQueue : public QObject {
  Q_OBJECT
public:
  explicit TransferQueue(RemoteFolder& remote, QObject* parent = nullptr);

  // Each returns the ids of the jobs it added (a folder adds many).
  QList<int> addUpload(const QString& localPath, const QString& remotePath);
  QList<int> addDownload(const RemoteEntry& entry, const QString& remotePath, const QString& localPath);

  const QList<TransferJob>& jobs() const;
  // Runs the waiting jobs one after another; returns when none waits or cancelAll() was
  // called. True when every job ended Done.
  bool run();
  void cancel(int id);  // a waiting job is skipped; the running one stops
  void cancelAll();
  // Drops every job that ended (Done, Failed, Cancelled).
  void clearFinished();

  qint64 totalBytes() const;  // of every job still in the queue
  qint64 doneBytes() const;

  // Adds one row as it is given (a folder row makes the folder only); returns its id.
  int addJob(TransferJob job);
  // Where the parts of stopped transfers are recorded (local path, remote path, the file's
  // size and time, how far the part got), so that a new queue, even in a new run of the
  // program, continues them. Read here; written as jobs move and stop.
  void setStateFile(const QString& file);
  // What each finished upload is remembered in (saved as the queue runs); none when null.
  void setUploadRecord(UploadRecord* record);
  // Whether a recorded part will be continued for this upload (the local file unchanged).
  bool hasResumablePart(const QString& localPath, const QString& remotePath) const;

signals:
  void jobAdded(int index);
  void jobChanged(int index);                // state, done or error changed
  void progress(qint64 done, qint64 total);  // the whole queue
  void finished(bool allDone);

private:
  struct Part {
    qint64 size = -1;
    qint64 modified = 0;  // the local file's, seconds since the epoch (uploads)
    qint64 done = 0;      // bytes the part held when last recorded
  };
  void addLocalTree(const QString& localPath, const QString& remotePath, QList<int>& ids,
                    QList<QPair<quint64, quint64>>& openFolders);
  void addRemoteTree(const QString& remotePath, const QString& localPath, QList<int>& ids, QStringList& openFolders);
  // False when the job did not end Done.
  bool runJob(int id);
  void storeJob(const TransferJob& job);
  void uploadFile(TransferJob& job);
  void downloadFile(TransferJob& job);
  void makeRemoteFolder(const TransferJob& job);
  void deleteRemote(const TransferJob& job);
  // The session's folder set to `folder` unless it is there already.
  void enterFolder(const QString& folder);
  // Where a part of this job stands: the offset to go on from, 0 to start again.
  qint64 resumeOffset(const TransferJob& job, qint64 partSize) const;
  void recordPart(const TransferJob& job, qint64 done, bool now);
  void forgetPart(const TransferJob& job);
  void loadState();
  void saveState();
  void onSessionProgress(qint64 done, qint64 total);
  void rememberUpload(const TransferJob& job);
  int indexOf(int id) const;

  RemoteFolder& m_remote;
  QList<TransferJob> m_jobs;
  int m_nextId = 1;
  int m_runningId = 0;  // the job that moves, 0 for none
  bool m_stopAll = false;
  QString m_sessionFolder;  // the session's folder as last set here ("" unknown)
  QString m_stateFile;
  QHash<QString, Part> m_parts;  // by kind, local and remote path
  qint64 m_partRecordedAt = 0;   // msecs since the epoch of the last write of the state file
  UploadRecord* m_record = nullptr;
  qint64 m_recordSavedAt = 0;
};

enum class SyncStatus { NewHere, ChangedHere, OnlyOnServer, Same };

struct SyncItem {
  QString relativePath;  // "/"-separated, NameBytes form
  bool folder = false;
  SyncStatus status = SyncStatus::Same;
  qint64 localSize = -1, remoteSize = -1;
  QDateTime localModified, remoteModified;  // UTC; invalid when not known
};

struct SyncOptions {
  bool deleteOnlyOnServer = false;  // asks first, listing the files
  QStringList excludes = {QStringLiteral(".git/"), QStringLiteral("*.bak"), QStringLiteral("*~")};
  bool dryRun = false;  // list only
};

struct SyncPlan {
  QString localRoot;
  QString remoteRoot;
  QList<SyncItem> items;           // every entry of both trees but the excluded, parents before children
  bool remoteRootMissing = false;  // the remote folder is made first
  // Temporary names of stopped uploads found on the server ("/"-separated, relative): each
  // goes, unless the queue continues it.
  QStringList leftovers;
  // Seconds the server's listed times are ahead of UTC, when its listing gives no exact
  // time and the difference could be measured.
  std::optional<qint64> serverClockOffset;
};

// Whether a relative path ("/"-separated; a folder's ends in "/") is left out by a pattern:
// "name/" matches a folder of that name at any depth, a pattern with "/" the whole path, any
// other the last part ("*.bak", "*~").
bool isExcluded(const QString& relativePath, bool folder, const QStringList& patterns);

// What was last uploaded with one profile, so that "changed" can be decided where the server
// gives no exact times: each remote path's size, modification time and SHA-256 as sent.
class UploadRecord {
public:
  struct Entry {
    qint64 size = -1;
    QDateTime modified;  // the local file's, UTC
    QByteArray sha256;
  };
  // One record file per profile, kept in the settings folder.
  explicit UploadRecord(QString file);
  void load();
  void save() const;  // written whole to a temporary name, then renamed
  std::optional<Entry> find(const QString& remotePath) const;
  void remember(const QString& remotePath, const Entry& entry);
  void forget(const QString& remotePath);

  // The profile's record file (profileStateFile() with "record").
  static QString fileFor(const QString& settingsFolder, const QString& profileName);
  QString file() const { return m_file; }
  qsizetype size() const { return m_entries.size(); }
  // The SHA-256 of a local file (empty when it cannot be read).
  static QByteArray sha256Of(const QString& localPath);

private:
  QString m_file;
  QHash<QString, Entry> m_entries;
};

// "<settings folder>/publish/<profile>.<extension>": what a publish keeps per profile (the
// upload record, the queue's parts), the profile's name made safe as a file name.
QString profileStateFile(const QString& settingsFolder, const QString& profileName, const QString& extension);

// Lists both trees and compares them; blocking like every remote operation (throws
// RemoteError, RemoteCancelled). Changed means another size or a newer modification time,
// the server's clock difference measured, not guessed; `record` decides where the server
// gives no exact time.
SyncPlan compareSite(RemoteFolder& remote, const QString& localRoot, const QString& remoteRoot,
                     const SyncOptions& options, const UploadRecord* record);

// The jobs that make the server's tree equal to the local one: uploads of what is new or
// changed here, folders first, and with deleteOnlyOnServer the deletions of what is only
// there (files before their folders). A dry run adds nothing.
QList<int> queuePlan(TransferQueue& queue, const SyncPlan& plan, const SyncOptions& options);

}  // namespace pelftp::engine
