#pragma once
// The SFTP conversation over one SSH channel, run on the session's worker thread: requests
// go out with an id, answers are matched to it, and transfers keep many requests in flight
// so that the round trip does not set the speed. Every wait is cut into short slices that
// look at the cancel flag, and ends with a time-out when the server stays silent.
#include <QByteArray>
#include <QList>
#include <atomic>

#include "ftp/engine/RemoteFolder.h"
#include "ftp/engine/SftpWire.h"

struct ssh_session_struct;
struct ssh_channel_struct;

namespace pelftp::engine {

// The connection is gone (closed, broken or silent past the time-out): the session ends.
class SessionLost : public RemoteError {
public:
  using RemoteError::RemoteError;
};

// How far a transfer is, read by the window's thread.
struct TransferCounter {
  std::atomic<qint64> done{0};
  std::atomic<qint64> total{-1};
};

class SftpChannel {
public:
  SftpChannel(ssh_session_struct* session, const std::atomic<bool>& cancelled, int replyTimeoutMs);
  ~SftpChannel();
  SftpChannel(const SftpChannel&) = delete;
  SftpChannel& operator=(const SftpChannel&) = delete;

  // Opens the channel, asks for the "sftp" subsystem and agrees on version 3.
  void start();
  bool offersPosixRename() const { return m_posixRename; }

  QByteArray realPath(const QByteArray& path);
  sftp::Attributes stat(const QByteArray& path);
  // Every entry but "." and "..", links as links with their targets.
  RemoteListing listFolder(const QByteArray& path);
  void makeFolder(const QByteArray& path);
  void removeFolder(const QByteArray& path);
  void removeFile(const QByteArray& path);
  // `replacing`: onto an existing name, atomically where the server offers posix-rename.
  void rename(const QByteArray& from, const QByteArray& to, bool replacing);
  // Clean-up after a failure or cancel: removes the file if it can; its own outcome is not reported.
  void removeQuietly(const QByteArray& path);

  // The remote file's bytes from `start` on, written to `fd` at the same offsets; returns how
  // many came. The counter counts `start` as done.
  qint64 download(const QByteArray& path, int fd, TransferCounter& counter, qint64 start = 0);
  // `size` bytes read from `fd` into a new or emptied remote file; from `start` on, the bytes
  // after `start` into the remote file as it is (created when missing), which is then cut
  // to `size`.
  void upload(int fd, qint64 size, const QByteArray& path, TransferCounter& counter, qint64 start = 0);
  // SETSTAT with the modification time (and the access time the same); false when the
  // server does not support it.
  bool setModifiedTime(const QByteArray& path, quint32 secondsSince1970);

private:
  struct Reply {
    quint8 type = 0;
    quint32 id = 0;
    QByteArray body;  // after the id
  };

  quint32 send(quint8 type, const std::function<void(sftp::PacketWriter&)>& fields = {});
  void sendPacket(const QByteArray& packet);
  Reply nextReply();
  Reply awaitReply(quint32 id);
  void readMore();
  // A STATUS reply: returns when it is OK, throws RemoteError naming `path` otherwise.
  void expectOk(const Reply& reply, const QByteArray& path);
  [[noreturn]] void failWith(const Reply& reply, const QByteArray& path);
  QByteArray openHandle(quint8 type, const QByteArray& path, quint32 flags = 0, quint32 mode = 0);
  // Closes a handle; after a failure or cancel, quietly (its own outcome is not reported).
  void closeHandle(const QByteArray& handle, const QByteArray& path);
  void closeQuietly(const QByteArray& handle);
  // Waits for the answers still owed after a stop, so the next request starts on a clean slate.
  void drain(QList<quint32>& pending);
  void fillLinkTargets(RemoteListing& listing, const QByteArray& folder);

  ssh_session_struct* m_session;
  ssh_channel_struct* m_channel = nullptr;
  const std::atomic<bool>& m_cancelled;
  bool m_ignoreCancel = false;  // while cleaning up after a cancel
  int m_replyTimeoutMs;
  quint32 m_nextId = 1;
  bool m_posixRename = false;
  QByteArray m_in;  // bytes read and not yet taken
  qsizetype m_inStart = 0;
};

}  // namespace pelftp::engine
