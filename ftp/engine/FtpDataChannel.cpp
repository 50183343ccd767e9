/*
 * Opens the data connection for one transfer, either by listening for the server to connect
 * (active) or by connecting to the port the server names (passive). FtpClient::openDataChannel
 * builds the channel, negotiates EPSV/PASV or PORT/EPRT on the control connection, and hooks each
 * data socket's connected, disconnected, error and encrypted signals to wake(), so the waiting
 * loop checks again. After each wake the caller asks ready(): null means keep waiting unless
 * failure() holds text. A listener connection from any address other than the control connection's
 * peer is reset and reported through the refused callback.
 */
#include "ftp/engine/FtpDataChannel.h"

#include <sys/socket.h>

#include <QRegularExpression>
#include <QSslSocket>

#include "ftp/engine/FtpClient.h"

namespace pelftp::engine {

using namespace ::platform;

// Each accepted connection is made a QSslSocket so that acceptFromServer() can cast it back and
// start TLS on it; a socket that cannot take the descriptor is deleted rather than queued.
void FtpDataListener::incomingConnection(qintptr descriptor) {
  auto* socket = new QSslSocket(this);
  if (socket->setSocketDescriptor(descriptor))
    addPendingConnection(socket);
  else
    delete socket;
}

FtpDataChannel::FtpDataChannel(bool tls, std::function<void(QSslSocket&)> prepare)
    : m_tls(tls), m_prepare(std::move(prepare)) {}

// abort() drops the data connection at once, so a destroyed channel does not wait to flush.
FtpDataChannel::~FtpDataChannel() {
  if (m_socket) m_socket->abort();
}

// Port 0 lets the system pick a free port, which listeningPort() reads back; on failure the
// listener's error text is kept for failure().
bool FtpDataChannel::listen(const QHostAddress& local, const QHostAddress& server,
                            std::function<void(const QHostAddress& from)> refused) {
  m_server = server;
  m_refused = std::move(refused);
  m_listener = std::make_unique<FtpDataListener>();
  if (m_listener->listen(local, 0)) return true;
  m_failure = m_listener->errorString();
  return false;
}

quint16 FtpDataChannel::listeningPort() const { return m_listener ? m_listener->serverPort() : 0; }

QTcpServer* FtpDataChannel::listener() const { return m_listener.get(); }

void FtpDataChannel::connectTo(const QHostAddress& address, quint16 port) {
  adopt(new QSslSocket);
  m_socket->connectToHost(address, port);
}

// Clearing the parent leaves the unique_ptr as the only owner, so closing or destroying the
// listener keeps the socket alive; m_prepare then wires it to the client.
void FtpDataChannel::adopt(QSslSocket* socket) {
  socket->setParent(nullptr);
  m_socket.reset(socket);
  m_prepare(*socket);
}

void FtpDataChannel::acceptFromServer() {
  // Stops once a socket is adopted, and the listener is closed so no more arrive; a connection
  // from another address is reset, deleted and reported, and the next pending one is tried.
  while (!m_socket && m_listener->hasPendingConnections()) {
    auto* incoming = static_cast<QSslSocket*>(m_listener->nextPendingConnection());
    // Only the server may connect: anyone else who found the port is turned away.
    const QHostAddress from = incoming->peerAddress();
    if (!from.isEqual(m_server, QHostAddress::TolerantConversion)) {
      resetConnection(*incoming);
      delete incoming;
      m_refused(from);
      continue;
    }
    adopt(incoming);
    m_listener->close();
  }
}

void FtpDataChannel::reset() {
  if (m_socket) resetConnection(*m_socket);
}

void FtpDataChannel::resetConnection(QTcpSocket& socket) {
  // A zero linger time makes close() send a reset, not a normal end of the stream.
  const qintptr fd = socket.socketDescriptor();
  // A socket with no descriptor (-1) skips the linger option and is only aborted.
  if (fd >= 0) {
    const linger reset{1, 0};
    ::setsockopt(int(fd), SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
  }
  socket.abort();
}

// Null while connecting, accepting or still in the TLS handshake, and also once a failure is
// recorded; a socket that fell back to unconnected records its error as the failure. TLS is
// started only by the first call that finds the socket connected and unencrypted.
QSslSocket* FtpDataChannel::ready() {
  if (m_listener) acceptFromServer();
  if (!m_socket || !m_failure.isEmpty()) return nullptr;
  const auto state = m_socket->state();
  if (state == QAbstractSocket::UnconnectedState) {
    m_failure = QStringLiteral("Cannot open the data connection: %1").arg(m_socket->errorString());
    return nullptr;
  }
  if (state != QAbstractSocket::ConnectedState) return nullptr;
  if (!m_tls) return m_socket.get();
  if (m_socket->mode() == QSslSocket::UnencryptedMode) m_socket->startClientEncryption();
  return m_socket->isEncrypted() ? m_socket.get() : nullptr;
}

// ---------------------------------------------------------------- the client's side

QString FtpClient::eprtArgument(const QHostAddress& address, quint16 port) {
  const bool v4 = address.protocol() == QAbstractSocket::IPv4Protocol;
  return QStringLiteral("|%1|%2|%3|").arg(v4 ? 1 : 2).arg(address.toString()).arg(port);
}

quint16 FtpClient::epsvPort(const QString& replyLine) {
  // "(|||port|)": the delimiter may be any printable character, the same four times.
  static const QRegularExpression pattern(QStringLiteral("\\(([\\x21-\\x7e])\\1\\1(\\d{1,5})\\1\\)"));
  const auto match = pattern.match(replyLine);
  if (!match.hasMatch()) return 0;
  const uint port = match.captured(2).toUInt();
  return port > 0 && port <= 65535 ? quint16(port) : 0;
}

quint16 FtpClient::pasvPort(const QString& replyLine) {
  static const QRegularExpression pattern(
      QStringLiteral("(\\d{1,3}),(\\d{1,3}),(\\d{1,3}),(\\d{1,3}),(\\d{1,3}),(\\d{1,3})"));
  // Skipping "227 " keeps the reply code out of the match. Example: "227 Entering
  // (192,0,2,5,25,46)" gives 25*256+46 = 6446.
  const auto match = pattern.match(replyLine.mid(4));
  if (!match.hasMatch()) return 0;
  const uint high = match.captured(5).toUInt();
  const uint low = match.captured(6).toUInt();
  if (high > 255 || low > 255) return 0;
  return quint16(high * 256 + low);
}

std::unique_ptr<FtpDataChannel> FtpClient::openDataChannel(FtpOperation kind) {
  auto channel = std::make_unique<FtpDataChannel>(m_dataProtected, [this](QSslSocket& socket) {
    connect(&socket, &QTcpSocket::connected, this, &FtpClient::wake);
    connect(&socket, &QTcpSocket::disconnected, this, &FtpClient::wake);
    connect(&socket, &QTcpSocket::errorOccurred, this, &FtpClient::wake);
    connect(&socket, &QSslSocket::encrypted, this, &FtpClient::wake);
    if (m_dataProtected) prepareDataEncryption(socket);
  });
  const QHostAddress peer = m_control->peerAddress();
  const bool v4 = peer.protocol() == QAbstractSocket::IPv4Protocol;
  if (m_passive) {
    quint16 port = 0;
    // Only a 5xx over IPv4 falls back to PASV; over IPv6 any reply but 229 fails. A 229 without a
    // readable port leaves 0 and fails below.
    if (!m_epsvRefused) {
      const FtpReply reply = command(QStringLiteral("EPSV"), kind);
      if (reply.code == 229)
        port = epsvPort(reply.text());
      else if (reply.kind() == 5 && v4)
        m_epsvRefused = true;  // an older server: PASV from now on
      else
        fail(kind, reply);
    }
    if (port == 0 && m_epsvRefused) {
      const FtpReply reply = command(QStringLiteral("PASV"), kind);
      if (reply.kind() != 2) fail(kind, reply);
      port = pasvPort(reply.text());
    }
    if (port == 0) fail(kind, QStringLiteral("The server named no port for the data connection"));
    // Always the control connection's peer: an address in the reply may be private or forged.
    channel->connectTo(peer, port);
    return channel;
  }
  // A fresh listener per transfer, on the address the server already reaches us on.
  const QHostAddress local = m_control->localAddress();
  const auto refused = [this](const QHostAddress& from) {
    emit status(QStringLiteral("Data connection from %1 refused").arg(from.toString()));
  };
  if (!channel->listen(local, peer, refused)) fail(kind, channel->failure());
  // The loop, once woken, calls ready(), which accepts and checks the peer.
  connect(channel->listener(), &QTcpServer::newConnection, this, &FtpClient::wake);
  const QString announce = v4 ? QStringLiteral("PORT ") + portArgument(local, channel->listeningPort())
                              : QStringLiteral("EPRT ") + eprtArgument(local, channel->listeningPort());
  const FtpReply reply = command(announce, kind);
  // failure() is emitted directly instead of through fail() so the caller can catch
  // FtpActiveModeRefused as its own type.
  if (reply.kind() == 5) {
    // Many hosts refuse connections to their clients outright: say so, so passive mode can be offered.
    emit failure(kind);
    throw FtpActiveModeRefused(reply.text());
  }
  if (reply.kind() != 2) fail(kind, reply);
  return channel;
}

qint64 FtpClient::remoteSize(const QString& name) {
  // command() returns any code, so a refusal such as 550 gives -1 without failing. Example: "213
  // 1048576" gives 1048576; text that is not a non-negative number gives -1.
  const FtpReply reply = command(QStringLiteral("SIZE ") + name, FtpOperation::Download);
  if (reply.code != 213) return -1;
  const QString text = reply.text().mid(4).trimmed();
  bool ok = false;
  const qint64 size = text.toLongLong(&ok);
  return ok && size >= 0 ? size : -1;
}

}  // namespace pelftp::engine
