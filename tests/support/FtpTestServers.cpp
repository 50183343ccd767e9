#include "tests/support/FtpTestServers.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

// ---------------------------------------------------------------- RealFtpServer

RealFtpServer::RealFtpServer() = default;

RealFtpServer::~RealFtpServer() {
  if (m_process.state() != QProcess::NotRunning) {
    m_process.kill();
    m_process.waitForFinished(5000);
  }
}

bool RealFtpServer::start() {
  const QString script =
      qEnvironmentVariable("ORVANE_SOURCE_DIR") + QStringLiteral("/tests/support/ftp_test_server.py");
  if (!QFileInfo::exists(script)) {
    m_error = QStringLiteral("no server script at ") + script;
    return false;
  }
  m_process.setProcessChannelMode(QProcess::SeparateChannels);
  m_process.start(QStringLiteral("/usr/bin/python3"), {script, m_root.path(), User, Password});
  if (!m_process.waitForStarted(10000)) {
    m_error = m_process.errorString();
    return false;
  }
  QElapsedTimer timer;
  timer.start();
  while (!m_process.canReadLine() && timer.elapsed() < 15000) {
    if (!m_process.waitForReadyRead(500) && m_process.state() == QProcess::NotRunning) break;
  }
  bool ok = false;
  m_port = quint16(m_process.readLine().trimmed().toUInt(&ok));
  if (!ok || m_port == 0) {
    m_error = QStringLiteral("server gave no port: ") + QString::fromUtf8(m_process.readAllStandardError());
    return false;
  }
  return true;
}

void RealFtpServer::addFile(const QString& relativePath, const QByteArray& bytes) {
  const QString path = m_root.filePath(relativePath);
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) file.write(bytes);
}

void RealFtpServer::addFolder(const QString& relativePath) { QDir().mkpath(m_root.filePath(relativePath)); }

// ---------------------------------------------------------------- ScriptedFtpServer

ScriptedFtpServer::ScriptedFtpServer(QObject* parent) : QObject(parent), m_server(new QTcpServer(this)) {
  connect(m_server, &QTcpServer::newConnection, this, &ScriptedFtpServer::accept);
}

ScriptedFtpServer::~ScriptedFtpServer() { qDeleteAll(m_sessions); }

bool ScriptedFtpServer::listen() { return m_server->listen(QHostAddress::LocalHost, 0); }

quint16 ScriptedFtpServer::port() const { return m_server->serverPort(); }

QStringList ScriptedFtpServer::received() const {
  QStringList all;
  for (const Session* s : m_sessions) all += s->received;
  return all;
}

void ScriptedFtpServer::accept() {
  while (QTcpSocket* socket = m_server->nextPendingConnection()) {
    auto* session = new Session;
    session->control = socket;
    m_sessions.append(session);
    connect(socket, &QTcpSocket::readyRead, this, [this, session] {
      while (session->control->canReadLine()) {
        QByteArray line = session->control->readLine();
        while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
        session->received << QString::fromUtf8(line);
        if (handler)
          handler(*this, *session, line);
        else
          defaultHandler(*session, line);
        if (!session->control) return;
      }
    });
    if (onConnect)
      onConnect(*this, *session);
    else if (!greeting.isEmpty())
      socket->write(greeting);
  }
}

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
  QTcpSocket data;
  data.connectToHost(session.dataAddress, session.dataPort);
  if (!data.waitForConnected(5000)) return;
  data.write(bytes);
  data.waitForBytesWritten(5000);
  if (reset) {
    data.abort();
  } else {
    data.disconnectFromHost();
    if (data.state() != QAbstractSocket::UnconnectedState) data.waitForDisconnected(5000);
  }
}

void ScriptedFtpServer::defaultHandler(Session& session, const QByteArray& line) {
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
  } else if (word == "LIST") {
    send(session, "150 here it comes\r\n");
    if (dropListingAfter >= 0) {
      sendData(session, listing.left(dropListingAfter), true);
      send(session, "426 data connection lost\r\n");
    } else {
      sendData(session, listing);
      send(session, "226 done\r\n");
    }
  } else if (word == "QUIT") {
    send(session, "221 bye\r\n");
    session.control->disconnectFromHost();
  } else {
    send(session, "502 not implemented\r\n");
  }
}
