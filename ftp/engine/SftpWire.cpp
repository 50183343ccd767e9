/*
 * Builds outgoing SFTP packets and picks apart incoming ones, byte by byte, in big-endian order.
 * PacketWriter appends fields behind a placeholder length and fills that length in on take(),
 * while PacketReader walks a received body and throws WireError on any read past its end.
 * readAttributes turns an ATTRS block into Attributes, which kindOf, permissionsText and entryFrom
 * turn into listing rows. wholePacketLength tells a receive buffer when one whole packet has
 * arrived.
 */
#include "ftp/engine/SftpWire.h"

#include <QtEndian>

#include "platform/NameBytes.h"

namespace pelftp::engine::sftp {

namespace {
// OpenSSH's own ceiling for a packet is 256 KiB; a little room above it for other servers.
constexpr quint32 kLargestPacket = 1024 * 1024;

// Bits of an ATTRS block's flags word; the fields they mark follow in this bit order, so each
// field's position depends on the flags before it.
constexpr quint32 kAttrSize = 0x01;
constexpr quint32 kAttrOwner = 0x02;
constexpr quint32 kAttrPermissions = 0x04;
constexpr quint32 kAttrTimes = 0x08;
constexpr quint32 kAttrExtended = 0x80000000;

void appendU32(QByteArray& out, quint32 value) {
  char be[4];
  qToBigEndian(value, be);
  out.append(be, 4);
}
}  // namespace

WireError::WireError() : RemoteError(QStringLiteral("The server sent a malformed SFTP packet")) {}

// Nine bytes so far: four of length, one of type, four of id.
PacketWriter::PacketWriter(quint8 type, quint32 id) {
  m_packet.reserve(64);
  m_packet.append(4, '\0');  // the length, filled in by take()
  m_packet.append(char(type));
  appendU32(m_packet, id);
}

PacketWriter& PacketWriter::u32(quint32 value) {
  appendU32(m_packet, value);
  return *this;
}

PacketWriter& PacketWriter::u64(quint64 value) {
  char be[8];
  qToBigEndian(value, be);
  m_packet.append(be, 8);
  return *this;
}

PacketWriter& PacketWriter::bytes(const QByteArray& value) { return raw(value.constData(), value.size()); }

// The length is the size cast to 32 bits; "ab" becomes 00 00 00 02 'a' 'b'.
PacketWriter& PacketWriter::raw(const char* data, qint64 size) {
  appendU32(m_packet, quint32(size));
  m_packet.append(data, size);
  return *this;
}

// A zero mode writes a flags word of 0, so no attribute is sent at all.
PacketWriter& PacketWriter::permissions(quint32 mode) {
  if (mode == 0) return u32(0);
  return u32(kAttrPermissions).u32(mode);
}

PacketWriter& PacketWriter::sizeAttribute(quint64 size) { return u32(kAttrSize).u64(size); }

PacketWriter& PacketWriter::timesAttribute(quint32 accessed, quint32 modified) {
  return u32(kAttrTimes).u32(accessed).u32(modified);
}

// The length excludes its own four bytes: a packet of only type and id is 9 bytes with length 5.
// The buffer is moved out, so take() comes last.
QByteArray PacketWriter::take() {
  qToBigEndian(quint32(m_packet.size() - 4), m_packet.data());
  return std::move(m_packet);
}

// Comparing against the remaining bytes, not m_pos + count, keeps a huge count from overflowing; a
// negative count fails too.
void PacketReader::need(qsizetype count) const {
  if (count < 0 || m_body.size() - m_pos < count) throw WireError();
}

quint8 PacketReader::u8() {
  need(1);
  return quint8(m_body[m_pos++]);
}

quint32 PacketReader::u32() {
  need(4);
  const quint32 value = qFromBigEndian<quint32>(m_body.constData() + m_pos);
  m_pos += 4;
  return value;
}

quint64 PacketReader::u64() {
  need(8);
  const quint64 value = qFromBigEndian<quint64>(m_body.constData() + m_pos);
  m_pos += 8;
  return value;
}

// A declared length beyond the body throws in need() before any copy is made.
QByteArray PacketReader::bytes() {
  const quint32 size = u32();
  need(qsizetype(size));
  QByteArray value = m_body.mid(m_pos, size);
  m_pos += size;
  return value;
}

// Every present field must be read, even ones not kept (owner ids, access time, extended pairs),
// or the reader loses its place in the packet.
Attributes readAttributes(PacketReader& reader) {
  Attributes attributes;
  const quint32 flags = reader.u32();
  if (flags & kAttrSize) {
    attributes.hasSize = true;
    attributes.size = reader.u64();
  }
  if (flags & kAttrOwner) {
    reader.u32();
    reader.u32();
  }
  if (flags & kAttrPermissions) {
    attributes.hasPermissions = true;
    attributes.permissions = reader.u32();
  }
  if (flags & kAttrTimes) {
    reader.u32();  // access time
    attributes.hasTimes = true;
    attributes.modified = reader.u32();
  }
  if (flags & kAttrExtended) {
    for (quint32 count = reader.u32(); count > 0; --count) {
      reader.bytes();
      reader.bytes();
    }
  }
  return attributes;
}

// A missing mode counts as a file.
RemoteKind kindOf(const Attributes& attributes) {
  if (!attributes.hasPermissions) return RemoteKind::File;
  switch (attributes.permissions & 0170000) {
    case 0100000:
      return RemoteKind::File;
    case 0040000:
      return RemoteKind::Folder;
    case 0120000:
      return RemoteKind::Link;
    default:
      return RemoteKind::Other;
  }
}

// For example, mode 0104755 gives "-rwsr-xr-x": a regular file, rwxr-xr-x, and set-user-id over an
// x.
QString permissionsText(const Attributes& attributes) {
  if (!attributes.hasPermissions) return {};
  const quint32 mode = attributes.permissions;
  QString text;
  switch (mode & 0170000) {
    case 0040000:
      text += u'd';
      break;
    case 0120000:
      text += u'l';
      break;
    case 0020000:
      text += u'c';
      break;
    case 0060000:
      text += u'b';
      break;
    case 0010000:
      text += u'p';
      break;
    case 0140000:
      text += u's';
      break;
    default:
      text += u'-';
  }
  static const char kLetters[] = "rwxrwxrwx";
  // 0400 shifted right by 0 to 8 runs from the owner's read bit down to others' execute.
  for (int bit = 0; bit < 9; ++bit) text += (mode & (0400 >> bit)) ? QChar(kLetters[bit]) : QChar(u'-');
  // set-user-id, set-group-id and sticky show in the execute places, as ls shows them
  auto mark = [&](int place, quint32 flag, QChar withX, QChar withoutX) {
    if (mode & flag) text[place] = text[place] == u'x' ? withX : withoutX;
  };
  mark(3, 04000, u's', u'S');
  mark(6, 02000, u's', u'S');
  mark(9, 01000, u't', u'T');
  return text;
}

// Folders keep no size even when the server sends one, and times from SFTP are marked exact.
RemoteEntry entryFrom(const QByteArray& nameBytes, const Attributes& attributes) {
  RemoteEntry entry;
  entry.name = platform::nameFromBytes(nameBytes);
  entry.kind = kindOf(attributes);
  if (attributes.hasSize && entry.kind != RemoteKind::Folder) entry.size = qint64(attributes.size);
  if (attributes.hasTimes) {
    entry.modified = QDateTime::fromSecsSinceEpoch(attributes.modified, Qt::UTC);
    entry.exactTime = true;
  }
  entry.attributes = permissionsText(attributes);
  return entry;
}

// A 13-byte buffer that starts with length 9 returns 13; with only 12 bytes it returns 0. A zero
// length throws, since every packet carries at least a type byte.
qsizetype wholePacketLength(const QByteArray& buffer) {
  if (buffer.size() < 4) return 0;
  const quint32 length = qFromBigEndian<quint32>(buffer.constData());
  if (length == 0 || length > kLargestPacket) throw WireError();
  return buffer.size() - 4 >= qsizetype(length) ? qsizetype(length) + 4 : 0;
}

// Codes outside this list read "Failure", the same as code 4.
QString statusText(quint32 code) {
  switch (code) {
    case Ok:
      return QStringLiteral("Success");
    case Eof:
      return QStringLiteral("End of file");
    case NoSuchFile:
      return QStringLiteral("No such file");
    case PermissionDenied:
      return QStringLiteral("Permission denied");
    case BadMessage:
      return QStringLiteral("Bad message");
    case NoConnection:
      return QStringLiteral("No connection");
    case ConnectionLost:
      return QStringLiteral("Connection lost");
    case OpUnsupported:
      return QStringLiteral("Operation unsupported");
    default:
      return QStringLiteral("Failure");
  }
}

}  // namespace pelftp::engine::sftp
