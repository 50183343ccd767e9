/*
 * Speaks SFTP version 3 over one SSH channel of an already logged-in libssh session. Requests go
 * out through send() with a fresh id. Incoming bytes pile up in m_in, nextReply() cuts them into
 * packets, and awaitReply() or the transfer loops match packets to their ids. Every read waits in
 * short slices that check the shared cancel flag, except while m_ignoreCancel is set during
 * clean-up. start() must run before any other request.
 */
#include "ftp/engine/SftpChannel.h"

#include <libssh/libssh.h>
#include <unistd.h>

#include <QHash>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/NameBytes.h"

namespace pelftp::engine {

using namespace sftp;

namespace {
// A slice of waiting between looks at the cancel flag.
constexpr int kSliceMs = 100;
// Transfers: OpenSSH's server takes reads and writes of up to 256 KiB; 64 KiB blocks with 32
// in flight keep two megabytes moving, enough for any round trip on the way to a web host.
constexpr quint32 kBlock = 64 * 1024;
constexpr int kInFlight = 32;

// Turns raw remote path bytes into the text shown in error messages.
QString visible(const QByteArray& path) { return platform::visibleName(platform::nameFromBytes(path)); }

QString localError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }
}  // namespace

// The cancel flag is held by reference and read from this thread while another thread sets it, so
// its owner must outlive the channel.
SftpChannel::SftpChannel(ssh_session_struct* session, const std::atomic<bool>& cancelled, int replyTimeoutMs)
    : m_session(session), m_cancelled(cancelled), m_replyTimeoutMs(replyTimeoutMs) {}

// A channel that start() never created is left alone; otherwise it is closed if still open, then
// freed.
SftpChannel::~SftpChannel() {
  if (!m_channel) return;
  if (ssh_channel_is_open(m_channel)) ssh_channel_close(m_channel);
  ssh_channel_free(m_channel);
}

// The session must be logged in already. A channel that cannot open means the connection is
// unusable (SessionLost), while a refused subsystem is an ordinary RemoteError.
void SftpChannel::start() {
  m_channel = ssh_channel_new(m_session);
  if (!m_channel || ssh_channel_open_session(m_channel) != SSH_OK)
    throw SessionLost(QStringLiteral("Cannot open an SSH channel: ") + QString::fromUtf8(ssh_get_error(m_session)));
  if (ssh_channel_request_subsystem(m_channel, "sftp") != SSH_OK)
    throw RemoteError(QStringLiteral("The server refused the SFTP subsystem"));
  // INIT carries the version 3 where other packets carry an id; the first answer must be VERSION,
  // and anything else is a protocol error.
  sendPacket(PacketWriter(Init, 3).take());
  const Reply version = nextReply();
  if (version.type != Version) throw WireError();
  // VERSION has no id: its four bytes are the version; extension pairs follow.
  PacketReader reader(version.body);
  // Only version 3 is accepted. A server offering a higher one is refused rather than spoken to in
  // version 3.
  if (reader.u32() != 3) throw RemoteError(QStringLiteral("The server speaks another version of SFTP"));
  while (!reader.atEnd()) {
    const QByteArray name = reader.bytes();
    const QByteArray data = reader.bytes();
    // The extension is used only when announced with the data "1"; rename() checks m_posixRename
    // for this.
    if (name == "posix-rename@openssh.com" && data == "1") m_posixRename = true;
  }
}

// Ids start at 1 and increase by one per request, so each request still in flight has its own id.
// The optional callback appends the request's own fields after the id.
quint32 SftpChannel::send(quint8 type, const std::function<void(PacketWriter&)>& fields) {
  const quint32 id = m_nextId++;
  PacketWriter writer(type, id);
  if (fields) fields(writer);
  sendPacket(writer.take());
  return id;
}

// ssh_channel_write may take only part of the buffer, so the loop resends the rest until the whole
// packet is gone.
void SftpChannel::sendPacket(const QByteArray& packet) {
  qsizetype sent = 0;
  while (sent < packet.size()) {
    const int wrote = ssh_channel_write(m_channel, packet.constData() + sent, uint32_t(packet.size() - sent));
    if (wrote == SSH_ERROR)
      throw SessionLost(QStringLiteral("Connection lost: ") + QString::fromUtf8(ssh_get_error(m_session)));
    sent += wrote;
  }
}

// Blocks until at least one chunk arrives, then returns after appending it. Each empty 100 ms
// slice counts toward the time-out: with m_replyTimeoutMs at 30000, three hundred silent slices in
// a row end the session. The count starts again on every call.
void SftpChannel::readMore() {
  char buffer[256 * 1024];
  int idleMs = 0;
  for (;;) {
    if (m_cancelled.load() && !m_ignoreCancel) throw RemoteCancelled();
    const int got = ssh_channel_read_timeout(m_channel, buffer, sizeof buffer, 0, kSliceMs);
    if (got > 0) {
      // When every byte has been taken, the buffer is emptied instead of grown, which is the cheap
      // common case.
      if (m_inStart > 0 && m_inStart == m_in.size()) {
        m_in.clear();
        m_inStart = 0;
      }
      m_in.append(buffer, got);
      return;
    }
    if (got == SSH_ERROR)
      throw SessionLost(QStringLiteral("Connection lost: ") + QString::fromUtf8(ssh_get_error(m_session)));
    if (ssh_channel_is_eof(m_channel) || ssh_channel_is_closed(m_channel))
      throw SessionLost(QStringLiteral("Connection lost: the server closed the connection"));
    idleMs += kSliceMs;
    if (idleMs >= m_replyTimeoutMs)
      throw SessionLost(QStringLiteral("No answer from the server for %1 s").arg(m_replyTimeoutMs / 1000));
  }
}

// Returns the next whole packet in arrival order, whatever its id. wholePacketLength gives zero
// until a packet is complete; otherwise it gives the packet's full length with its four-byte
// length field, because m_inStart moves past exactly that much.
SftpChannel::Reply SftpChannel::nextReply() {
  for (;;) {
    // A view into m_in without copying; it is valid only until m_in is changed by readMore() or
    // remove().
    const QByteArray pending = QByteArray::fromRawData(m_in.constData() + m_inStart, m_in.size() - m_inStart);
    if (const qsizetype length = wholePacketLength(pending)) {
      Reply reply;
      // Byte 4 is the type (after the four-byte length). Bytes 5 to 8 hold the id for every type
      // but VERSION, which has no id and keeps id 0.
      reply.type = quint8(pending[4]);
      if (reply.type == Version) {
        reply.body = pending.mid(5, length - 5);
      } else {
        // A packet too short to hold its own id cannot be matched to a request.
        if (length < 9) throw WireError();
        PacketReader header(pending, 5);
        reply.id = header.u32();
        reply.body = pending.mid(9, length - 9);
      }
      m_inStart += length;
      // Keep the buffer from growing without end: drop what was taken once it is most of it.
      if (m_inStart > 4 * 1024 * 1024) {
        m_in.remove(0, m_inStart);
        m_inStart = 0;
      }
      return reply;
    }
    readMore();
  }
}

// Replies with other ids are read and dropped. They belong to requests abandoned after a cancel,
// because requests here are otherwise answered one at a time.
SftpChannel::Reply SftpChannel::awaitReply(quint32 id) {
  for (;;) {
    Reply reply = nextReply();
    if (reply.id == id) return reply;
    // An answer owed to a request given up on (a cancel): nobody waits for it any more.
  }
}

// Any reply that is not STATUS where a STATUS was owed is a protocol error. For a STATUS reply,
// the server's message is preferred and statusText(code) is used when it is empty. The path is
// appended when one is given.
void SftpChannel::failWith(const Reply& reply, const QByteArray& path) {
  if (reply.type != Status) throw WireError();
  PacketReader reader(reply.body);
  const quint32 code = reader.u32();
  QString message;
  if (!reader.atEnd()) message = QString::fromUtf8(reader.bytes()).trimmed();
  if (message.isEmpty()) message = statusText(code);
  if (path.isEmpty()) throw RemoteError(message);
  throw RemoteError(message + QStringLiteral(": ") + visible(path));
}

void SftpChannel::expectOk(const Reply& reply, const QByteArray& path) {
  // Only a STATUS with code OK passes; every other reply goes on to failWith(), which always
  // throws.
  if (reply.type == Status && PacketReader(reply.body).u32() == Ok) return;
  failWith(reply, path);
}

// The reply is a NAME list; only its first name is used, and a list of zero names is a protocol
// error.
QByteArray SftpChannel::realPath(const QByteArray& path) {
  const Reply reply = awaitReply(send(Realpath, [&](PacketWriter& w) { w.bytes(path); }));
  if (reply.type != Name) failWith(reply, path);
  PacketReader reader(reply.body);
  if (reader.u32() < 1) throw WireError();
  return reader.bytes();
}

Attributes SftpChannel::stat(const QByteArray& path) {
  const Reply reply = awaitReply(send(Stat, [&](PacketWriter& w) { w.bytes(path); }));
  if (reply.type != Attrs) failWith(reply, path);
  PacketReader reader(reply.body);
  return readAttributes(reader);
}

// OPENDIR carries the path alone; OPEN adds the open flags and the permissions (mode) for a file
// it creates. The returned handle is opaque bytes that later requests send back.
QByteArray SftpChannel::openHandle(quint8 type, const QByteArray& path, quint32 flags, quint32 mode) {
  const Reply reply = awaitReply(send(type, [&](PacketWriter& w) {
    w.bytes(path);
    if (type == Open) w.u32(flags).permissions(mode);
  }));
  if (reply.type != Handle) failWith(reply, path);
  PacketReader reader(reply.body);
  return reader.bytes();
}

void SftpChannel::closeHandle(const QByteArray& handle, const QByteArray& path) {
  expectOk(awaitReply(send(Close, [&](PacketWriter& w) { w.bytes(handle); })), path);
}

// Closes with the cancel check off, so a pending cancel does not cut short the wait for the CLOSE
// answer. The earlier setting is restored on both paths.
void SftpChannel::closeQuietly(const QByteArray& handle) {
  const bool wasIgnoring = m_ignoreCancel;
  m_ignoreCancel = true;
  try {
    awaitReply(send(Close, [&](PacketWriter& w) { w.bytes(handle); }));
  } catch (const SessionLost&) {
    m_ignoreCancel = wasIgnoring;
    throw;
  } catch (const RemoteError&) {
  }
  m_ignoreCancel = wasIgnoring;
}

// Reads replies until each id in `pending` has been answered. Ids that are not in the list are
// read and dropped. The cancel check is off meanwhile, and afterwards it is set to false rather
// than to its earlier value.
void SftpChannel::drain(QList<quint32>& pending) {
  m_ignoreCancel = true;
  try {
    while (!pending.isEmpty()) pending.removeOne(nextReply().id);
  } catch (...) {
    m_ignoreCancel = false;
    throw;
  }
  m_ignoreCancel = false;
}

// Asks for entries one READDIR at a time until the server answers with an EOF status. The handle
// is closed before the link targets are fetched, so only one kind of request is outstanding at a
// time.
RemoteListing SftpChannel::listFolder(const QByteArray& path) {
  const QByteArray handle = openHandle(Opendir, path);
  RemoteListing listing;
  try {
    for (;;) {
      const Reply reply = awaitReply(send(Readdir, [&](PacketWriter& w) { w.bytes(handle); }));
      // EOF is the normal end of a listing, not an error.
      if (reply.type == Status && PacketReader(reply.body).u32() == Eof) break;
      if (reply.type != Name) failWith(reply, path);
      PacketReader reader(reply.body);
      for (quint32 count = reader.u32(); count > 0; --count) {
        const QByteArray name = reader.bytes();
        reader.bytes();  // the long name, ls-style: the attributes say the same
        const Attributes attributes = readAttributes(reader);
        if (name == "." || name == "..") continue;
        listing.append(entryFrom(name, attributes));
      }
    }
  } catch (const SessionLost&) {
    // With the connection gone, a CLOSE could not be sent, so the handle is left as it is.
    throw;
  } catch (...) {
    closeQuietly(handle);
    throw;
  }
  closeQuietly(handle);
  fillLinkTargets(listing, path);
  return listing;
}

void SftpChannel::fillLinkTargets(RemoteListing& listing, const QByteArray& folder) {
  // One READLINK per link, all sent before the first answer is read. The target is only shown:
  // a loop of links costs nothing here, and following one is the server's stat, which ends.
  QHash<quint32, int> rowOfRequest;
  // Example: folder "/srv" and link "x" give "/srv/x"; folder "/" gives "/x" without a doubled
  // slash.
  const QByteArray prefix = folder.endsWith('/') ? folder : folder + '/';
  for (int row = 0; row < listing.size(); ++row) {
    if (listing[row].kind != RemoteKind::Link) continue;
    const QByteArray linkPath = prefix + platform::nameToBytes(listing[row].name);
    rowOfRequest.insert(send(Readlink, [&](PacketWriter& w) { w.bytes(linkPath); }), row);
  }
  while (!rowOfRequest.isEmpty()) {
    const Reply reply = nextReply();
    const auto row = rowOfRequest.find(reply.id);
    // Replies whose ids were not sent by this loop are skipped.
    if (row == rowOfRequest.end()) continue;
    if (reply.type == Name) {
      PacketReader reader(reply.body);
      // A failed READLINK leaves that row without a target instead of failing the listing.
      if (reader.u32() >= 1) listing[row.value()].linkTarget = platform::nameFromBytes(reader.bytes());
    }
    rowOfRequest.erase(row);
  }
}

void SftpChannel::makeFolder(const QByteArray& path) {
  expectOk(awaitReply(send(Mkdir, [&](PacketWriter& w) { w.bytes(path).permissions(0); })), path);
}

void SftpChannel::removeFolder(const QByteArray& path) {
  expectOk(awaitReply(send(Rmdir, [&](PacketWriter& w) { w.bytes(path); })), path);
}

void SftpChannel::removeFile(const QByteArray& path) {
  expectOk(awaitReply(send(Remove, [&](PacketWriter& w) { w.bytes(path); })), path);
}

void SftpChannel::removeQuietly(const QByteArray& path) {
  const bool wasIgnoring = m_ignoreCancel;
  m_ignoreCancel = true;
  try {
    awaitReply(send(Remove, [&](PacketWriter& w) { w.bytes(path); }));
  } catch (const RemoteError&) {
  }
  m_ignoreCancel = wasIgnoring;
}

void SftpChannel::rename(const QByteArray& from, const QByteArray& to, bool replacing) {
  // POSIX rename replaces the target in one step. Without replacing, the plain RENAME below keeps
  // the server's refusal of an existing target.
  if (replacing && m_posixRename) {
    expectOk(
        awaitReply(send(Extended, [&](PacketWriter& w) { w.bytes("posix-rename@openssh.com").bytes(from).bytes(to); })),
        from);
    return;
  }
  // A plain SFTP rename refuses an existing target: the old one goes first, so for a moment
  // neither name is there (servers without posix-rename give no better way).
  if (replacing) {
    // A missing target is not an error here, so any refusal to remove it is ignored and the rename
    // decides the outcome.
    try {
      removeFile(to);
    } catch (const SessionLost&) {
      throw;
    } catch (const RemoteError&) {
    }
  }
  expectOk(awaitReply(send(RenameRequest, [&](PacketWriter& w) { w.bytes(from).bytes(to); })), from);
}

// The access time is set to the same value, since SETSTAT sets both times together.
bool SftpChannel::setModifiedTime(const QByteArray& path, quint32 secondsSince1970) {
  const Reply reply = awaitReply(
      send(Setstat, [&](PacketWriter& w) { w.bytes(path).timesAttribute(secondsSince1970, secondsSince1970); }));
  if (reply.type == Status && PacketReader(reply.body).u32() == OpUnsupported) return false;
  expectOk(reply, path);
  return true;
}

// Up to kInFlight READs of kBlock bytes go out at increasing offsets, and answers are handled in
// whatever order they come. Each block is written with pwrite at its own offset, so arrival order
// does not matter.
qint64 SftpChannel::download(const QByteArray& path, int fd, TransferCounter& counter, qint64 start) {
  const QByteArray handle = openHandle(Open, path, OpenRead);
  struct Request {
    quint64 offset;
    quint32 length;
  };
  QHash<quint32, Request> inFlight;
  QList<quint32> order;
  quint64 nextOffset = quint64(start);
  quint64 endOfFile = std::numeric_limits<quint64>::max();
  qint64 received = 0;
  auto ask = [&](quint64 offset, quint32 length) {
    const quint32 id = send(Read, [&](PacketWriter& w) { w.bytes(handle).u64(offset).u32(length); });
    inFlight.insert(id, {offset, length});
    order.append(id);
  };
  try {
    for (;;) {
      // Refills the window after each answer until an EOF reply has set endOfFile at or below
      // nextOffset.
      while (inFlight.size() < kInFlight && nextOffset < endOfFile) {
        ask(nextOffset, kBlock);
        nextOffset += kBlock;
      }
      // The loop ends only when nothing is outstanding. An EOF is needed for that, because
      // nextOffset is always below the initial endOfFile.
      if (inFlight.isEmpty()) break;
      const Reply reply = nextReply();
      const auto found = inFlight.find(reply.id);
      if (found == inFlight.end()) continue;
      const Request request = found.value();
      inFlight.erase(found);
      order.removeOne(reply.id);
      // Keeps the lowest offset that answered EOF. Example with start 0 and a 100 KiB file: the
      // block at 64 KiB returns 36 KiB and is asked again at 100 KiB for 28 KiB. That request
      // answers EOF, as do the blocks at 128 KiB and beyond, so endOfFile becomes 100 KiB.
      if (reply.type == Status && PacketReader(reply.body).u32() == Eof) {
        endOfFile = std::min(endOfFile, request.offset);
        continue;
      }
      if (reply.type != Data) failWith(reply, path);
      PacketReader reader(reply.body);
      const QByteArray data = reader.bytes();
      // An empty DATA reply, or one longer than asked for, is a protocol error.
      if (data.isEmpty() || quint32(data.size()) > request.length) throw WireError();
      if (::pwrite(fd, data.constData(), size_t(data.size()), off_t(request.offset)) != data.size())
        throw RemoteError(QStringLiteral("Unable to write the downloaded file: ") + localError(errno));
      received += data.size();
      counter.done.store(start + received);
      // A short answer is not the end: the rest of that block is asked for again.
      if (quint32(data.size()) < request.length) ask(request.offset + data.size(), request.length - data.size());
    }
  } catch (const SessionLost&) {
    throw;
  } catch (...) {
    // Answers still owed are read off the wire before the CLOSE, so later requests do not meet
    // stale replies.
    drain(order);
    closeQuietly(handle);
    throw;
  }
  closeQuietly(handle);
  // After the example above, start + received is 100 KiB, equal to endOfFile. A gap left by a
  // failed block would make them differ.
  if (endOfFile != std::numeric_limits<quint64>::max() && quint64(start + received) != endOfFile)
    throw RemoteError(QStringLiteral("The server sent an incomplete file: ") + visible(path));
  return received;
}

// Reads the local file in kBlock pieces with pread and sends each piece as a WRITE at its own
// offset, with up to kInFlight writes unanswered. Progress moves only when the server acknowledges
// a write.
void SftpChannel::upload(int fd, qint64 size, const QByteArray& path, TransferCounter& counter, qint64 start) {
  // A resumed part keeps the bytes it has; only a fresh start empties the file.
  const quint32 flags = start > 0 ? OpenWrite | OpenCreate : OpenWrite | OpenCreate | OpenTruncate;
  const QByteArray handle = openHandle(Open, path, flags, 0644);
  QList<quint32> inFlight;
  std::vector<char> block(kBlock);
  qint64 offset = start;
  qint64 acknowledged = start;
  counter.done.store(start);
  try {
    while (offset < size || !inFlight.isEmpty()) {
      while (inFlight.size() < kInFlight && offset < size) {
        const qint64 want = std::min<qint64>(kBlock, size - offset);
        // A short read means the local file shrank after its size was taken, and the upload stops
        // rather than send a hole.
        const ssize_t got = ::pread(fd, block.data(), size_t(want), off_t(offset));
        if (got < 0) throw RemoteError(QStringLiteral("Cannot read the local file: ") + localError(errno));
        if (got != want) throw RemoteError(QStringLiteral("The local file changed while it was sent"));
        inFlight.append(
            send(Write, [&](PacketWriter& w) { w.bytes(handle).u64(quint64(offset)).raw(block.data(), got); }));
        offset += got;
      }
      const Reply reply = nextReply();
      // Replies with other ids are ignored. Each own reply must be OK or the upload stops.
      if (!inFlight.removeOne(reply.id)) continue;
      expectOk(reply, path);
      // Each OK counts one full block, capped at the file size. Example: 150 KiB from 0 gives 64,
      // 128, then 150 KiB.
      acknowledged = std::min<qint64>(size, acknowledged + kBlock);
      counter.done.store(acknowledged);
    }
  } catch (const SessionLost&) {
    throw;
  } catch (...) {
    drain(inFlight);
    closeQuietly(handle);
    throw;
  }
  // A part that was longer than this file (the local one changed since) ends where it ends.
  if (start > 0) {
    try {
      // FSETSTAT on the open handle cuts the remote file to `size`, so bytes left from a longer
      // earlier part are removed.
      expectOk(awaitReply(send(Fsetstat, [&](PacketWriter& w) { w.bytes(handle).sizeAttribute(quint64(size)); })),
               path);
    } catch (const SessionLost&) {
      throw;
    } catch (...) {
      closeQuietly(handle);
      throw;
    }
  }
  // The final CLOSE is the one whose failure is reported, unlike the quiet closes on error paths.
  closeHandle(handle, path);
}

}  // namespace pelftp::engine
