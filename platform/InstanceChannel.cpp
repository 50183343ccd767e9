#include "platform/InstanceChannel.h"

#include <unistd.h>

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QTimer>

#include "platform/NameBytes.h"

namespace platform {

namespace {

constexpr quint32 kRequestMark = 0x4f524931;  // "ORI1": what a start sends, and in which form
constexpr char kTaken = 'K';                  // the running instance's answer
constexpr int kConnectMs = 2000;
// A running window answers at once; one that is still starting answers once its event
// loop runs, which a large settings file can delay by a second or two.
constexpr int kAnswerMs = 10'000;
constexpr quint32 kMostFiles = 1000;
constexpr qint64 kLargestRequest = 16 * 1024 * 1024;

QString runtimeFolder() {
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  return !runtime.isEmpty() && QFileInfo(runtime).isDir() ? runtime : QDir::tempPath();
}

// The same folder reached by another spelling (a link, a trailing separator) is one scope.
QString canonicalScope(const QString& scope) {
  const QString canonical = QFileInfo(scope).canonicalFilePath();
  return canonical.isEmpty() ? scope : canonical;
}

QString socketPathFor(const QString& program, const QString& scope) {
  const QByteArray hash =
      QCryptographicHash::hash(nameToBytes(canonicalScope(scope)), QCryptographicHash::Sha256).toHex().left(16);
  return QStringLiteral("%1/%2-%3-%4")
      .arg(runtimeFolder(), program, QString::number(::getuid()), QString::fromLatin1(hash));
}

QByteArray requestFor(const QStringList& files) {
  QByteArray request;
  QDataStream out(&request, QIODevice::WriteOnly);
  out.setVersion(QDataStream::Qt_6_0);
  out << kRequestMark << quint32(files.size());
  for (const QString& file : files) out << nameToBytes(file);
  return request;
}

bool writeAll(QLocalSocket& socket, const QByteArray& data) {
  socket.write(data);
  while (socket.bytesToWrite() > 0)
    if (!socket.waitForBytesWritten(kAnswerMs)) return false;
  return true;
}

}  // namespace

InstanceChannel::InstanceChannel(const QString& program, const QString& scope, QObject* parent)
    : QObject(parent), m_socketPath(socketPathFor(program, scope)) {}

InstanceChannel::~InstanceChannel() = default;

InstanceChannel::Role InstanceChannel::claim(const QStringList& files) {
  QLockFile lock(m_socketPath + QStringLiteral(".lock"));
  // A start holds the lock at most while it waits for an answer.
  if (!lock.tryLock(kConnectMs + kAnswerMs))
    qWarning("Could not lock %s; starting all the same", qPrintable(lock.fileName()));
  if (handOver(files)) return Role::HandedOver;
  return listen() ? Role::Listening : Role::Alone;
}

bool InstanceChannel::handOver(const QStringList& files) {
  QLocalSocket socket;
  socket.connectToServer(m_socketPath);
  if (!socket.waitForConnected(kConnectMs)) return false;
  if (!writeAll(socket, requestFor(files))) return false;
  while (socket.bytesAvailable() < 1)
    if (!socket.waitForReadyRead(kAnswerMs)) return false;
  char answer = 0;
  return socket.getChar(&answer) && answer == kTaken;
}

bool InstanceChannel::listen() {
  m_server = std::make_unique<QLocalServer>();
  m_server->setSocketOptions(QLocalServer::UserAccessOption);
  // Nobody answered there (claim asked first, under the lock): a socket file left at this
  // name belongs to an instance that was killed.
  QLocalServer::removeServer(m_socketPath);
  if (!m_server->listen(m_socketPath)) {
    qWarning("Cannot listen on %s (%s); later starts open windows of their own", qPrintable(m_socketPath),
             qPrintable(m_server->errorString()));
    m_server.reset();
    return false;
  }
  connect(m_server.get(), &QLocalServer::newConnection, this, &InstanceChannel::acceptConnection);
  return true;
}

void InstanceChannel::acceptConnection() {
  while (QLocalSocket* socket = m_server->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequest(socket); });
    // A start that connects and never finishes its request does not keep the socket.
    QTimer::singleShot(kAnswerMs, socket, [socket] { socket->abort(); });
  }
}

void InstanceChannel::readRequest(QLocalSocket* socket) {
  if (socket->bytesAvailable() > kLargestRequest) {
    socket->abort();
    return;
  }
  QDataStream in(socket);
  in.setVersion(QDataStream::Qt_6_0);
  in.startTransaction();
  quint32 mark = 0;
  quint32 count = 0;
  in >> mark >> count;
  if (in.status() == QDataStream::Ok && (mark != kRequestMark || count > kMostFiles)) {
    socket->abort();
    return;
  }
  QStringList files;
  for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
    QByteArray name;
    in >> name;
    files << nameFromBytes(name);
  }
  if (!in.commitTransaction()) return;  // the rest is still on its way
  socket->write(QByteArray(1, kTaken));
  socket->flush();
  socket->disconnectFromServer();
  // The files are opened after the answer has gone: opening may ask the user something.
  QMetaObject::invokeMethod(
      this, [this, files] { emit filesHandedOver(files); }, Qt::QueuedConnection);
}

}  // namespace platform
