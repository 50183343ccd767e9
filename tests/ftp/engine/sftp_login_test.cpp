// Password and keyboard-interactive log-in. OpenSSH's sshd could only check them against a
// user of this machine whose password the test knows, which would mean changing the machine's
// users; so a small SSH server of the test's own (libssh's server side) plays the host here:
// it takes one password or one answer, then refuses the SFTP subsystem.
#include <arpa/inet.h>
#include <libssh/libssh.h>
#include <libssh/server.h>

#include <QtTest>
#include <atomic>
#include <thread>

#include "ftp/engine/SftpSession.h"
#include "tests/support/SshTestServer.h"

using namespace pelftp::engine;

namespace {
// The only password or keyboard-interactive answer the scripted server takes; the test's
// askPassword and answerPrompts callbacks both return it, so a log-in succeeds once the session
// asks the user.
constexpr const char* kRightSecret = "right one";

// Serves one connection on 127.0.0.1 and records every password and answer it was given.
class ScriptedSshServer {
public:
  explicit ScriptedSshServer(int methods) : m_methods(methods) {
    runTool(QStringLiteral("ssh-keygen"),
            {QStringLiteral("-q"), QStringLiteral("-t"), QStringLiteral("ed25519"), QStringLiteral("-N"), QString(),
             QStringLiteral("-f"), m_dir.filePath(QStringLiteral("host_key"))});
    m_bind = ssh_bind_new();
    const QByteArray key = QFile::encodeName(m_dir.filePath(QStringLiteral("host_key")));
    ssh_bind_options_set(m_bind, SSH_BIND_OPTIONS_BINDADDR, "127.0.0.1");
    // Port 0 lets the system pick a free port; port() reads back the one it chose.
    int anyPort = 0;
    ssh_bind_options_set(m_bind, SSH_BIND_OPTIONS_BINDPORT, &anyPort);
    ssh_bind_options_set(m_bind, SSH_BIND_OPTIONS_HOSTKEY, key.constData());
    m_listening = ssh_bind_listen(m_bind) == SSH_OK;
    // The thread uses m_bind and m_secrets through this, so the object must outlive it; the
    // destructor and secretsGiven() join it.
    if (m_listening) m_thread = std::thread([this] { serveOne(); });
  }
  // Join before freeing the bind, since serveOne may still be using m_bind.
  ~ScriptedSshServer() {
    if (m_thread.joinable()) m_thread.join();
    ssh_bind_free(m_bind);
  }
  bool listening() const { return m_listening; }
  quint16 port() const {
    // The port the listener got: read back from its socket.
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    ::getsockname(ssh_bind_get_fd(m_bind), reinterpret_cast<sockaddr*>(&address), &length);
    // The cast to sockaddr_in holds because the bind address is the IPv4 loopback.
    return ntohs(reinterpret_cast<sockaddr_in*>(&address)->sin_port);
  }
  // What the client gave, once its connection has ended.
  QStringList secretsGiven() {
    // serveOne appends to m_secrets until its connection ends, so joining first keeps the list
    // from changing while it is read. The caller must disconnect beforehand, or this waits.
    if (m_thread.joinable()) m_thread.join();
    return m_secrets;
  }

private:
  // Accepts one client, runs the key exchange and offers only m_methods. It then answers each
  // message until ssh_message_get returns null, which happens when the connection closes.
  void serveOne() {
    ssh_session session = ssh_new();
    if (ssh_bind_accept(m_bind, session) == SSH_OK && ssh_handle_key_exchange(session) == SSH_OK) {
      ssh_set_auth_methods(session, m_methods);
      while (ssh_message message = ssh_message_get(session)) {
        answer(session, message);
        ssh_message_free(message);
      }
    }
    ssh_disconnect(session);
    ssh_free(session);
  }

  // Every accepted case returns early; anything that falls through reaches the refusal at the end.
  // For example, with stored password "wrong", the first password message is recorded and refused,
  // and the client asks the user. The second message carries "right one" and succeeds, leaving
  // m_secrets as {"wrong", "right one"}.
  void answer(ssh_session session, ssh_message message) {
    const int type = ssh_message_type(message);
    const int subtype = ssh_message_subtype(message);
    if (type == SSH_REQUEST_AUTH && subtype == SSH_AUTH_METHOD_PASSWORD) {
      // The message-based server interface is the short one for a test; the library marks it
      // deprecated in favour of callbacks.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
      m_secrets << QString::fromUtf8(ssh_message_auth_password(message));
#pragma GCC diagnostic pop
      if (m_secrets.last() == QLatin1String(kRightSecret)) {
        ssh_message_auth_reply_success(message, 0);
        return;
      }
    } else if (type == SSH_REQUEST_AUTH && subtype == SSH_AUTH_METHOD_INTERACTIVE) {
      // The first keyboard-interactive request has no answers yet, so the server sends one prompt.
      // The client's reply arrives as a second message for which is_response is true.
      if (!ssh_message_auth_kbdint_is_response(message)) {
        const char* prompts[] = {"Verification code: "};
        // A non-zero echo flag asks for the answer to be shown as typed; the test expects echo
        // {true}.
        char echo[] = {1};
        ssh_message_auth_interactive_request(message, "Second step", "Type the code", 1, prompts, echo);
        return;
      }
      // Only a reply with exactly one answer is recorded; any other count is refused without being
      // recorded.
      if (ssh_userauth_kbdint_getnanswers(session) == 1) {
        m_secrets << QString::fromUtf8(ssh_userauth_kbdint_getanswer(session, 0));
        if (m_secrets.last() == QLatin1String(kRightSecret)) {
          ssh_message_auth_reply_success(message, 0);
          return;
        }
      }
    } else if (type == SSH_REQUEST_CHANNEL_OPEN && subtype == SSH_CHANNEL_SESSION) {
      // Opening the session channel is accepted so the client can go on to request the sftp
      // subsystem. That request falls through to the default reply, which turns it down.
      ssh_message_channel_request_open_reply_accept(message);
      return;
    }
    // Refusals: a wrong secret, an unknown request, and the sftp subsystem.
    ssh_message_auth_set_methods(message, m_methods);
    ssh_message_reply_default(message);
  }

  QTemporaryDir m_dir;
  ssh_bind m_bind = nullptr;
  bool m_listening = false;
  int m_methods;
  QStringList m_secrets;
  std::thread m_thread;
};
}  // namespace

// m_home gives each session its own ssh folder, so host keys accepted here stay out of the user's
// files.
class SftpLoginTest : public QObject {
  Q_OBJECT
  QTemporaryDir m_home;

private slots:
  // Removing the agent socket means no agent key can take part in the log-in; only the password or
  // the answer can.
  void initTestCase() { qunsetenv("SSH_AUTH_SOCK"); }

  // Each row sets the one method the server offers and the password stored in the settings. It
  // also lists the secrets the server must receive, in order, and how many times a callback must
  // ask the user.
  void secretsAreAskedAgainUntilRight_data() {
    QTest::addColumn<int>("methods");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("given");
    QTest::addColumn<int>("questions");
    QTest::newRow("wrong stored password, the right one typed")
        << int(SSH_AUTH_METHOD_PASSWORD) << "wrong" << QStringList{"wrong", kRightSecret} << 1;
    // With an empty stored password, the server is expected to see only the typed one.
    QTest::newRow("no stored password") << int(SSH_AUTH_METHOD_PASSWORD) << "" << QStringList{kRightSecret} << 1;
    // Under keyboard-interactive, the stored password is not expected to reach the server; only
    // the answer to the prompt is.
    QTest::newRow("keyboard-interactive prompt")
        << int(SSH_AUTH_METHOD_INTERACTIVE) << "stored" << QStringList{kRightSecret} << 1;
  }
  void secretsAreAskedAgainUntilRight() {
    QFETCH(int, methods);
    QFETCH(QString, stored);
    QFETCH(QStringList, given);
    QFETCH(int, questions);
    ScriptedSshServer server(methods);
    QVERIFY(server.listening());
    SftpSettings settings;
    settings.host = QStringLiteral("127.0.0.1");
    settings.port = server.port();
    settings.user = QStringLiteral("author");
    settings.password = stored;
    settings.sshFolder = m_home.filePath(QStringLiteral("ssh"));
    settings.connectTimeoutMs = 10000;
    // The host key is new on every run, so any key is accepted.
    settings.acceptUnknownHostKey = [](const SftpHostKeyQuestion&) { return true; };
    int asked = 0;
    QString askedFor;
    // Both callbacks count into asked, so questions covers a prompt of either kind.
    settings.askPassword = [&](const QString& user, const QString& host) -> std::optional<QString> {
      ++asked;
      askedFor = user + u'@' + host;
      return QString::fromLatin1(kRightSecret);
    };
    QList<SftpPrompts> rounds;
    settings.answerPrompts = [&](const SftpPrompts& round) -> std::optional<QStringList> {
      ++asked;
      rounds << round;
      return QStringList{QString::fromLatin1(kRightSecret)};
    };
    SftpSession session(settings);
    // Logged in: what stops it is the subsystem this server refuses.
    QVERIFY_THROWS_EXCEPTION(RemoteError, session.connectToServer());
    QCOMPARE(asked, questions);
    if (methods == SSH_AUTH_METHOD_PASSWORD)
      QCOMPARE(askedFor, QStringLiteral("author@[127.0.0.1]:%1").arg(server.port()));
    if (methods == SSH_AUTH_METHOD_INTERACTIVE) {
      QCOMPARE(rounds.first().prompts, QStringList{"Verification code: "});
      QCOMPARE(rounds.first().echo, QList<bool>{true});
      QCOMPARE(rounds.first().instruction, QStringLiteral("Type the code"));
    }
    // secretsGiven joins the server thread, which ends only when this connection closes, so
    // disconnecting comes first.
    session.disconnectFromServer();
    QCOMPARE(server.secretsGiven(), given);
  }

  // An askPassword that returns nullopt gives up after the stored wrong password fails. The log-in
  // ends with the server's refusal, and the session is left unconnected.
  void givingUpEndsTheLogIn() {
    ScriptedSshServer server(SSH_AUTH_METHOD_PASSWORD);
    SftpSettings settings;
    settings.host = QStringLiteral("127.0.0.1");
    settings.port = server.port();
    settings.user = QStringLiteral("author");
    settings.password = QStringLiteral("wrong");
    settings.sshFolder = m_home.filePath(QStringLiteral("ssh"));
    settings.acceptUnknownHostKey = [](const SftpHostKeyQuestion&) { return true; };
    settings.askPassword = [](const QString&, const QString&) -> std::optional<QString> { return std::nullopt; };
    SftpSession session(settings);
    try {
      session.connectToServer();
      QFAIL("logged in without the right password");
    } catch (const RemoteError& error) {
      QCOMPARE(error.message(), QStringLiteral("Permission denied (password)"));
    }
    QVERIFY(!session.connected());
  }
};

QTEST_MAIN(SftpLoginTest)
#include "sftp_login_test.moc"
