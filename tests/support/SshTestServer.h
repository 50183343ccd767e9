#pragma once
// OpenSSH's sshd for the tests: `sshd -D -f` with a configuration, host key and authorized
// keys of the test's own, on a free port of 127.0.0.1 and ::1; stopped when the object goes.
// Logs in the running user with the key the fixture makes (password log-in would need a
// user whose password the test knows, which means changing the machine's users: it is off).
// Also an ssh-agent of the test's own, and a loopback relay that cuts or stalls a connection.
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>

class QTcpServer;
class QTcpSocket;

// The running user's name, as sshd knows it.
QString currentUserName();
// Runs a program to its end; its standard output, or "" (with `ok` false) when it failed.
QByteArray runTool(const QString& program, const QStringList& arguments, bool* ok = nullptr);

class SshTestServer {
public:
  struct Options {
    bool withSftp = true;  // false: the sftp subsystem is not offered
    // Where an SFTP session starts ("": the user's home), so a window test never lists or
    // writes the real home folder.
    QString startFolder = {};
  };

  SshTestServer();
  ~SshTestServer();
  // False (with the reason in error()) when sshd did not start.
  bool start(const Options& options);
  bool start() { return start(Options{}); }
  void stop();
  // Kills the sessions' processes (sshd's per-connection children and the SFTP server under
  // them): every client's connection drops, sshd listens on.
  void dropSessions();
  // A new host key, then sshd again on the same port: what a reinstalled server looks like.
  bool restartWithNewHostKey();

  quint16 port() const { return m_port; }
  QString error() const { return m_error; }
  QString folder() const { return m_dir.path(); }
  // The private key sshd takes for the running user (its ".pub" beside it).
  QString userKey() const { return m_dir.filePath(QStringLiteral("user_key")); }
  QString hostKeyPublic() const { return m_dir.filePath(QStringLiteral("host_key.pub")); }
  // "SHA256:..." of the host key, as ssh-keygen -l shows it.
  QString hostKeyFingerprint() const;
  // Adds another public key to the authorized ones.
  void authorize(const QString& publicKeyFile);

private:
  bool makeHostKey();
  bool launch();

  QTemporaryDir m_dir;
  QProcess m_sshd;
  quint16 m_port = 0;
  Options m_options;
  QString m_error;
};

// `ssh-agent -D -a socket`, with the keys added to it; SSH_AUTH_SOCK names it while it lives.
class SshTestAgent {
public:
  SshTestAgent();
  ~SshTestAgent();
  bool start();
  bool add(const QString& privateKey);
  QString socket() const { return m_dir.filePath(QStringLiteral("agent.sock")); }

private:
  QTemporaryDir m_dir;
  QProcess m_agent;
  QByteArray m_oldSocket;
};

// A relay on 127.0.0.1 in the test's own thread (it runs while a call waits in its nested
// loop): passes bytes both ways to `port` until the server has sent `serverBytesBeforeFault`,
// then either closes both sides or stops passing anything on.
class FaultyRelay {
public:
  enum class Fault { Close, Stall };
  FaultyRelay(quint16 port, qint64 serverBytesBeforeFault, Fault fault);
  ~FaultyRelay();
  quint16 port() const;

private:
  void accept();
  std::unique_ptr<QTcpServer> m_listener;
  quint16 m_target;
  qint64 m_budget;
  Fault m_fault;
};
