#pragma once
// One data connection in the making: either a listener the server connects to (active
// mode) or a connection to the port the server named (passive mode). With "PROT P" the
// connection is encrypted before any byte moves; the FTP client is the TLS client either way.
#include <QHostAddress>
#include <QString>
#include <QTcpServer>
#include <functional>
#include <memory>

class QSslSocket;
class QTcpSocket;

namespace pelftp::engine {

// A listener whose accepted connections are TLS-capable sockets.
class FtpDataListener : public QTcpServer {
public:
  using QTcpServer::QTcpServer;

protected:
  void incomingConnection(qintptr descriptor) override;
};

class FtpDataChannel {
public:
  // `prepare` sets up a socket once it exists (signals, TLS configuration); `tls` starts the
  // handshake as soon as it is connected.
  FtpDataChannel(bool tls, std::function<void(QSslSocket&)> prepare);
  ~FtpDataChannel();

  // Active mode: listens on `local` for the server at `server`; false with failure() set
  // when it cannot. A connection from any other address is reset and told to `refused`,
  // and the listener keeps waiting for the server.
  bool listen(const QHostAddress& local, const QHostAddress& server,
              std::function<void(const QHostAddress& from)> refused);
  quint16 listeningPort() const;
  QTcpServer* listener() const;
  // Passive mode: connects to the server's data port.
  void connectTo(const QHostAddress& address, quint16 port);

  // The socket once it can carry data (connected and, with TLS, encrypted); null before.
  QSslSocket* ready();
  // Why the data connection cannot be made ("" while it still may be).
  QString failure() const { return m_failure; }
  // Ends the data connection with a reset: the server sees a failed transfer, not a normal
  // end of the file.
  void reset();

private:
  void adopt(QSslSocket* socket);
  // Takes the server's connection from the listener, turning away any other.
  void acceptFromServer();
  static void resetConnection(QTcpSocket& socket);

  bool m_tls = false;
  std::function<void(QSslSocket&)> m_prepare;
  std::unique_ptr<FtpDataListener> m_listener;
  QHostAddress m_server;
  std::function<void(const QHostAddress&)> m_refused;
  std::unique_ptr<QSslSocket> m_socket;
  QString m_failure;
};

}  // namespace pelftp::engine
