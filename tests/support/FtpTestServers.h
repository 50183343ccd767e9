#pragma once
// FTP servers for the tests, all on loopback:
// - RealFtpServer: pyftpdlib (Debian's python3-pyftpdlib) in a child process, with its own
//   folder and user, on a free port; stopped when the object goes. Optionally on ::1, with
//   explicit TLS, or naming another address in its PASV replies.
// - VsftpdServer: vsftpd in the foreground with a configuration of the test's own (anonymous
//   login, TLS required with session reuse on data connections), on 127.0.0.1 or ::1.
// - ScriptedFtpServer: a small server of our own in the test's thread that answers each
//   command line from a script, to produce faults a real server never shows.
#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>

class QTcpServer;
class QTcpSocket;

// A self-signed certificate and its key in one PEM file for the name "localhost", made with
// openssl in `folder`; "" when openssl failed.
QString makeTestCertificate(const QString& folder, const QString& name = QStringLiteral("cert"));

// "[::1]:port" or "127.0.0.1:port".
QString loopbackHostAndPort(const QString& address, quint16 port);

class RealFtpServer {
public:
  static constexpr const char* User = "tester";
  static constexpr const char* Password = "s3cret pw";

  struct Options {
    QString address = QStringLiteral("127.0.0.1");
    QString certificate;  // PEM with the key: explicit TLS
    QString masquerade;   // the address PASV replies name
    bool refuseEpsv = false;
    bool byteNames = false;   // names that are not UTF-8 kept as their bytes (a Latin-1 server)
    bool refuseRest = false;  // no REST (nor "REST STREAM" in FEAT): a server that cannot resume
  };

  RealFtpServer();
  ~RealFtpServer();
  // False (with the reason in error()) when the server did not start.
  bool start();
  bool start(const Options& options);
  // Kills the server (every connection drops at once), then starts it again with the same
  // options and folder, on a new port.
  bool restart();
  quint16 port() const { return m_port; }
  QString hostAndPort() const { return loopbackHostAndPort(m_address, m_port); }
  // The user's folder on the server.
  QString root() const { return m_root.path(); }
  QString error() const { return m_error; }
  // Writes a file under root() (folders created as needed).
  void addFile(const QString& relativePath, const QByteArray& bytes = "x");
  void addFolder(const QString& relativePath);

private:
  QTemporaryDir m_root;
  QProcess m_process;
  quint16 m_port = 0;
  QString m_address = QStringLiteral("127.0.0.1");
  Options m_options;
  QString m_error;
};

class VsftpdServer {
public:
  VsftpdServer();
  ~VsftpdServer();
  // False (with the reason in error()) when vsftpd did not start (it needs root). With a
  // certificate TLS is required; without one the server speaks plain FTP.
  bool start(const QString& address, const QString& certificate);
  // Kills the sessions' processes: every client's connections drop, the server listens on.
  void dropSessions();
  QString hostAndPort() const { return loopbackHostAndPort(m_address, m_port); }
  // The anonymous user's folder; "upload" in it is writable.
  QString root() const { return m_dir.filePath(QStringLiteral("root")); }
  QString error() const { return m_error; }
  void addFile(const QString& relativePath, const QByteArray& bytes);

private:
  QTemporaryDir m_dir;
  QProcess m_process;
  QString m_address;
  quint16 m_port = 0;
  QString m_error;
};

class ScriptedFtpServer : public QObject {
  Q_OBJECT
public:
  // What the server does on a command line (without its line end). `send` writes to the
  // control connection; the session also gives the PORT address and a way to open the data
  // connection.
  struct Session {
    QTcpSocket* control = nullptr;
    QHostAddress dataAddress;
    quint16 dataPort = 0;
    QTcpServer* passiveListener = nullptr;  // after EPSV: where the client opens the data connection
    QStringList received;                   // every command line, in order
    QList<QByteArray> receivedBytes;        // the same lines as the bytes that came
  };
  using Handler = std::function<void(ScriptedFtpServer& server, Session& session, const QByteArray& line)>;

  explicit ScriptedFtpServer(QObject* parent = nullptr);
  ~ScriptedFtpServer() override;

  bool listen();
  quint16 port() const;
  QString hostAndPort() const { return QStringLiteral("127.0.0.1:%1").arg(port()); }

  // Sent when a client connects; empty sends nothing (a silent server).
  QByteArray greeting = "220 scripted server ready\r\n";
  // Runs when a client connects, in place of sending `greeting`.
  std::function<void(ScriptedFtpServer& server, Session& session)> onConnect;
  // Handles every line; the default answers USER/PASS/SYST/PWD/CWD/PORT/EPSV/QUIT sensibly
  // and runs `listing` for LIST.
  Handler handler;
  // Per-command replies that replace the default (key: the command word in capitals).
  QMap<QByteArray, QByteArray> replies;
  // The LIST answer's data bytes; `dropListingAfter` >= 0 sends only that many bytes, then
  // resets the data connection and answers 426.
  QByteArray listing;
  int dropListingAfter = -1;

  // The default behaviour, usable from a custom handler.
  void defaultHandler(Session& session, const QByteArray& line);
  // Opens the data connection to the PORT address (after EPSV: takes the client's), writes
  // `bytes` and closes it.
  void sendData(Session& session, const QByteArray& bytes, bool reset = false);
  // Writes bytes on the control connection now, or after `delayMs`.
  void send(Session& session, const QByteArray& bytes, int delayMs = 0);

  // The newest client session (null before any).
  Session* lastSession() const { return m_sessions.isEmpty() ? nullptr : m_sessions.last(); }
  // Commands received over all sessions, in order.
  QStringList received() const;
  QList<QByteArray> receivedBytes() const;

private:
  void accept();
  QTcpServer* m_server = nullptr;
  QList<Session*> m_sessions;
};
