#pragma once
// The SFTP version 3 wire format (draft-ietf-secsh-filexfer-02, as OpenSSH speaks it): packets
// of a length, a type and a body; strings of a length and their bytes. Pure functions and
// two small cursors, so the byte layout is tested without a server.
#include <QByteArray>
#include <QDateTime>
#include <QString>

#include "ftp/engine/RemoteFolder.h"

namespace pelftp::engine::sftp {

enum PacketType : quint8 {
  Init = 1,
  Version = 2,
  Open = 3,
  Close = 4,
  Read = 5,
  Write = 6,
  Lstat = 7,
  Fstat = 8,
  Setstat = 9,
  Fsetstat = 10,
  Opendir = 11,
  Readdir = 12,
  Remove = 13,
  Mkdir = 14,
  Rmdir = 15,
  Realpath = 16,
  Stat = 17,
  RenameRequest = 18,
  Readlink = 19,
  Extended = 200,
  Status = 101,
  Handle = 102,
  Data = 103,
  Name = 104,
  Attrs = 105,
  ExtendedReply = 201,
};

enum StatusCode : quint32 {
  Ok = 0,
  Eof = 1,
  NoSuchFile = 2,
  PermissionDenied = 3,
  Failure = 4,
  BadMessage = 5,
  NoConnection = 6,
  ConnectionLost = 7,
  OpUnsupported = 8,
};

// SSH_FXF_* flags of an open.
enum OpenFlag : quint32 {
  OpenRead = 0x01,
  OpenWrite = 0x02,
  OpenAppend = 0x04,
  OpenCreate = 0x08,
  OpenTruncate = 0x10
};

// A packet the peer sent that does not parse: the session cannot go on after it.
class WireError : public RemoteError {
public:
  WireError();
};

// Builds one packet: type, request id, then the fields appended.
class PacketWriter {
public:
  PacketWriter(quint8 type, quint32 id);
  // INIT carries a version where the others carry an id: the same four bytes.
  PacketWriter& u32(quint32 value);
  PacketWriter& u64(quint64 value);
  PacketWriter& bytes(const QByteArray& value);      // as an SFTP string
  PacketWriter& raw(const char* data, qint64 size);  // as an SFTP string, without a copy first
  // An ATTRS block carrying only permissions (0: an empty block).
  PacketWriter& permissions(quint32 mode);
  // An ATTRS block carrying only a size (a file cut or grown to it).
  PacketWriter& sizeAttribute(quint64 size);
  // An ATTRS block carrying only the access and modification times (seconds since 1970, UTC).
  PacketWriter& timesAttribute(quint32 accessed, quint32 modified);
  // The finished packet with its length in front.
  QByteArray take();

private:
  QByteArray m_packet;
};

// Reads the fields of one packet body; any read past its end throws WireError.
class PacketReader {
public:
  explicit PacketReader(const QByteArray& body, qsizetype start = 0) : m_body(body), m_pos(start) {}
  quint8 u8();
  quint32 u32();
  quint64 u64();
  QByteArray bytes();
  bool atEnd() const { return m_pos >= m_body.size(); }

private:
  void need(qsizetype count) const;
  const QByteArray& m_body;
  qsizetype m_pos;
};

struct Attributes {
  bool hasSize = false;
  quint64 size = 0;
  bool hasPermissions = false;
  quint32 permissions = 0;
  bool hasTimes = false;
  quint32 modified = 0;  // seconds since 1970, UTC
};
Attributes readAttributes(PacketReader& reader);

// "drwxr-xr-x" from a POSIX mode; "" when the mode is not known.
QString permissionsText(const Attributes& attributes);
RemoteKind kindOf(const Attributes& attributes);
// A listing row: the name's bytes held in NameBytes form, the attributes in the shared form.
RemoteEntry entryFrom(const QByteArray& nameBytes, const Attributes& attributes);

// The length of the first whole packet at the front of `buffer`, its four length bytes
// counted; 0 while it is incomplete. Throws WireError for a length no peer may send.
qsizetype wholePacketLength(const QByteArray& buffer);

// The engine's words for a status the server gave without a message of its own.
QString statusText(quint32 code);

}  // namespace pelftp::engine::sftp
