/*
 * Opens a libssh session for one SFTP profile and carries it through connecting, checking the host
 * key and logging in, on the calling worker thread. openSshSession creates the session and applies
 * the profile over the user's ssh config (setOptions), then runs a non-blocking connect that
 * watches for a cancel and a timeout (connectWithin). checkHostKey compares the server's key with
 * known_hosts and asks the window about an unknown one. logIn tries the methods the server lists:
 * keys, then password, then keyboard-interactive. Every question to the user passes through
 * askOnWindow, which blocks until the window's thread has answered.
 */
#include "ftp/engine/SshLogin.h"

#include <libssh/callbacks.h>
#include <libssh/libssh.h>
#include <poll.h>
#include <pwd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <cstring>

#include "ftp/engine/SftpChannel.h"

namespace pelftp::engine {

namespace {

QString libraryError(ssh_session session) { return QString::fromUtf8(ssh_get_error(session)); }

template <class T>
T askOnWindow(const RunOnWindow& onWindow, const std::function<T()>& question) {
  // Value-initialised, so if onWindow returns without running the call, the caller sees false, an
  // empty optional or an empty list, which every caller treats as a refusal.
  T answer{};
  onWindow([&] { answer = question(); });
  return answer;
}

void setOptions(ssh_session session, const SftpSettings& settings) {
  const QByteArray host = settings.host.trimmed().toUtf8();
  const QByteArray folder = QFile::encodeName(sshFolderOf(settings));
  const QByteArray knownHosts = folder + "/known_hosts";
  const QByteArray systemKnownHosts = QFile::encodeName(settings.systemKnownHosts);
  // Named ints because ssh_options_set reads flag values through a pointer.
  const int no = 0;
  const int yes = 1;
  ssh_options_set(session, SSH_OPTIONS_HOST, host.constData());
  ssh_options_set(session, SSH_OPTIONS_SSH_DIR, folder.constData());
  ssh_options_set(session, SSH_OPTIONS_KNOWNHOSTS, knownHosts.constData());
  ssh_options_set(session, SSH_OPTIONS_GLOBAL_KNOWNHOSTS, systemKnownHosts.constData());
  // Only the user's own config is read, from the folder above (the library would otherwise
  // look in the home of the password database, not in $HOME).
  ssh_options_set(session, SSH_OPTIONS_PROCESS_CONFIG, &no);
  const QByteArray config = folder + "/config";
  // Parsed only when the file exists; the options set after this line override what it sets.
  if (QFileInfo::exists(QFile::decodeName(config))) ssh_options_parse_config(session, config.constData());
  // The profile's own values win over the config's, as on sftp's command line; 22 is the
  // box's default and leaves a config's Port in force.
  if (settings.port != 0 && settings.port != 22) {
    // SSH_OPTIONS_PORT reads an unsigned int through its pointer, so the value is copied into one
    // first.
    const unsigned int port = settings.port;
    ssh_options_set(session, SSH_OPTIONS_PORT, &port);
  }
  if (!settings.user.isEmpty()) ssh_options_set(session, SSH_OPTIONS_USER, settings.user.toUtf8().constData());
  if (!settings.keyFile.isEmpty())
    ssh_options_set(session, SSH_OPTIONS_ADD_IDENTITY,
                    QFile::encodeName(expandHomeFolder(settings.keyFile)).constData());
  // Rounded up to whole seconds and at least 1: 1500 ms gives (1500+999)/1000 = 2 s, and 0 ms
  // gives max(1, 0) = 1 s.
  const long seconds = std::max(1, (settings.connectTimeoutMs + 999) / 1000);
  ssh_options_set(session, SSH_OPTIONS_TIMEOUT, &seconds);
  ssh_options_set(session, SSH_OPTIONS_NODELAY, &yes);
}

// The host in known_hosts form: the bare name on port 22, "[name]:2222" on port 2222; it is used
// in messages and in the prompts.
QString hostAndPort(ssh_session session) {
  char* host = nullptr;
  ssh_options_get(session, SSH_OPTIONS_HOST, &host);
  unsigned int port = 22;
  ssh_options_get_port(session, &port);
  const QString name = QString::fromUtf8(host ? host : "");
  ssh_string_free_char(host);
  return port == 22 ? name : QStringLiteral("[%1]:%2").arg(name).arg(port);
}

// The key and what ssh would call it.
SftpHostKeyQuestion describeHostKey(ssh_session session) {
  SftpHostKeyQuestion question;
  question.host = hostAndPort(session);
  ssh_key key = nullptr;
  if (ssh_get_server_publickey(session, &key) != SSH_OK) throw SessionLost(libraryError(session));
  unsigned char* hash = nullptr;
  size_t length = 0;
  // If the hash fails, the fingerprint stays empty and the question is still asked.
  if (ssh_get_publickey_hash(key, SSH_PUBLICKEY_HASH_SHA256, &hash, &length) == SSH_OK) {
    char* text = ssh_get_fingerprint_hash(SSH_PUBLICKEY_HASH_SHA256, hash, length);
    question.fingerprint = QString::fromLatin1(text);
    ssh_string_free_char(text);
    ssh_clean_pubkey_hash(&hash);
  }
  switch (ssh_key_type(key)) {
    case SSH_KEYTYPE_ED25519:
      question.keyType = QStringLiteral("ED25519");
      break;
    case SSH_KEYTYPE_RSA:
      question.keyType = QStringLiteral("RSA");
      break;
    case SSH_KEYTYPE_ECDSA_P256:
    case SSH_KEYTYPE_ECDSA_P384:
    case SSH_KEYTYPE_ECDSA_P521:
      question.keyType = QStringLiteral("ECDSA");
      break;
    // Any other key type takes the library's own name.
    default:
      question.keyType = QString::fromLatin1(ssh_key_type_to_char(ssh_key_type(key)));
  }
  ssh_key_free(key);
  return question;
}

// Fails with RemoteCancelled when `cancelled` is set, or with SessionLost once connectTimeoutMs
// has passed.
void connectWithin(ssh_session session, const SftpSettings& settings, const std::atomic<bool>& cancelled) {
  // Non-blocking while the connection and the key exchange run, so that a cancel is seen.
  ssh_set_blocking(session, 0);
  QElapsedTimer clock;
  clock.start();
  int rc;
  // SSH_AGAIN means the handshake is still running; each pass waits at most 50 ms, so a cancel or
  // the timeout is seen within about that long.
  while ((rc = ssh_connect(session)) == SSH_AGAIN) {
    if (cancelled.load()) throw RemoteCancelled();
    if (clock.elapsed() > settings.connectTimeoutMs)
      throw SessionLost(QStringLiteral("Connection timed out after %1 s").arg(settings.connectTimeoutMs / 1000));
    pollfd socket{ssh_get_fd(session), POLLIN, 0};
    if (socket.fd >= 0)
      ::poll(&socket, 1, 50);
    else
      ::poll(nullptr, 0, 50);
  }
  // Blocking again, because the key check and every log-in call below expect blocking calls.
  ssh_set_blocking(session, 1);
  if (rc != SSH_OK) throw SessionLost(QStringLiteral("Cannot connect: ") + libraryError(session));
}

void checkHostKey(ssh_session session, const SftpSettings& settings, const RunOnWindow& onWindow) {
  // Described before the check, so the refusal message and the question both have the host, type
  // and fingerprint.
  const SftpHostKeyQuestion key = describeHostKey(session);
  switch (ssh_session_is_known_server(session)) {
    case SSH_KNOWN_HOSTS_OK:
      return;
    case SSH_KNOWN_HOSTS_CHANGED:
    // OTHER means the host is known with a key of another type; it is refused exactly like a
    // changed key.
    case SSH_KNOWN_HOSTS_OTHER:
      throw RemoteError(
          QStringLiteral("WARNING: the host key of %1 has changed; it is now %2 %3.\nSomeone may be listening in, "
                         "or the server was set up anew. The connection was refused and nothing was sent.\nIf the "
                         "change is expected, remove the old key with: ssh-keygen -R \"%1\"")
              .arg(key.host, key.keyType, key.fingerprint));
    case SSH_KNOWN_HOSTS_UNKNOWN:
    case SSH_KNOWN_HOSTS_NOT_FOUND:
      break;
    default:
      throw RemoteError(QStringLiteral("Cannot read the known hosts: ") + libraryError(session));
  }
  // Without an acceptUnknownHostKey callback the key is refused and nobody is asked.
  const bool accepted =
      settings.acceptUnknownHostKey && askOnWindow<bool>(onWindow, [&] { return settings.acceptUnknownHostKey(key); });
  if (!accepted) throw RemoteError(QStringLiteral("Host key of %1 not accepted").arg(key.host));
  // The folder is created and limited to its owner before known_hosts is written into it.
  QDir().mkpath(sshFolderOf(settings));
  QFile::setPermissions(sshFolderOf(settings),
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  if (ssh_session_update_known_hosts(session) != SSH_OK)
    throw RemoteError(QStringLiteral("Cannot add the host key to known_hosts: ") + libraryError(session));
}

// The context of the library's passphrase question.
struct PassphraseAsker {
  const SftpSettings* settings;
  const RunOnWindow* onWindow;
};

// libssh's auth callback: returns 0 when the passphrase is in `buffer`, -1 to give up on that key;
// the echo and verify flags are ignored.
int askPassphrase(const char* prompt, char* buffer, size_t size, int, int, void* data) {
  const auto* asker = static_cast<PassphraseAsker*>(data);
  if (!asker->settings->askPassphrase) return -1;
  const std::optional<QString> answer = askOnWindow<std::optional<QString>>(
      *asker->onWindow, [&] { return asker->settings->askPassphrase(QString::fromUtf8(prompt)); });
  if (!answer) return -1;
  QByteArray bytes = answer->toUtf8();
  // Room is needed for the trailing null: with size 128, at most 127 bytes fit, and the memcpy
  // copies the QByteArray's null as well.
  const bool fits = size_t(bytes.size()) < size;
  if (fits) std::memcpy(buffer, bytes.constData(), size_t(bytes.size()) + 1);
  // The local byte copy is overwritten before it is released.
  bytes.fill('\0');
  return fits ? 0 : -1;
}

bool logInWithKeys(ssh_session session, const SftpSettings& settings, const RunOnWindow& onWindow) {
  PassphraseAsker asker{&settings, &onWindow};
  ssh_callbacks_struct callbacks{};
  callbacks.userdata = &asker;
  callbacks.auth_function = askPassphrase;
  ssh_callbacks_init(&callbacks);
  ssh_set_callbacks(session, &callbacks);
  // The agent first (SSH_AUTH_SOCK), then each identity: the profile's, the config's, ~/.ssh/id_*.
  const int rc = ssh_userauth_publickey_auto(session, nullptr, nullptr);
  // The library keeps the callbacks for the session's life (a re-key calls into them) and
  // refuses a null set: a set with nothing in it replaces the one on this stack.
  static ssh_callbacks_struct none = [] {
    ssh_callbacks_struct empty{};
    ssh_callbacks_init(&empty);
    return empty;
  }();
  ssh_set_callbacks(session, &none);
  // Only SSH_AUTH_ERROR throws; a denied or partial result returns false so logIn goes on to the
  // next method.
  if (rc == SSH_AUTH_ERROR) throw SessionLost(libraryError(session));
  return rc == SSH_AUTH_SUCCESS;
}

// Read after the config is parsed, so a User from the config shows here.
QString loginUser(ssh_session session) {
  char* user = nullptr;
  ssh_options_get(session, SSH_OPTIONS_USER, &user);
  const QString name = QString::fromUtf8(user ? user : "");
  ssh_string_free_char(user);
  return name;
}

bool logInWithPassword(ssh_session session, const SftpSettings& settings, const RunOnWindow& onWindow) {
  QString password = settings.password;
  // The profile's password is tried first; after a refusal the user is asked again, until the
  // asking callback is missing or the answer is cancelled.
  for (;;) {
    if (password.isEmpty()) {
      if (!settings.askPassword) return false;
      const QString user = loginUser(session);
      const QString host = hostAndPort(session);
      const auto answer =
          askOnWindow<std::optional<QString>>(onWindow, [&] { return settings.askPassword(user, host); });
      if (!answer) return false;
      password = *answer;
    }
    const int rc = ssh_userauth_password(session, nullptr, password.toUtf8().constData());
    if (rc == SSH_AUTH_SUCCESS) return true;
    if (rc == SSH_AUTH_ERROR) throw SessionLost(libraryError(session));
    password.clear();  // refused: asked again
  }
}

bool logInInteractively(ssh_session session, const SftpSettings& settings, const RunOnWindow& onWindow) {
  bool storedPasswordOffered = false;
  int rc = ssh_userauth_kbdint(session, nullptr, nullptr);
  // SSH_AUTH_INFO means the server sent another round of prompts; the loop answers until it sends
  // a final result.
  while (rc == SSH_AUTH_INFO) {
    SftpPrompts round;
    round.name = QString::fromUtf8(ssh_userauth_kbdint_getname(session));
    round.instruction = QString::fromUtf8(ssh_userauth_kbdint_getinstruction(session));
    const int count = ssh_userauth_kbdint_getnprompts(session);
    for (int i = 0; i < count; ++i) {
      char echo = 0;
      round.prompts << QString::fromUtf8(ssh_userauth_kbdint_getprompt(session, unsigned(i), &echo));
      round.echo << bool(echo);
    }
    QStringList answers;
    // A lone hidden "Password:" prompt takes the profile's password once.
    if (count == 1 && !round.echo[0] && !settings.password.isEmpty() && !storedPasswordOffered &&
        round.prompts[0].contains(QStringLiteral("assword"))) {
      answers << settings.password;
      storedPasswordOffered = true;
    } else if (count > 0) {
      if (!settings.answerPrompts) return false;
      const auto given =
          askOnWindow<std::optional<QStringList>>(onWindow, [&] { return settings.answerPrompts(round); });
      // A cancelled dialog or a wrong number of answers ends this method without sending anything.
      if (!given || given->size() != count) return false;
      answers = *given;
    }
    for (int i = 0; i < count; ++i)
      ssh_userauth_kbdint_setanswer(session, unsigned(i), answers[i].toUtf8().constData());
    rc = ssh_userauth_kbdint(session, nullptr, nullptr);
  }
  if (rc == SSH_AUTH_ERROR) throw SessionLost(libraryError(session));
  return rc == SSH_AUTH_SUCCESS;
}

// Bitmask to text for the error message: PUBLICKEY|PASSWORD gives "publickey,password".
QString methodNames(int methods) {
  QStringList names;
  if (methods & SSH_AUTH_METHOD_PUBLICKEY) names << QStringLiteral("publickey");
  if (methods & SSH_AUTH_METHOD_PASSWORD) names << QStringLiteral("password");
  if (methods & SSH_AUTH_METHOD_INTERACTIVE) names << QStringLiteral("keyboard-interactive");
  return names.join(u',');
}

void logIn(ssh_session session, const SftpSettings& settings, const RunOnWindow& onWindow) {
  // The "none" method comes first; a server may accept it, and its reply is needed before
  // ssh_userauth_list can report the offered methods.
  int rc = ssh_userauth_none(session, nullptr);
  if (rc == SSH_AUTH_SUCCESS) return;
  if (rc == SSH_AUTH_ERROR) throw SessionLost(libraryError(session));
  const int methods = ssh_userauth_list(session, nullptr);
  if ((methods & SSH_AUTH_METHOD_PUBLICKEY) && logInWithKeys(session, settings, onWindow)) return;
  if ((methods & SSH_AUTH_METHOD_PASSWORD) && logInWithPassword(session, settings, onWindow)) return;
  if ((methods & SSH_AUTH_METHOD_INTERACTIVE) && logInInteractively(session, settings, onWindow)) return;
  // Reached when every listed method returned false.
  throw RemoteError(QStringLiteral("Permission denied (%1)").arg(methodNames(methods)));
}

}  // namespace

// Disconnects only a connected session; ssh_free runs in every case.
void SshSessionDeleter::operator()(ssh_session_struct* session) const {
  if (ssh_is_connected(session)) ssh_disconnect(session);
  ssh_free(session);
}

// "~" becomes the home folder; "~/k" becomes home + "/k"; "~name/k" splits at index 5 into user
// "name" and rest "/k".
QString expandHomeFolder(const QString& path) {
  if (!path.startsWith(u'~')) return path;
  const qsizetype slash = path.indexOf(u'/');
  const QString user = path.mid(1, slash < 0 ? -1 : slash - 1);
  const QString rest = slash < 0 ? QString() : path.mid(slash);
  if (user.isEmpty()) return QDir::homePath() + rest;
  passwd entry{};
  passwd* found = nullptr;
  // A fixed buffer for getpwnam_r; an error return or no match leaves the path unchanged.
  char buffer[4096];
  if (::getpwnam_r(QFile::encodeName(user).constData(), &entry, buffer, sizeof buffer, &found) != 0 || !found)
    return path;  // no such user: the name stays as typed, and the file is not found under it
  return QFile::decodeName(found->pw_dir) + rest;
}

QString sshFolderOf(const SftpSettings& settings) {
  return settings.sshFolder.isEmpty() ? QDir::homePath() + QStringLiteral("/.ssh") : settings.sshFolder;
}

// The steps run in a fixed order, and status gets a line before connecting and before logging in.
SshSessionHandle openSshSession(const SftpSettings& settings, const RunOnWindow& onWindow,
                                const std::atomic<bool>& cancelled, const std::function<void(const QString&)>& status) {
  SshSessionHandle session(ssh_new());
  // ssh_new returns null when the library cannot create a session.
  if (!session) throw RemoteError(QStringLiteral("Cannot start an SSH session"));
  setOptions(session.get(), settings);
  status(QStringLiteral("Connecting to %1").arg(hostAndPort(session.get())));
  connectWithin(session.get(), settings, cancelled);
  checkHostKey(session.get(), settings, onWindow);
  status(QStringLiteral("Logging in as %1").arg(loginUser(session.get())));
  logIn(session.get(), settings, onWindow);
  return session;
}

}  // namespace pelftp::engine
