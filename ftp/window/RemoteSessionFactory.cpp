// The window's side of the sessions: the options a profile gives each protocol, the TLS
// certificate question and its answers remembered in "pelftp.ini", and the offer of passive
// mode.
#include "ftp/window/RemoteSessionFactory.h"

#include "ftp/engine/FtpRemoteFolder.h"
#include "ftp/engine/SftpSession.h"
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
  // Unattended, no question is set: an unknown certificate is refused with its fingerprint.
  if (!hooks.unattended) ftp.setCertificateQuestion(askTrustCertificate);
  QObject::connect(
      &ftp, &FtpClient::certificateAccepted, session.get(), [iniPath](const QString& host, const QString& fingerprint) {
        runGuarded([&] { TIniFile(iniPath).WriteString(kCertificates, certificateKey(host), fingerprint); });
      });
  if (!hooks.unattended)
    session->setPassiveModeOffer([hooks](const QString& refusal) { return offerPassiveMode(refusal, hooks); });
  return session;
}

// The question ssh asks about a host key it has never seen, with its fingerprint.
bool askTrustHostKey(const SftpHostKeyQuestion& q) {
  const QString text = QStringLiteral(
                           "The authenticity of host %1 can't be established.\n%2 key fingerprint is %3.\n\n"
                           "Compare it with the one your host publishes. Trust this key and add it to your "
                           "known hosts?")
                           .arg(q.host, q.keyType, q.fingerprint);
  return ui().askYesNo(text) == Answer::Yes;
}

std::unique_ptr<RemoteFolder> makeSftpSession(const ConnectionProfile& profile, const SessionHooks& hooks,
                                              QObject* parent) {
  SftpSettings settings;
  const FtpHostPort target = splitHostPort(profile.hostAndPort());
  settings.host = target.host;
  // No port typed: the one ~/.ssh/config names for the host, else 22.
  settings.port = hasOwnPort(profile.host) || profile.port > 0 ? target.port : 0;
  settings.user = profile.userId;
  settings.password = profile.password;
  settings.keyFile = profile.keyFile;
  settings.connectTimeoutMs = profile.timeouts.connectMs;
  settings.replyTimeoutMs = profile.timeouts.replyMs;
  if (hooks.unattended) {
    // Nothing is asked; the caller hears which key it was, to check and add it by hand.
    settings.acceptUnknownHostKey = [refused = hooks.refusedHostKey](const SftpHostKeyQuestion& q) {
      if (refused)
        refused(QStringLiteral("The host key of %1 is not known (%2 key fingerprint %3)")
                    .arg(q.host, q.keyType, q.fingerprint));
      return false;
    };
    return std::make_unique<SftpSession>(std::move(settings), parent);
  }
  settings.acceptUnknownHostKey = askTrustHostKey;
  settings.askPassphrase = [](const QString& prompt) {
    return ui().inputSecret(QStringLiteral("Key passphrase"), prompt);
  };
  settings.askPassword = [](const QString& user, const QString& host) {
    return ui().inputSecret(QStringLiteral("Password"), QStringLiteral("Password for %1@%2:").arg(user, host));
  };
  settings.answerPrompts = [](const SftpPrompts& round) -> std::optional<QStringList> {
    QStringList answers;
    const QString caption = round.name.isEmpty() ? QStringLiteral("Log-in") : round.name;
    for (qsizetype i = 0; i < round.prompts.size(); ++i) {
      const QString prompt =
          round.instruction.isEmpty() ? round.prompts[i] : round.instruction + u'\n' + round.prompts[i];
      const bool shown = i < round.echo.size() && round.echo[i];
      const std::optional<QString> answer =
          shown ? ui().inputText(caption, prompt, QString()) : ui().inputSecret(caption, prompt);
      if (!answer) return std::nullopt;
      answers << *answer;
    }
    return answers;
  };
  return std::make_unique<SftpSession>(std::move(settings), parent);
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
      session = makeSftpSession(profile, hooks, parent);
      break;
  }
  // The component's documented name, whatever the protocol.
  session->setObjectName(QStringLiteral("NMFTP1"));
  return session;
}

}  // namespace pelftp
