#pragma once
// What an SFTP session is opened with: the profile's values, the time-outs, and the questions
// the session may need the window to answer while it logs in. The questions are asked on
// the window's thread while the session waits; leaving one unset answers "no".
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace pelftp::engine {

// A host key that no known_hosts file vouches for, as ssh shows it.
struct SftpHostKeyQuestion {
  QString host;         // as known_hosts names it: "name", or "[name]:port" off port 22
  QString keyType;      // "ED25519", "ECDSA", "RSA" ...
  QString fingerprint;  // "SHA256:" + unpadded base64
};

// A keyboard-interactive round: the server's name and instruction, one answer per prompt.
struct SftpPrompts {
  QString name;
  QString instruction;
  QStringList prompts;
  QList<bool> echo;  // per prompt: the answer may be shown as typed
};

struct SftpSettings {
  // A name, an address, or a Host of ~/.ssh/config (its HostName, Port, User, IdentityFile apply).
  QString host;
  // 0 or 22: the config's Port where it names one, else 22.
  quint16 port = 0;
  // Empty: the config's User, else the local user's name.
  QString user;
  // Tried after the agent and the key files; empty: asked for when the server wants one.
  QString password;
  // A private key tried before ~/.ssh/id_ed25519, id_ecdsa and id_rsa.
  QString keyFile;
  // Where ssh's own files are (known_hosts, config, id_*); empty: ~/.ssh.
  QString sshFolder;
  // The system's known hosts, read only.
  QString systemKnownHosts = QStringLiteral("/etc/ssh/ssh_known_hosts");

  int connectTimeoutMs = 20000;  // the connection, the key exchange, each log-in step
  int replyTimeoutMs = 30000;    // each answer of the server, and a transfer without data

  // True trusts the key: it is appended to known_hosts and the log-in goes on.
  std::function<bool(const SftpHostKeyQuestion&)> acceptUnknownHostKey;
  // The passphrase of an encrypted key file (the prompt says so); nothing skips that key.
  std::function<std::optional<QString>(const QString& prompt)> askPassphrase;
  // Asked when the server refused the password (or none was given); nothing gives up.
  std::function<std::optional<QString>(const QString& user, const QString& host)> askPassword;
  // One answer per prompt; nothing gives up.
  std::function<std::optional<QStringList>(const SftpPrompts&)> answerPrompts;
};

}  // namespace pelftp::engine
