/*
 * RealFtpServer and VsftpdServer start an external program and wait until it can really be used.
 * For the Python script that means it printed its port on its first output line; for vsftpd, that
 * it sent its 220 greeting. Both kill the program on destruction and keep their files in a
 * QTemporaryDir. ScriptedFtpServer runs on events in the test's thread: accept() makes one Session
 * per control connection, and its readyRead slot splits the input into lines for `handler` or
 * defaultHandler. Those reply through send() and push listings through sendData(). Sessions belong
 * to the server and are deleted with it.
 */
#include "tests/support/FtpTestServers.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <memory>

#include "tests/support/ProcessTree.h"

// ---------------------------------------------------------------- RealFtpServer

RealFtpServer::RealFtpServer() = default;

// Waits up to 5 s for the killed child to exit; the temporary folder is removed only afterwards,
// with the members.
RealFtpServer::~RealFtpServer() {
  if (m_process.state() != QProcess::NotRunning) {
    m_process.kill();
    m_process.waitForFinished(5000);
  }
}

// openssl writes the key and certificate apart; both are then joined, certificate first, into one
// .pem, valid for 2 days. A failed openssl run or a file that cannot be opened gives an empty
// text.
QString makeTestCertificate(const QString& folder, const QString& name) {
  const QString key = folder + QLatin1Char('/') + name + QStringLiteral(".key");
  const QString cert = folder + QLatin1Char('/') + name + QStringLiteral(".crt");
  const QString both = folder + QLatin1Char('/') + name + QStringLiteral(".pem");
  QProcess openssl;
  openssl.start(QStringLiteral("openssl"),
                {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", key,
                 "-out", cert, "-days", "2", "-subj", "/CN=localhost"});
  if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0) return QString();
  QFile k(key), c(cert), out(both);
  if (!k.open(QIODevice::ReadOnly) || !c.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly)) return {};
  out.write(c.readAll() + k.readAll());
  return both;
}

QString loopbackHostAndPort(const QString& address, quint16 port) {
  return address.contains(u':') ? QStringLiteral("[%1]:%2").arg(address).arg(port)
                                : QStringLiteral("%1:%2").arg(address).arg(port);
}

bool RealFtpServer::start() { return start(Options()); }

bool RealFtpServer::start(const Options& options) {
  // The script is found through ORVANE_SOURCE_DIR; its first arguments are positional (folder,
  // user, password), then flags for the chosen options.
  const QString script =
      qEnvironmentVariable("ORVANE_SOURCE_DIR") + QStringLiteral("/tests/support/ftp_test_server.py");
  if (!QFileInfo::exists(script)) {
    m_error = QStringLiteral("no server script at ") + script;
    return false;
  }
  // stdout is kept apart so the port line is not mixed with stderr, which is read only for the
  // error message.
  m_process.setProcessChannelMode(QProcess::SeparateChannels);
  QStringList args{script, m_root.path(), User, Password, QStringLiteral("--host"), options.address};
  if (!options.certificate.isEmpty()) args << QStringLiteral("--cert") << options.certificate;
  if (!options.masquerade.isEmpty()) args << QStringLiteral("--masquerade") << options.masquerade;
  if (options.refuseEpsv) args << QStringLiteral("--no-epsv");
  if (options.byteNames) args << QStringLiteral("--byte-names");
  if (options.refuseRest) args << QStringLiteral("--no-rest");
  m_address = options.address;
  // The options are kept so restart() can repeat them.
  m_options = options;
  m_process.start(QStringLiteral("/usr/bin/python3"), args);
  if (!m_process.waitForStarted(10000)) {
    m_error = m_process.errorString();
    return false;
  }
  QElapsedTimer timer;
  timer.start();
  // Waits up to 15 s for a whole line, in 500 ms steps, and stops early when the process has
  // exited without one.
  while (!m_process.canReadLine() && timer.elapsed() < 15000) {
    if (!m_process.waitForReadyRead(500) && m_process.state() == QProcess::NotRunning) break;
  }
  bool ok = false;
  // The first line must be the port, e.g. "40123" gives 40123; text that is not a number, or 0,
  // fails with stderr as the reason.
  m_port = quint16(m_process.readLine().trimmed().toUInt(&ok));
  if (!ok || m_port == 0) {
    m_error = QStringLiteral("server gave no port: ") + QString::fromUtf8(m_process.readAllStandardError());
    return false;
  }
  return true;
}

// m_root is untouched, so files added before the restart are still served.
bool RealFtpServer::restart() {
  m_process.kill();
  m_process.waitForFinished(5000);
  return start(m_options);
}

void RealFtpServer::addFile(const QString& relativePath, const QByteArray& bytes) {
  const QString path = m_root.filePath(relativePath);
  // Missing parent folders are created first, so "a/b/c.txt" works on an empty root.
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) file.write(bytes);
}

void RealFtpServer::addFolder(const QString& relativePath) { QDir().mkpath(m_root.filePath(relativePath)); }

// ---------------------------------------------------------------- VsftpdServer

VsftpdServer::VsftpdServer() = default;

VsftpdServer::~VsftpdServer() {
  if (m_process.state() != QProcess::NotRunning) {
    m_process.kill();
    m_process.waitForFinished(5000);
  }
}

// No folders are created here, so the file's folder must already exist; root and "upload" exist
// only after start().
void VsftpdServer::addFile(const QString& relativePath, const QByteArray& bytes) {
  QFile file(root() + QLatin1Char('/') + relativePath);
  if (file.open(QIODevice::WriteOnly)) file.write(bytes);
}

bool VsftpdServer::start(const QString& address, const QString& certificate) {
  m_address = address;
  // vsftpd drops to the "ftp" user inside the anonymous root: it must be readable, not writable.
  const QString empty = m_dir.filePath(QStringLiteral("empty"));
  QDir().mkpath(root() + QStringLiteral("/upload"));
  QDir().mkpath(empty);
  // Owner gets everything, group and others read and enter; "upload" also gets group and other
  // write, so the user vsftpd drops to can store files there.
  const auto open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                    QFile::ReadOther | QFile::ExeOther;
  QFile::setPermissions(m_dir.path(), open);
  QFile::setPermissions(root(), open);
  QFile::setPermissions(empty, open);
  QFile::setPermissions(root() + QStringLiteral("/upload"), open | QFile::WriteGroup | QFile::WriteOther);
  // Binding port 0 lets the system choose a free port, whose number is kept and handed to vsftpd
  // once the probe is closed.
  QTcpServer probe;
  if (!probe.listen(QHostAddress(address), 0)) {
    m_error = QStringLiteral("no free port on ") + address;
    return false;
  }
  m_port = probe.serverPort();
  probe.close();
  // Exactly one of listen and listen_ipv6 is YES, with the matching listen address key.
  const bool v6 = address.contains(u':');
  QStringList config{v6 ? "listen=NO" : "listen=YES",
                     v6 ? "listen_ipv6=YES" : "listen_ipv6=NO",
                     (v6 ? "listen_address6=" : "listen_address=") + address,
                     QStringLiteral("listen_port=%1").arg(m_port),
                     "background=NO",
                     "anonymous_enable=YES",
                     "anon_root=" + root(),
                     "no_anon_password=YES",
                     "local_enable=NO",
                     "write_enable=YES",
                     "anon_upload_enable=YES",
                     "anon_mkdir_write_enable=YES",
                     "anon_other_write_enable=YES",
                     "anon_umask=022",
                     "pasv_enable=YES",
                     "port_enable=YES",
                     "connect_from_port_20=NO",
                     "seccomp_sandbox=NO",
                     "isolate=NO",
                     "isolate_network=NO",
                     "secure_chroot_dir=" + empty,
                     "xferlog_enable=NO"};
  if (certificate.isEmpty()) {
    config << QStringLiteral("ssl_enable=NO");
  } else {
    // The combined PEM holds both certificate and key, so the same file is named for each.
    config << QStringLiteral("ssl_enable=YES") << QStringLiteral("allow_anon_ssl=YES")
           << QStringLiteral("force_anon_logins_ssl=YES") << QStringLiteral("force_anon_data_ssl=YES")
           << QStringLiteral("require_ssl_reuse=YES") << QStringLiteral("ssl_ciphers=HIGH")
           << QStringLiteral("rsa_cert_file=") + certificate << QStringLiteral("rsa_private_key_file=") + certificate;
  }
  const QString configPath = m_dir.filePath(QStringLiteral("vsftpd.conf"));
  QFile file(configPath);
  if (!file.open(QIODevice::WriteOnly)) {
    m_error = QStringLiteral("cannot write ") + configPath;
    return false;
  }
  file.write(config.join(QLatin1Char('\n')).toUtf8() + '\n');
  file.close();
  // Merged channels let the failure message below read all of vsftpd's output at once.
  m_process.setProcessChannelMode(QProcess::MergedChannels);
  m_process.start(QStringLiteral("/usr/sbin/vsftpd"), {configPath});
  if (!m_process.waitForStarted(10000)) {
    m_error = QStringLiteral("vsftpd: ") + m_process.errorString();
    return false;
  }
  // Ready once it greets.
  QElapsedTimer timer;
  timer.start();
  // Each try opens a new connection, allows 500 ms to connect and 2 s for data, and needs a reply
  // starting "220". It retries every 100 ms until 15 s pass or vsftpd exits.
  while (timer.elapsed() < 15000 && m_process.state() == QProcess::Running) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress(address), m_port);
    if (socket.waitForConnected(500) && socket.waitForReadyRead(2000) && socket.readAll().startsWith("220"))
      return true;
    QThread::msleep(100);
  }
  m_error = QStringLiteral("vsftpd did not start: ") + QString::fromUtf8(m_process.readAll());
  return false;
}

// Only the descendants of the vsftpd process are targeted, not vsftpd itself.
void VsftpdServer::dropSessions() { killDescendants(m_process.processId()); }

// ---------------------------------------------------------------- ScriptedFtpServer

ScriptedFtpServer::ScriptedFtpServer(QObject* parent) : QObject(parent), m_server(new QTcpServer(this)) {
  connect(m_server, &QTcpServer::newConnection, this, &ScriptedFtpServer::accept);
}

ScriptedFtpServer::~ScriptedFtpServer() { qDeleteAll(m_sessions); }

// Port 0 lets the system choose; port() reads the chosen one after this succeeds.
bool ScriptedFtpServer::listen() { return m_server->listen(QHostAddress::LocalHost, 0); }

quint16 ScriptedFtpServer::port() const { return m_server->serverPort(); }

// Lists are joined session by session, not by time: session 1 with USER and PASS, then session 2
// with USER, gives USER, PASS, USER.
QStringList ScriptedFtpServer::received() const {
  QStringList all;
  for (const Session* s : m_sessions) all += s->received;
  return all;
}

QList<QByteArray> ScriptedFtpServer::receivedBytes() const {
  QList<QByteArray> all;
  for (const Session* s : m_sessions) all += s->receivedBytes;
  return all;
}

void ScriptedFtpServer::accept() {
  // One signal may cover several waiting connections, so all pending ones are taken.
  while (QTcpSocket* socket = m_server->nextPendingConnection()) {
    auto* session = new Session;
    session->control = socket;
    m_sessions.append(session);
    connect(socket, &QTcpSocket::readyRead, this, [this, session] {
      while (session->control->canReadLine()) {
        // A partial line stays in the socket until its end arrives; trailing CR and LF are
        // stripped, so "USER a\r\n" becomes "USER a".
        QByteArray line = session->control->readLine();
        while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
        session->received << QString::fromUtf8(line);
        session->receivedBytes << line;
        if (handler)
          handler(*this, *session, line);
        else
          defaultHandler(*session, line);
        // Stops reading further lines once the handler has cleared session->control; the rest stay
        // unread.
        if (!session->control) return;
      }
    });
    // onConnect takes the place of the greeting; with neither, the client hears nothing.
    if (onConnect)
      onConnect(*this, *session);
    else if (!greeting.isEmpty())
      socket->write(greeting);
  }
}

// The immediate path flushes at once. The delayed path holds a QPointer, so a socket deleted
// before the timer fires gets nothing, and a timer tied to this server does not fire after the
// server is gone.
void ScriptedFtpServer::send(Session& session, const QByteArray& bytes, int delayMs) {
  if (delayMs <= 0) {
    session.control->write(bytes);
    session.control->flush();
    return;
  }
  QPointer<QTcpSocket> control = session.control;
  QTimer::singleShot(delayMs, this, [control, bytes] {
    if (control) control->write(bytes);
  });
}

void ScriptedFtpServer::sendData(Session& session, const QByteArray& bytes, bool reset) {
  std::unique_ptr<QTcpSocket> data;
  // Passive mode waits up to 5 s, polling every 10 ms while processing events so the client in
  // this thread can connect. With no connection it returns without writing; the caller still sends
  // its reply.
  if (session.passiveListener) {
    // The client connects after the EPSV reply, from this same thread: its events run while
    // the connection is awaited.
    QElapsedTimer waited;
    waited.start();
    // (The events may accept the connection too: then it is pending, not waiting.)
    QTcpServer* listener = session.passiveListener;
    while (!listener->hasPendingConnections() && !listener->waitForNewConnection(10) && waited.elapsed() < 5000)
      QCoreApplication::processEvents();
    data.reset(session.passiveListener->nextPendingConnection());
    if (!data) return;
    // The accepted socket starts as a child of the listener; detaching it leaves unique_ptr as its
    // only owner.
    data->setParent(nullptr);
  } else {
    data = std::make_unique<QTcpSocket>();
    data->connectToHost(session.dataAddress, session.dataPort);
    // Active mode connects to the PORT address within 5 s, or gives up silently.
    if (!data->waitForConnected(5000)) return;
  }
  data->write(bytes);
  data->waitForBytesWritten(5000);
  // abort() drops the connection at once instead of closing it in order, which is how a broken
  // transfer looks to the client.
  if (reset) {
    data->abort();
  } else {
    data->disconnectFromHost();
    if (data->state() != QAbstractSocket::UnconnectedState) data->waitForDisconnected(5000);
  }
}

void ScriptedFtpServer::defaultHandler(Session& session, const QByteArray& line) {
  // The command word is the first space-separated field in capitals, so "list -a" gives "LIST".
  // `replies` is checked first, so a test can override any command, unknown ones included.
  const QByteArray word = line.split(' ').first().toUpper();
  if (replies.contains(word)) {
    send(session, replies.value(word));
    return;
  }
  if (word == "USER") {
    send(session, "331 password please\r\n");
  } else if (word == "PASS") {
    send(session, "230 logged in\r\n");
  } else if (word == "SYST") {
    send(session, "215 UNIX Type: L8\r\n");
  } else if (word == "PWD") {
    send(session, "257 \"/\" is current directory\r\n");
  } else if (word == "CWD") {
    send(session, "250 ok\r\n");
  } else if (word == "PORT") {
    const QList<QByteArray> n = line.mid(5).split(',');
    if (n.size() == 6) {
      session.dataAddress = QHostAddress(QString::fromLatin1(n[0] + '.' + n[1] + '.' + n[2] + '.' + n[3]));
      session.dataPort = quint16(n[4].toUInt() * 256 + n[5].toUInt());
    }
    send(session, "200 PORT ok\r\n");
  } else if (word == "EPSV") {
    // One listener per session, made on the first EPSV and reused for later ones; it belongs to
    // the server.
    if (!session.passiveListener) {
      session.passiveListener = new QTcpServer(this);
      session.passiveListener->listen(QHostAddress::LocalHost, 0);
    }
    send(session, "229 Entering Extended Passive Mode (|||" +
                      QByteArray::number(session.passiveListener->serverPort()) + "|)\r\n");
  } else if (word == "LIST") {
    send(session, "150 here it comes\r\n");
    // E.g. a 100-byte listing with dropListingAfter 10 sends 10 bytes, resets the data connection
    // and answers 426.
    if (dropListingAfter >= 0) {
      sendData(session, listing.left(dropListingAfter), true);
      send(session, "426 data connection lost\r\n");
    } else {
      sendData(session, listing);
      send(session, "226 done\r\n");
    }
  } else if (word == "QUIT") {
    // The session stays in m_sessions after QUIT, so its lines remain in received().
    send(session, "221 bye\r\n");
    session.control->disconnectFromHost();
  } else {
    send(session, "502 not implemented\r\n");
  }
}
