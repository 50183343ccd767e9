// Explicit FTP over TLS: "AUTH TLS" on the control connection, then "PBSZ 0" and "PROT P"
// so the data connections are encrypted too, each one resuming the control connection's
// TLS session (servers such as vsftpd refuse data connections that do not).
//
// Certificates. One the system's trusted roots vouch for (and that names the host) is taken
// silently. Any other one is taken only when its SHA-256 fingerprint is the one the user
// accepted for that host before; with no fingerprint on record the user is asked, and a
// different fingerprint from the recorded one is refused without asking. The question is
// asked after the failed handshake, outside any socket signal, and the connection is then
// made afresh: no password has been sent by then.
#include <QCryptographicHash>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslSocket>

#include "ftp/engine/FtpClient.h"

namespace pelftp::engine {

using namespace ::platform;

QString FtpClient::fingerprintOf(const QSslCertificate& certificate) {
  const QByteArray digest = certificate.digest(QCryptographicHash::Sha256).toHex().toUpper();
  QStringList pairs;
  for (qsizetype i = 0; i < digest.size(); i += 2) pairs << QString::fromLatin1(digest.mid(i, 2));
  return pairs.join(QLatin1Char(':'));
}

bool FtpClient::encrypted() const { return m_control->isEncrypted(); }

FtpClient::TlsOutcome FtpClient::secureControl() {
  const FtpReply reply = command(QStringLiteral("AUTH TLS"), FtpOperation::Connect);
  if (reply.code != 234) return TlsOutcome::Refused;
  m_untrustedFingerprint.clear();
  m_untrustedProblems.clear();
  m_fingerprintChanged = false;
  QSslConfiguration config = m_control->sslConfiguration();
  // The session is kept so that the data connections can resume it.
  config.setSslOption(QSsl::SslOptionDisableSessionPersistence, false);
  // TLS 1.2: its session is settled inside the handshake. Under 1.3 the server sends its
  // session tickets after the handshake, also on every data connection; a client that closes
  // an upload with such a ticket unread makes its kernel reset the connection, and the
  // server loses the file's last bytes (pyftpdlib keeps a short file, vsftpd answers 426).
  config.setProtocol(QSsl::TlsV1_2);
  m_control->setSslConfiguration(config);
  m_control->setPeerVerifyName(splitHostPort(m_host).host);
  m_control->startClientEncryption();
  while (!m_control->isEncrypted()) {
    if (!m_untrustedFingerprint.isEmpty()) return TlsOutcome::Untrusted;
    if (m_control->state() != QAbstractSocket::ConnectedState)
      fail(FtpOperation::Connect, QStringLiteral("TLS handshake failed: %1").arg(m_control->errorString()), true);
    waitForEvent(m_timeouts.replyMs, QStringLiteral("Timed out in the TLS handshake"), FtpOperation::Connect);
  }
  m_acceptedFingerprint = fingerprintOf(m_control->peerCertificate());
  commandExpecting2xx(QStringLiteral("PBSZ 0"), FtpOperation::Connect);
  const FtpReply prot = command(QStringLiteral("PROT P"), FtpOperation::Connect);
  // A server that keeps its data connections plain still protects the login.
  m_dataProtected = prot.kind() == 2;
  return TlsOutcome::Encrypted;
}

void FtpClient::controlSslErrors(const QList<QSslError>& errors) {
  const QString fingerprint = fingerprintOf(m_control->peerCertificate());
  const QString known = m_knownFingerprint ? m_knownFingerprint(m_host) : QString();
  if (fingerprint == m_acceptedFingerprint ||
      (!known.isEmpty() && known.compare(fingerprint, Qt::CaseInsensitive) == 0)) {
    m_control->ignoreSslErrors();
    return;
  }
  m_untrustedFingerprint = fingerprint;
  m_fingerprintChanged = !known.isEmpty();
  m_untrustedProblems.clear();
  for (const QSslError& error : errors) m_untrustedProblems << error.errorString();
  wake();
}

bool FtpClient::trustUntrusted() {
  const QString fingerprint = m_untrustedFingerprint;
  m_untrustedFingerprint.clear();
  if (m_fingerprintChanged)
    fail(FtpOperation::Connect,
         QStringLiteral("The certificate of %1 has CHANGED since you accepted it (now SHA-256 %2). "
                        "The connection is refused: someone may be intercepting it.")
             .arg(m_host, fingerprint));
  const bool accepted = m_askTrust && m_askTrust(FtpCertificateQuestion{m_host, fingerprint, m_untrustedProblems});
  if (!accepted)
    fail(FtpOperation::Connect, QStringLiteral("The certificate of %1 is not trusted (SHA-256 %2); connection refused")
                                    .arg(m_host, fingerprint));
  m_acceptedFingerprint = fingerprint;
  emit certificateAccepted(m_host, fingerprint);
  return true;
}

void FtpClient::prepareDataEncryption(QSslSocket& data) {
  // The control connection's configuration carries its session: the handshake resumes it.
  data.setSslConfiguration(m_control->sslConfiguration());
  data.setPeerVerifyName(splitHostPort(m_host).host);
  connect(&data, &QSslSocket::sslErrors, this, [this, &data](const QList<QSslError>&) {
    // The same certificate as the control connection's, which has been checked already.
    if (fingerprintOf(data.peerCertificate()) == m_acceptedFingerprint) data.ignoreSslErrors();
  });
}

}  // namespace pelftp::engine
