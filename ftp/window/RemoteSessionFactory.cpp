// The window's side of the sessions: the options a profile gives each protocol, the TLS
// certificate question and its answers remembered in "pelftp.ini", and the offer of passive
// mode.
#include "ftp/window/RemoteSessionFactory.h"

#include "ftp/engine/FtpRemoteFolder.h"
#include "platform/AppError.h"
#include "platform/TIniFile.h"
#include "platform/UiServices.h"

namespace pelftp {

using namespace ::platform;
using namespace ::pelftp::engine;

namespace {

const QString kCertificates = QStringLiteral("Certificates");

// "name,port": a key an INI line can hold (an IPv6 literal's brackets would read as a section).
QString certificateKey(const QString& hostAndPort) {
  const FtpHostPort target = splitHostPort(hostAndPort);
  return QStringLiteral("%1,%2").arg(target.host.toLower()).arg(target.port);
}

bool askTrustCertificate(const FtpCertificateQuestion& q) {
  const QString text = QStringLiteral(
                           "The certificate of %1 is not trusted:\n%2\n\nSHA-256 fingerprint:\n%3\n\n"
                           "Compare it with the one your host publishes. Accept it and remember it for this host?")
                           .arg(q.host, q.problems.join(QLatin1Char('\n')), q.fingerprint);
  return ui().askYesNo(text) == Answer::Yes;
}

bool offerPassiveMode(const QString& refusal, const SessionHooks& hooks) {
  const QString question = refusal + QStringLiteral(
                                         "\n\nSwitch to passive mode? The data connections are then opened by this "
                                         "program, as nearly every host expects.");
  if (ui().askYesNo(question) != Answer::Yes) return false;
  if (hooks.passiveModeTaken) hooks.passiveModeTaken();
  return true;
}

std::unique_ptr<RemoteFolder> makeFtpSession(const ConnectionProfile& profile, const SessionHooks& hooks,
                                             QObject* parent) {
  auto session = std::make_unique<FtpRemoteFolder>(parent);
  FtpClient& ftp = session->client();
  ftp.setHost(profile.hostAndPort());
  ftp.setUserId(profile.userId);
  ftp.setPassword(profile.password);
  ftp.setPassive(profile.passive);
  // "FTP over TLS" never falls back to plain FTP unless the profile says so.
  const bool plain = profile.encryption == FtpEncryption::None;
  ftp.setEncryption(profile.protocol == Protocol::FtpOverTls && plain ? FtpEncryption::Required : profile.encryption);
  ftp.setTimeouts({profile.timeouts.connectMs, profile.timeouts.replyMs, profile.timeouts.dataIdleMs});
  const QString iniPath = hooks.certificateFile;
  ftp.setKnownFingerprint([iniPath](const QString& host) {
    return TIniFile(iniPath).ReadString(kCertificates, certificateKey(host), QString());
  });
  ftp.setCertificateQuestion(askTrustCertificate);
  QObject::connect(
      &ftp, &FtpClient::certificateAccepted, session.get(), [iniPath](const QString& host, const QString& fingerprint) {
        runGuarded([&] { TIniFile(iniPath).WriteString(kCertificates, certificateKey(host), fingerprint); });
      });
  session->setPassiveModeOffer([hooks](const QString& refusal) { return offerPassiveMode(refusal, hooks); });
  return session;
}

}  // namespace

std::unique_ptr<RemoteFolder> makeRemoteSession(const ConnectionProfile& profile, const SessionHooks& hooks,
                                                QObject* parent) {
  std::unique_ptr<RemoteFolder> session;
  switch (profile.protocol) {
    case Protocol::Ftp:
    case Protocol::FtpOverTls:
      session = makeFtpSession(profile, hooks, parent);
      break;
    case Protocol::Sftp:
      throw AppError(QStringLiteral("SFTP is not available in this build of Pelko's FTP"));
  }
  // The component's documented name, whatever the protocol.
  session->setObjectName(QStringLiteral("NMFTP1"));
  return session;
}

}  // namespace pelftp
