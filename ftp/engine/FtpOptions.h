#pragma once
// What a connection profile chooses for FTP, apart from the engine itself: the window's
// profiles hold these without knowing the client.
#include <QString>

namespace pelftp::engine {

// Whether the control and data connections are encrypted (explicit TLS, "AUTH TLS").
enum class FtpEncryption {
  None,       // plain FTP
  IfOffered,  // TLS when the server accepts AUTH TLS, plain otherwise
  Required,   // TLS or no login at all: the password is never sent in clear
};

// "host" or "host:port" (an IPv6 literal in brackets may carry a port too); the port defaults to 21.
struct FtpHostPort {
  QString host;
  quint16 port = 21;
  bool valid = true;  // false when the port part is not a number in 1..65535
};
FtpHostPort splitHostPort(const QString& text);

}  // namespace pelftp::engine
