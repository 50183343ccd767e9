/*
 * Builds the host string a connection dials, adding the port box only when the typed host does not
 * already name a port.
 */
#include "ftp/window/ConnectionProfile.h"

namespace pelftp {

bool hasOwnPort(const QString& host) {
  const QString typed = host.trimmed();
  if (typed.startsWith(u'[')) return typed.indexOf(QStringLiteral("]:")) > 0;
  return typed.count(u':') == 1;
}

QString ConnectionProfile::hostAndPort() const {
  if (port <= 0 || hasOwnPort(host)) return host;
  const QString bare = host.trimmed();
  // With port 21, "::1" becomes "[::1]:21", while "[::1]" is left unbracketed: "[::1]:21".
  const bool ipv6 = bare.contains(u':') && !bare.startsWith(u'[');
  return (ipv6 ? u'[' + bare + u']' : bare) + u':' + QString::number(port);
}

int defaultPort(Protocol protocol) { return protocol == Protocol::Sftp ? 22 : 21; }

}  // namespace pelftp
