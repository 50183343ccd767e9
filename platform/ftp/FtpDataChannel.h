#pragma once
// One data connection in the making: either a listener the server connects to (active
// mode) or a connection to the port the server named (passive mode). With "PROT P" the
// connection is encrypted before any byte moves; the FTP client is the TLS client either way.
#include <QString>
#include <QTcpServer>
#include <functional>
#include <memory>

class QSslSocket;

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

  // Active mode: listens on `local`; false with failure() set when it cannot.
  bool listen(const QHostAddress& local);
  quint16 listeningPort() const;
  QTcpServer* listener() const;
  // Passive mode: connects to the server's data port.
  void connectTo(const QHostAddress& address, quint16 port);

  // The socket once it can carry data (connected and, with TLS, encrypted); null before.
  QSslSocket* ready();
  // Why the data connection cannot be made ("" while it still may be).
  QString failure() const { return m_failure; }

private:
  void adopt(QSslSocket* socket);

  bool m_tls = false;
  std::function<void(QSslSocket&)> m_prepare;
  std::unique_ptr<FtpDataListener> m_listener;
  std::unique_ptr<QSslSocket> m_socket;
  QString m_failure;
};
