#pragma once
// The SFTP side of the remote folder: one SSH connection and one SFTP channel, made from the
// profile's settings. The library's blocking work runs on a worker thread of the session's
// own; each call here waits for it in a nested event loop, as the FTP engine waits for its
// server, so the window keeps running and can press Cancel.
#include <QByteArray>
#include <QTimer>
#include <atomic>
#include <functional>
#include <memory>

#include "ftp/engine/RemoteFolder.h"
#include "ftp/engine/SftpSettings.h"

namespace pelftp::engine {

class SftpWorker;
class SftpChannel;
struct SftpConnection;
struct TransferCounter;

class SftpSession : public RemoteFolder {
  Q_OBJECT
public:
  explicit SftpSession(SftpSettings settings, QObject* parent = nullptr);
  // Ends a connection still open.
  ~SftpSession() override;

  bool connected() const override;
  bool busy() const override { return m_busy; }

  void connectToServer() override;
  void disconnectFromServer() override;
  void cancel() override;

  QString currentDir() override;
  void changeDir(const QString& path) override;
  RemoteListing list() override;

  void makeDirectory(const QString& name) override;
  void removeDirectory(const QString& name) override;
  void deleteFile(const QString& name) override;
  void rename(const QString& oldName, const QString& newName) override;

  void download(const QString& remoteName, const QString& localPath, qint64 expectedSize = -1) override;
  void upload(const QString& localPath, const QString& remoteName, bool viaTemporaryName) override;

  RemoteListing listExact() override { return list(); }  // SFTP's times are exact already
  bool canResume() override { return true; }
  void downloadPart(const QString& remoteName, const QString& partPath, qint64 offset) override;
  void uploadPart(const QString& localPath, const QString& remotePartName, qint64 offset) override;
  qint64 remoteSize(const QString& name) override;
  bool setModifiedTime(const QString& name, const QDateTime& utc) override;
  QDateTime remoteModified(const QString& name) override;

  // The name an upload goes to before it is renamed onto its own.
  static QString temporaryUploadName(const QString& remoteName);
  // Whether the server offers atomic replacing renames (known once connected).
  bool offersPosixRename() const;

private:
  // Runs `job` on the worker and waits for it; its error is rethrown here after failed(kind).
  void run(RemoteOperation kind, const std::function<void(SftpChannel&)>& job, TransferCounter* counter = nullptr);
  void runOnWorker(const std::function<void()>& job, TransferCounter* counter);
  // A name of the current folder, "..", or an absolute path, as the server's bytes.
  QByteArray remotePath(const QString& name) const;
  void closeSession(bool emitDisconnected);

  SftpSettings m_settings;
  std::unique_ptr<SftpWorker> m_worker;
  std::unique_ptr<SftpConnection> m_connection;  // touched on the worker only, while a job runs
  QByteArray m_currentDir;
  bool m_connected = false;
  bool m_busy = false;
  bool m_disconnectWhenDone = false;
  std::atomic<bool> m_cancelled{false};
};

}  // namespace pelftp::engine
