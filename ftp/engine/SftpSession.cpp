/*
 * Serves the remote-folder interface over SFTP by running every libssh call on one worker thread,
 * while the window's thread waits in a nested event loop. run() guards each operation with m_busy
 * and m_connected, resets the cancel flag, passes the job to the worker, and rethrows the job's
 * exception on the window's thread. A lost connection closes the session there. Downloads write to
 * a file beside the target and rename it into place only after the bytes are synced, and uploads
 * can go through a temporary remote name.
 */
#include "ftp/engine/SftpSession.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QEventLoop>
#include <QMetaObject>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include "ftp/engine/SftpChannel.h"
#include "ftp/engine/SshLogin.h"
#include "platform/NameBytes.h"

namespace pelftp::engine {

using platform::nameFromBytes;
using platform::nameToBytes;
using platform::visibleName;

// One thread that runs the session's jobs one after the other; it ends once the last is done.
class SftpWorker {
public:
  // The thread is the last member, so the mutex, condition variable and queue already exist when
  // work() starts.
  SftpWorker() : m_thread([this] { work(); }) {}
  // Stopping does not drop jobs: work() returns only once the queue is empty, and join waits for
  // that.
  ~SftpWorker() {
    {
      std::lock_guard lock(m_mutex);
      m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
  }
  void post(std::function<void()> job) {
    {
      std::lock_guard lock(m_mutex);
      m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
  }

private:
  void work() {
    for (;;) {
      std::function<void()> job;
      {
        std::unique_lock lock(m_mutex);
        m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
        // Reached only when stopping with no job left, since the wait returns only on m_stopping
        // or a non-empty queue.
        if (m_jobs.empty()) return;
        job = std::move(m_jobs.front());
        m_jobs.pop_front();
      }
      job();
    }
  }
  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::deque<std::function<void()>> m_jobs;
  bool m_stopping = false;
  std::thread m_thread;
};

// The channel goes before the SSH session it runs in.
struct SftpConnection {
  // Members are destroyed in reverse order, so the channel is freed before the SSH session it
  // uses.
  SshSessionHandle ssh;
  std::unique_ptr<SftpChannel> channel;
};

namespace {
QString systemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

platform::AppError cannotWrite(const QString& localPath, int error) {
  return platform::AppError(platform::AppError::cannotWrite(visibleName(localPath)).message() + QStringLiteral(": ") +
                            systemError(error));
}

// "folder/.name.pelftp-part" beside the local file.
QByteArray standInPath(const QByteArray& localPath) {
  // Without a slash, lastIndexOf gives -1, so "x.txt" becomes ".x.txt.pelftp-part"; "/a/x.txt"
  // becomes "/a/.x.txt.pelftp-part".
  const qsizetype slash = localPath.lastIndexOf('/');
  return localPath.left(slash + 1) + '.' + localPath.mid(slash + 1) + ".pelftp-part";
}

class FileDescriptor {
public:
  explicit FileDescriptor(int fd) : m_fd(fd) {}
  // After close() the descriptor is -1, so it is not closed twice.
  ~FileDescriptor() {
    if (m_fd >= 0) ::close(m_fd);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return m_fd; }
  // Closes now, to learn whether the last bytes reached the disk.
  int close() {
    const int rc = ::close(m_fd);
    m_fd = -1;
    return rc;
  }

private:
  int m_fd;
};
}  // namespace

SftpSession::SftpSession(SftpSettings settings, QObject* parent)
    : RemoteFolder(parent), m_settings(std::move(settings)), m_worker(std::make_unique<SftpWorker>()) {}

// Setting the flag makes a running job stop at its next check. The connection is reset on the
// worker, the thread that used it, before the worker is joined.
SftpSession::~SftpSession() {
  m_cancelled = true;
  if (m_connection) m_worker->post([this] { m_connection.reset(); });
  m_worker.reset();  // runs what is queued, then ends
}

bool SftpSession::connected() const { return m_connected; }

// False while not connected, because no channel exists then.
bool SftpSession::offersPosixRename() const { return m_connection && m_connection->channel->offersPosixRename(); }

QString SftpSession::temporaryUploadName(const QString& remoteName) {
  // The dot goes before the file's own name, so a path keeps its folder.
  const qsizetype slash = remoteName.lastIndexOf(u'/');
  // Example: "docs/a.txt" gives "docs/.a.txt.pelftp-part".
  return remoteName.left(slash + 1) + u'.' + remoteName.mid(slash + 1) + QStringLiteral(".pelftp-part");
}

// Blocks the caller while a nested event loop keeps the window responsive. The job and the locals
// it captures by reference stay valid because this function returns only after the worker has
// queued `finished` back to this object's thread.
void SftpSession::runOnWorker(const std::function<void()>& job, TransferCounter* counter) {
  bool finished = false;
  QEventLoop loop;
  QTimer ticker;
  if (counter) {
    // A timer every 100 ms turns the counter into progress signals; one last signal after the job
    // reports the final count.
    connect(&ticker, &QTimer::timeout, this, [&] { emit progress(counter->done.load(), counter->total.load()); });
    ticker.start(100);
  }
  m_worker->post([&] {
    job();
    QMetaObject::invokeMethod(
        this,
        [&] {
          finished = true;
          loop.quit();
        },
        Qt::QueuedConnection);
  });
  while (!finished) loop.exec();
  // The loop runs again if it is quit before `finished` is set.
  if (counter) emit progress(counter->done.load(), counter->total.load());
}

// Only one operation at a time: a second call while one waits in runOnWorker throws RemoteBusy
// instead of queueing.
void SftpSession::run(RemoteOperation kind, const std::function<void(SftpChannel&)>& job, TransferCounter* counter) {
  if (m_busy) throw RemoteBusy();
  if (!m_connected) throw RemoteError(QStringLiteral("Not connected"));
  m_busy = true;
  // Clears any cancel left from the previous operation.
  m_cancelled = false;
  std::exception_ptr error;
  runOnWorker(
      [&] {
        try {
          job(*m_connection->channel);
        } catch (...) {
          error = std::current_exception();
        }
      },
      counter);
  m_busy = false;
  // A disconnect asked for during the job wins over the job's own result, which is dropped.
  if (m_disconnectWhenDone) {
    m_disconnectWhenDone = false;
    closeSession(true);
    throw RemoteCancelled();
  }
  if (!error) {
    emit succeeded(kind);
    return;
  }
  try {
    std::rethrow_exception(error);
  } catch (const RemoteCancelled&) {
    emit status(QStringLiteral("Cancelled"));
    throw;
  } catch (const SessionLost& lost) {
    // A lost connection closes the session and is passed on as a plain RemoteError, so callers
    // need not know SessionLost.
    emit status(lost.message());
    closeSession(true);
    emit failed(kind);
    throw RemoteError(lost.message());
  } catch (const platform::AppError& other) {
    emit status(other.message());
    emit failed(kind);
    throw;
  }
}

// The new connection is built on the worker and installed only on success, so a failed attempt
// leaves no half-open state. An existing session is closed first.
void SftpSession::connectToServer() {
  if (m_busy) throw RemoteBusy();
  if (m_connected) closeSession(true);
  m_busy = true;
  m_cancelled = false;
  auto connection = std::make_unique<SftpConnection>();
  QByteArray home;
  std::exception_ptr error;
  // Lets the login code run a call on the window's thread and wait until it is done.
  const RunOnWindow onWindow = [this](const std::function<void()>& call) {
    QMetaObject::invokeMethod(
        this, [&] { call(); }, Qt::BlockingQueuedConnection);
  };
  // Status text is posted without waiting, so the worker is not held up by the window.
  const auto report = [this](const QString& text) {
    QMetaObject::invokeMethod(
        this, [this, text] { emit status(text); }, Qt::QueuedConnection);
  };
  runOnWorker(
      [&] {
        try {
          connection->ssh = openSshSession(m_settings, onWindow, m_cancelled, report);
          connection->channel = std::make_unique<SftpChannel>(connection->ssh.get(), m_cancelled,
                                                              std::max(1000, m_settings.replyTimeoutMs));
          connection->channel->start();
          home = connection->channel->realPath(".");
        } catch (...) {
          error = std::current_exception();
          // A partial connection is torn down on the worker, where its libssh objects live.
          connection.reset();
        }
      },
      nullptr);
  m_busy = false;
  // A disconnect asked for during connecting is cleared: no session exists yet to close.
  m_disconnectWhenDone = false;
  if (error) {
    emit failed(RemoteOperation::Connect);
    try {
      std::rethrow_exception(error);
    } catch (const RemoteCancelled&) {
      throw;
    } catch (const RemoteError& refused) {
      // The error is rethrown as a plain RemoteError, so a SessionLost during connecting reaches
      // the caller in the same form as other refusals.
      emit status(refused.message());
      throw RemoteError(refused.message());
    }
  }
  m_connection = std::move(connection);
  m_currentDir = home;
  m_connected = true;
  emit status(QStringLiteral("Connected"));
  emit connectedToServer();
  emit succeeded(RemoteOperation::Connect);
}

// Marked disconnected before the teardown. m_busy makes other calls throw RemoteBusy while the
// worker frees the connection.
void SftpSession::closeSession(bool emitDisconnected) {
  const bool wasConnected = m_connected;
  m_connected = false;
  m_currentDir.clear();
  if (m_connection) {
    m_busy = true;
    runOnWorker([this] { m_connection.reset(); }, nullptr);
    m_busy = false;
  }
  if (wasConnected && emitDisconnected) emit disconnected();
}

// While a job runs, the session cannot be closed from here: the flags make run() close it once the
// job stops.
void SftpSession::disconnectFromServer() {
  if (m_busy) {
    // The waiting operation ends at its next look at the flag, then the session closes.
    m_disconnectWhenDone = true;
    m_cancelled = true;
    return;
  }
  if (!m_connected) return;
  closeSession(true);
  emit succeeded(RemoteOperation::Disconnect);
}

// Outside an operation there is nothing to cancel, and the next run() clears the flag anyway.
void SftpSession::cancel() {
  if (m_busy) m_cancelled = true;
}

// Names starting with "/" are taken as they are. Others are joined to the current folder:
// "/home/u" and "a" give "/home/u/a"; "/" and "a" give "/a".
QByteArray SftpSession::remotePath(const QString& name) const {
  const QByteArray bytes = nameToBytes(name);
  if (bytes.startsWith('/')) return bytes;
  if (m_currentDir.endsWith('/')) return m_currentDir + bytes;
  return m_currentDir + '/' + bytes;
}

QString SftpSession::currentDir() {
  if (m_busy) throw RemoteBusy();
  if (!m_connected) throw RemoteError(QStringLiteral("Not connected"));
  emit succeeded(RemoteOperation::CurrentDir);
  return nameFromBytes(m_currentDir);
}

void SftpSession::changeDir(const QString& path) {
  const QByteArray wanted = remotePath(path);
  QByteArray resolved;
  run(RemoteOperation::ChangeDir, [&](SftpChannel& channel) {
    // The server resolves "..", "." and links (a loop of links ends in its error, not here).
    resolved = channel.realPath(wanted);
    if (sftp::kindOf(channel.stat(resolved)) != RemoteKind::Folder)
      throw RemoteError(QStringLiteral("Not a folder: ") + visibleName(nameFromBytes(resolved)));
  });
  // Reached only when run() returned, so a failed change leaves the current folder as it was.
  m_currentDir = resolved;
  emit status(QStringLiteral("Folder: ") + visibleName(nameFromBytes(m_currentDir)));
}

RemoteListing SftpSession::list() {
  RemoteListing listing;
  // Copied before the job, so the worker reads a value that does not change while it runs.
  const QByteArray folder = m_currentDir;
  run(RemoteOperation::List, [&](SftpChannel& channel) { listing = channel.listFolder(folder); });
  emit status(QStringLiteral("%1 entries").arg(listing.size()));
  return listing;
}

void SftpSession::makeDirectory(const QString& name) {
  const QByteArray path = remotePath(name);
  run(RemoteOperation::MakeDir, [&](SftpChannel& channel) { channel.makeFolder(path); });
}

void SftpSession::removeDirectory(const QString& name) {
  const QByteArray path = remotePath(name);
  run(RemoteOperation::RemoveDir, [&](SftpChannel& channel) { channel.removeFolder(path); });
}

void SftpSession::deleteFile(const QString& name) {
  const QByteArray path = remotePath(name);
  run(RemoteOperation::Delete, [&](SftpChannel& channel) { channel.removeFile(path); });
}

void SftpSession::rename(const QString& oldName, const QString& newName) {
  const QByteArray from = remotePath(oldName);
  const QByteArray to = remotePath(newName);
  // Never replaces an existing name: the plain rename keeps the server's refusal.
  run(RemoteOperation::Rename, [&](SftpChannel& channel) { channel.rename(from, to, false); });
}

void SftpSession::download(const QString& remoteName, const QString& localPath, qint64 expectedSize) {
  if (m_busy) throw RemoteBusy();
  if (!m_connected) throw RemoteError(QStringLiteral("Not connected"));
  const QByteArray remote = remotePath(remoteName);
  const QByteArray target = nameToBytes(localPath);
  const QByteArray standIn = standInPath(target);
  FileDescriptor file(::open(standIn.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (file.get() < 0) throw cannotWrite(localPath, errno);
  TransferCounter counter;
  // The caller's estimate is used until the remote stat gives the size.
  counter.total = expectedSize;
  try {
    run(
        RemoteOperation::Download,
        [&](SftpChannel& channel) {
          const sftp::Attributes attributes = channel.stat(remote);
          // When the server gives no size, total stays at the caller's value, and a negative total
          // skips the completeness check.
          if (attributes.hasSize) counter.total = qint64(attributes.size);
          const qint64 came = channel.download(remote, file.get(), counter);
          if (counter.total >= 0 && came != counter.total)
            throw RemoteError(QStringLiteral("Transfer incomplete: %1 of %2 bytes").arg(came).arg(counter.total));
          // The bytes are on the disk before the stand-in takes the file's place.
          if (::fdatasync(file.get()) != 0 || file.close() != 0) throw cannotWrite(localPath, errno);
        },
        &counter);
  } catch (...) {
    ::unlink(standIn.constData());
    throw;
  }
  if (::rename(standIn.constData(), target.constData()) != 0) {
    const int error = errno;
    ::unlink(standIn.constData());
    throw cannotWrite(localPath, error);
  }
}

void SftpSession::upload(const QString& localPath, const QString& remoteName, bool viaTemporaryName) {
  if (m_busy) throw RemoteBusy();
  if (!m_connected) throw RemoteError(QStringLiteral("Not connected"));
  // Never blocks on a pipe or a device: only a regular file is sent.
  FileDescriptor file(::open(nameToBytes(localPath).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  struct stat info {};
  // O_NONBLOCK lets the open return at once on a pipe or device, which fstat then rejects.
  if (file.get() < 0 || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode))
    throw platform::AppError::cannotOpen(visibleName(localPath));
  const QByteArray target = remotePath(remoteName);
  // With a temporary name, the bytes go to ".name.pelftp-part" and are renamed over the target
  // only when complete.
  const QByteArray written = viaTemporaryName ? remotePath(temporaryUploadName(remoteName)) : target;
  TransferCounter counter;
  counter.total = qint64(info.st_size);
  run(
      RemoteOperation::Upload,
      [&](SftpChannel& channel) {
        try {
          channel.upload(file.get(), qint64(info.st_size), written, counter);
          // Replacing is true: the target usually exists already.
          if (viaTemporaryName) channel.rename(written, target, true);
        } catch (const SessionLost&) {
          throw;
        } catch (...) {
          // The old version stays whole: only the temporary file is touched, and it goes.
          if (viaTemporaryName) channel.removeQuietly(written);
          throw;
        }
      },
      &counter);
}

void SftpSession::downloadPart(const QString& remoteName, const QString& partPath, qint64 offset) {
  if (m_busy) throw RemoteBusy();
  if (!m_connected) throw RemoteError(QStringLiteral("Not connected"));
  const QByteArray remote = remotePath(remoteName);
  // The part keeps whatever arrived, whatever happens: it is where the next try goes on.
  FileDescriptor file(::open(nameToBytes(partPath).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666));
  // Cuts the part to `offset`, so bytes past the resume point from an earlier try are dropped and
  // cannot be kept by mistake.
  if (file.get() < 0 || ::ftruncate(file.get(), off_t(offset)) != 0) throw cannotWrite(partPath, errno);
  TransferCounter counter;
  // Counted as already done, so progress starts at the resume point.
  counter.done = offset;
  run(
      RemoteOperation::Download,
      [&](SftpChannel& channel) {
        const sftp::Attributes attributes = channel.stat(remote);
        if (attributes.hasSize) counter.total = qint64(attributes.size);
        // Example: a part of 5000 bytes against a remote file of 4000 cannot resume.
        if (counter.total >= 0 && offset > counter.total)
          throw RemoteError(
              QStringLiteral("Cannot resume: the part already has %1 bytes, the file on the server only %2")
                  .arg(offset)
                  .arg(counter.total.load()));
        const qint64 came = channel.download(remote, file.get(), counter, offset);
        // `came` counts only this call's bytes, so the resume offset is added before comparing
        // with the remote size.
        if (counter.total >= 0 && offset + came != counter.total)
          throw RemoteError(
              QStringLiteral("Transfer incomplete: %1 of %2 bytes").arg(offset + came).arg(counter.total.load()));
        // Complete as far as this call goes: on the disk before anyone renames it.
        if (::fdatasync(file.get()) != 0 || file.close() != 0) throw cannotWrite(partPath, errno);
      },
      &counter);
}

void SftpSession::uploadPart(const QString& localPath, const QString& remotePartName, qint64 offset) {
  if (m_busy) throw RemoteBusy();
  if (!m_connected) throw RemoteError(QStringLiteral("Not connected"));
  FileDescriptor file(::open(nameToBytes(localPath).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  struct stat info {};
  if (file.get() < 0 || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode))
    throw platform::AppError::cannotOpen(visibleName(localPath));
  const qint64 size = qint64(info.st_size);
  // An offset past the local size would have nothing to send; offset equal to size sends nothing
  // and only cuts the remote part to size.
  if (offset < 0 || offset > size)
    throw RemoteError(QStringLiteral("Cannot resume at byte %1 of a file of %2 bytes").arg(offset).arg(size));
  const QByteArray target = remotePath(remotePartName);
  TransferCounter counter;
  counter.total = size;
  counter.done = offset;
  run(
      RemoteOperation::Upload, [&](SftpChannel& channel) { channel.upload(file.get(), size, target, counter, offset); },
      &counter);
}

qint64 SftpSession::remoteSize(const QString& name) {
  const QByteArray path = remotePath(name);
  // Stays -1 when the server gives no size.
  qint64 size = -1;
  run(RemoteOperation::Size, [&](SftpChannel& channel) {
    const sftp::Attributes attributes = channel.stat(path);
    if (attributes.hasSize) size = qint64(attributes.size);
  });
  return size;
}

QDateTime SftpSession::remoteModified(const QString& name) {
  const QByteArray path = remotePath(name);
  QDateTime modified;
  run(RemoteOperation::ModifiedTime, [&](SftpChannel& channel) {
    const sftp::Attributes attributes = channel.stat(path);
    // Left invalid when the server gives no times.
    if (attributes.hasTimes) modified = QDateTime::fromSecsSinceEpoch(attributes.modified, Qt::UTC);
  });
  return modified;
}

bool SftpSession::setModifiedTime(const QString& name, const QDateTime& utc) {
  const QByteArray path = remotePath(name);
  bool set = false;
  // False when the server answers that SETSTAT is unsupported; other refusals throw.
  run(RemoteOperation::SetTime,
      [&](SftpChannel& channel) { set = channel.setModifiedTime(path, quint32(utc.toSecsSinceEpoch())); });
  return set;
}

}  // namespace pelftp::engine
