/*
 * Runs a private OpenSSH sshd for tests. start() makes a host key and a user key in a temporary
 * folder, authorizes the user key and picks a port free on both loopback addresses; launch() then
 * writes sshd_config, starts sshd in the foreground and returns once both addresses answer with an
 * SSH banner. stop(), dropSessions() and restartWithNewHostKey() act on that same process and
 * port. SshTestAgent runs ssh-agent on a socket in its own folder and points SSH_AUTH_SOCK at it.
 * FaultyRelay forwards loopback connections to a target port and closes or stalls them once the
 * server side has used up a byte budget.
 */
#include "tests/support/SshTestServer.h"

#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include "tests/support/ProcessTree.h"

QString currentUserName() {
  // Falls back to $USER when the uid has no passwd entry.
  const passwd* entry = ::getpwuid(::getuid());
  return entry ? QString::fromLocal8Bit(entry->pw_name) : qEnvironmentVariable("USER");
}

QByteArray runTool(const QString& program, const QStringList& arguments, bool* ok) {
  QProcess process;
  process.start(program, arguments);
  // Success needs a normal exit with code 0 within 60 seconds; a crash, a timeout or a nonzero
  // code all give false and an empty result.
  const bool ran =
      process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
  if (ok) *ok = ran;
  return ran ? process.readAllStandardOutput() : QByteArray();
}

namespace {
// A server of the test's ends with it, even when the test dies.
void endWithTheTest(QProcess& process) {
  // The modifier runs in the child before exec, and the kernel then sends the child SIGTERM when
  // the thread that forked it dies, so an aborted test leaves no sshd or agent behind.
  process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

quint16 freePort() {
  // A port free on both loopback addresses at this moment.
  for (int attempt = 0; attempt < 20; ++attempt) {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0)) continue;
    const quint16 port = probe.serverPort();
    QTcpServer probe6;
    if (probe6.listen(QHostAddress::LocalHostIPv6, port)) return port;
  }
  return 0;
}

bool makeKey(const QString& path) {
  // ssh-keygen would prompt before overwriting an existing key, so both halves of the old pair are
  // removed first; restartWithNewHostKey depends on this.
  QFile::remove(path);
  QFile::remove(path + QStringLiteral(".pub"));
  bool ok = false;
  runTool(QStringLiteral("ssh-keygen"),
          {QStringLiteral("-q"), QStringLiteral("-t"), QStringLiteral("ed25519"), QStringLiteral("-N"), QString(),
           QStringLiteral("-f"), path},
          &ok);
  return ok;
}
}  // namespace

SshTestServer::SshTestServer() = default;

SshTestServer::~SshTestServer() { stop(); }

bool SshTestServer::makeHostKey() { return makeKey(m_dir.filePath(QStringLiteral("host_key"))); }

bool SshTestServer::start(const Options& options) {
  m_options = options;
  // sshd refuses to start without its privilege-separation folder.
  if (!QDir(QStringLiteral("/run/sshd")).exists()) QDir().mkpath(QStringLiteral("/run/sshd"));
  if (!makeHostKey() || !makeKey(userKey())) {
    m_error = QStringLiteral("ssh-keygen failed");
    return false;
  }
  // The user key starts as the only authorized one; authorize() appends others.
  QFile::copy(userKey() + QStringLiteral(".pub"), m_dir.filePath(QStringLiteral("authorized_keys")));
  m_port = freePort();
  return launch();
}

bool SshTestServer::launch() {
  QFile config(m_dir.filePath(QStringLiteral("sshd_config")));
  if (!config.open(QIODevice::WriteOnly)) return false;
  QByteArray text;
  text += "Port " + QByteArray::number(m_port) + "\n";
  text += "ListenAddress 127.0.0.1\nListenAddress ::1\n";
  text += "HostKey " + QFile::encodeName(m_dir.filePath(QStringLiteral("host_key"))) + "\n";
  text += "AuthorizedKeysFile " + QFile::encodeName(m_dir.filePath(QStringLiteral("authorized_keys"))) + "\n";
  // StrictModes no lets sshd accept the authorized keys file in the temporary folder without its
  // owner and permission checks, and PidFile none keeps sshd from writing a pid file.
  text += "PidFile none\nStrictModes no\nUsePAM no\nPasswordAuthentication no\nKbdInteractiveAuthentication no\n";
  // MaxSessions and MaxStartups are raised so that tests opening many connections at once are not
  // refused.
  text += "PermitRootLogin prohibit-password\nMaxSessions 20\nMaxStartups 50\nLogLevel ERROR\n";
  // New keys every 16 MiB, so that the larger transfers of the tests cross a re-key.
  text += "RekeyLimit 16M\n";
  if (m_options.withSftp) {
    text += "Subsystem sftp internal-sftp";
    // -d sets the folder in which internal-sftp starts each session.
    if (!m_options.startFolder.isEmpty()) text += " -d " + QFile::encodeName(m_options.startFolder);
    text += "\n";
  }
  config.write(text);
  config.close();
  // With -e sshd logs to stderr, and that goes straight to the test's own stderr.
  m_sshd.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  endWithTheTest(m_sshd);
  // -D keeps sshd in the foreground as the QProcess child itself, so m_sshd's pid is the listening
  // daemon that dropSessions walks down from.
  m_sshd.start(QStringLiteral("/usr/sbin/sshd"),
               {QStringLiteral("-D"), QStringLiteral("-e"), QStringLiteral("-f"), config.fileName()});
  if (!m_sshd.waitForStarted(10000)) {
    m_error = QStringLiteral("sshd did not start: ") + m_sshd.errorString();
    return false;
  }
  // Ready once it greets on both addresses.
  for (int waited = 0; waited < 100; ++waited) {
    if (m_sshd.state() != QProcess::Running) break;
    int greeted = 0;
    for (const QHostAddress& address :
         {QHostAddress(QHostAddress::LocalHost), QHostAddress(QHostAddress::LocalHostIPv6)}) {
      QTcpSocket socket;
      socket.connectToHost(address, m_port);
      // A banner starting with "SSH-" shows that sshd itself is accepting, not just that the port
      // is open.
      if (socket.waitForConnected(200) && socket.waitForReadyRead(1000) && socket.readAll().startsWith("SSH-"))
        ++greeted;
    }
    if (greeted == 2) return true;
    QThread::msleep(100);
  }
  m_error = QStringLiteral("sshd did not answer on port %1").arg(m_port);
  return false;
}

void SshTestServer::stop() {
  if (m_sshd.state() == QProcess::NotRunning) return;
  m_sshd.terminate();
  // SIGTERM first with five seconds to exit, then SIGKILL.
  if (!m_sshd.waitForFinished(5000)) {
    m_sshd.kill();
    m_sshd.waitForFinished(5000);
  }
}

void SshTestServer::dropSessions() { killDescendants(m_sshd.processId()); }

bool SshTestServer::restartWithNewHostKey() {
  stop();
  // launch() rebuilds the config from m_port and m_options, so sshd comes back on the same port
  // with the same options.
  return makeHostKey() && launch();
}

QString SshTestServer::hostKeyFingerprint() const {
  // "256 SHA256:abc... comment (ED25519)"
  const QByteArray line =
      runTool(QStringLiteral("ssh-keygen"), {QStringLiteral("-l"), QStringLiteral("-f"), hostKeyPublic()});
  // The fingerprint is the second space-separated field; when ssh-keygen fails the output is empty
  // and value(1) yields an empty string.
  return QString::fromLatin1(line.split(' ').value(1));
}

void SshTestServer::authorize(const QString& publicKeyFile) {
  QFile source(publicKeyFile);
  QFile keys(m_dir.filePath(QStringLiteral("authorized_keys")));
  // Appends raw bytes and does nothing if either file cannot be opened; the source should end with
  // a newline, or the next appended key joins its line.
  if (source.open(QIODevice::ReadOnly) && keys.open(QIODevice::Append)) keys.write(source.readAll());
}

// The caller's SSH_AUTH_SOCK is saved so the destructor can put it back.
SshTestAgent::SshTestAgent() : m_oldSocket(qgetenv("SSH_AUTH_SOCK")) {}

SshTestAgent::~SshTestAgent() {
  // An empty saved value is treated as unset.
  if (m_oldSocket.isEmpty())
    qunsetenv("SSH_AUTH_SOCK");
  else
    qputenv("SSH_AUTH_SOCK", m_oldSocket);
  if (m_agent.state() == QProcess::NotRunning) return;
  m_agent.terminate();
  m_agent.waitForFinished(5000);
}

bool SshTestAgent::start() {
  endWithTheTest(m_agent);
  m_agent.start(QStringLiteral("ssh-agent"), {QStringLiteral("-D"), QStringLiteral("-a"), socket()});
  if (!m_agent.waitForStarted(5000)) return false;
  // The socket appears some time after the process starts, so this waits up to five seconds in 100
  // ms steps; SSH_AUTH_SOCK is set even if it never appears, but the return value reports that.
  for (int waited = 0; waited < 50 && !QFile::exists(socket()); ++waited) QThread::msleep(100);
  qputenv("SSH_AUTH_SOCK", QFile::encodeName(socket()));
  return QFile::exists(socket());
}

bool SshTestAgent::add(const QString& privateKey) {
  bool ok = false;
  // ssh-add finds the agent through the SSH_AUTH_SOCK set in start(), so start() must come first.
  runTool(QStringLiteral("ssh-add"), {QStringLiteral("-q"), privateKey}, &ok);
  return ok;
}

FaultyRelay::FaultyRelay(quint16 port, qint64 serverBytesBeforeFault, Fault fault)
    : m_listener(std::make_unique<QTcpServer>()), m_target(port), m_budget(serverBytesBeforeFault), m_fault(fault) {
  // Port 0 lets the kernel choose; port() reads the choice back.
  m_listener->listen(QHostAddress::LocalHost, 0);
  QObject::connect(m_listener.get(), &QTcpServer::newConnection, m_listener.get(), [this] { accept(); });
}

FaultyRelay::~FaultyRelay() = default;

quint16 FaultyRelay::port() const { return m_listener->serverPort(); }

void FaultyRelay::accept() {
  QTcpSocket* client = m_listener->nextPendingConnection();
  // The server socket is a child of the client socket, so deleting the client on disconnect
  // deletes both.
  auto* server = new QTcpSocket(client);
  server->connectToHost(QHostAddress::LocalHost, m_target);
  // Shared by this connection's lambdas; once it is set, neither direction reads any more, so
  // bytes stay buffered and nothing is passed on.
  auto stalled = std::make_shared<bool>(false);
  QObject::connect(client, &QTcpSocket::readyRead, client, [client, server, stalled] {
    if (!*stalled) server->write(client->readAll());
  });
  QObject::connect(server, &QTcpSocket::readyRead, client, [this, client, server, stalled] {
    if (*stalled) return;
    QByteArray bytes = server->readAll();
    // m_budget is shared by every connection through the relay. With a budget of 100, a 60-byte
    // read passes and leaves 40; a following 50-byte read sends only its first 40 and triggers the
    // fault. Once the budget is 0, any later read faults at once.
    if (bytes.size() < m_budget) {
      m_budget -= bytes.size();
      client->write(bytes);
      return;
    }
    client->write(bytes.left(m_budget));
    m_budget = 0;
    // Close lets the client's queued bytes go before it disconnects, and drops the server side
    // immediately.
    if (m_fault == Fault::Close) {
      client->disconnectFromHost();
      server->abort();
    } else {
      *stalled = true;
    }
  });
  // A hang-up from the server is passed on to the client.
  QObject::connect(server, &QTcpSocket::disconnected, client, [client] { client->disconnectFromHost(); });
  QObject::connect(client, &QTcpSocket::disconnected, client, [client] { client->deleteLater(); });
}
