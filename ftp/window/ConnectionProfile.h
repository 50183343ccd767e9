#pragma once
// One connection as the Connect dialog describes it: what the session factory needs to make
// the session and what the panels ask of it afterwards.
#include <QString>

#include "ftp/engine/FtpOptions.h"

namespace pelftp {

enum class Protocol { Ftp, FtpOverTls, Sftp };

// Milliseconds: connect (name look-up included), each reply, a transfer without data.
struct SessionTimeouts {
  int connectMs = 20000;
  int replyMs = 30000;
  int dataIdleMs = 30000;
};

struct ConnectionProfile {
  Protocol protocol = Protocol::Ftp;
  QString host;  // as typed; it may carry its own ":port"
  int port = 0;  // the port box, 0 when empty
  QString userId;
  QString password;
  QString localFolder;
  bool viaTemporaryName = true;
  // FTP and FTP over TLS.
  bool passive = false;
  engine::FtpEncryption encryption = engine::FtpEncryption::None;
  // SFTP: a private key file of the user's choice ("" for the usual ones).
  QString keyFile;
  SessionTimeouts timeouts;

  // The host with the port to use: the host's own port, else the port box, else none (the
  // protocol's usual port). An IPv6 literal gets its brackets.
  QString hostAndPort() const;
};

// Whether the typed host names its own port ("name:21", "[::1]:21"; "::1" does not).
bool hasOwnPort(const QString& host);

// The port a protocol uses when none is given.
int defaultPort(Protocol protocol);

}  // namespace pelftp
