/*
 * Encrypts stored passwords with libsodium's secretbox under a random key kept base64-encoded in a
 * key file. protect loads or creates the key and returns the Marker prefix followed by the base64
 * of nonce, MAC and ciphertext. read undoes that, and takes a value without the marker as the
 * password written backwards. loadKey refuses a key file or key folder that grants group or other
 * permissions, and keyProblem turns the same checks into a message. sodium_init runs once, on
 * first use.
 */
#include "platform/PasswordStore.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>

#include "platform/AppError.h"

namespace platform {

namespace {

bool sodiumReady() {
  // The static is initialised once and caches sodium_init's result; a negative result marks
  // failure.
  static const bool ready = sodium_init() >= 0;
  return ready;
}

// Stored values that lack the marker are read back through this reversal.
QString reversed(const QString& text) {
  QString result = text;
  std::reverse(result.begin(), result.end());
  return result;
}

// Writes a new key file that only its owner can read; false when it cannot (or when another
// process created it first, in which case that key is read instead).
bool writeNewKey(const QString& path, const QByteArray& key) {
  const QByteArray native = QFile::encodeName(path);
  // O_EXCL makes creation fail when the file already exists, so two processes creating a key at
  // once never overwrite each other's. The mode 0600 applies from the moment the file exists.
  const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (fd < 0) return false;
  const QByteArray text = key.toBase64() + '\n';
  const bool written = ::write(fd, text.constData(), size_t(text.size())) == text.size();
  const bool closed = ::close(fd) == 0;
  if (!written || !closed) {
    ::unlink(native.constData());
    return false;
  }
  return true;
}

}  // namespace

PasswordStore::PasswordStore(const QString& keyFile) : m_keyFile(keyFile.isEmpty() ? defaultKeyFile() : keyFile) {}

QString PasswordStore::defaultKeyFile() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/pelkoftp/password.key");
}

QString PasswordStore::unsafePermissions() const {
  const QString folder = QFileInfo(m_keyFile).absolutePath();
  struct stat keyInfo {};
  struct stat folderInfo {};
  // A key file that does not exist yet is not unsafe: the result is empty, and loadKey may create
  // the file.
  if (::stat(QFile::encodeName(m_keyFile).constData(), &keyInfo) != 0) return QString();
  // Any group or other bit counts, whether read, write or execute.
  const bool keyOpen = (keyInfo.st_mode & (S_IRWXG | S_IRWXO)) != 0;
  const bool folderOpen = ::stat(QFile::encodeName(folder).constData(), &folderInfo) == 0 &&
                          (folderInfo.st_mode & (S_IRWXG | S_IRWXO)) != 0;
  if (!keyOpen && !folderOpen) return QString();
  return QStringLiteral(
             "The password key %1 can be read or changed by other users, so it is not used. "
             "Make it private with: chmod 700 \"%2\"; chmod 600 \"%1\"")
      .arg(m_keyFile, folder);
}

QString PasswordStore::keyProblem() const {
  // A missing key is no problem, because protect creates it.
  if (!QFileInfo::exists(m_keyFile)) return QString();
  const QString unsafe = unsafePermissions();
  if (!unsafe.isEmpty()) return unsafe;
  QFile file(m_keyFile);
  if (!file.open(QIODevice::ReadOnly))
    return QStringLiteral("The password key %1 cannot be read (%2)").arg(m_keyFile, file.errorString());
  // A secretbox key is crypto_secretbox_KEYBYTES (32) bytes. Any other size after base64 decoding
  // is reported as damage.
  if (QByteArray::fromBase64(file.readAll().trimmed()).size() != crypto_secretbox_KEYBYTES)
    return QStringLiteral("The password key %1 cannot be read (it is damaged)").arg(m_keyFile);
  return QString();
}

QByteArray PasswordStore::loadKey(bool create) const {
  // A key others can read protects nothing; one they can write could be swapped for theirs.
  if (!unsafePermissions().isEmpty()) {
    // Only creation throws. A plain read returns empty, so read reports the value as unreadable.
    if (create) throw AppError(unsafePermissions());
    return QByteArray();
  }
  QFile file(m_keyFile);
  if (file.open(QIODevice::ReadOnly)) {
    const QByteArray key = QByteArray::fromBase64(file.readAll().trimmed());
    // A key of the wrong size is treated as absent.
    return key.size() == crypto_secretbox_KEYBYTES ? key : QByteArray();
  }
  // A file that exists but could not be opened is never replaced, since replacing it would lose
  // the key that earlier stored passwords need.
  if (!create || QFileInfo::exists(m_keyFile)) return QByteArray();
  const QString folder = QFileInfo(m_keyFile).absolutePath();
  if (!QDir().mkpath(folder)) throw AppError::cannotCreate(m_keyFile);
  ::chmod(QFile::encodeName(folder).constData(), S_IRWXU);
  QByteArray key(crypto_secretbox_KEYBYTES, '\0');
  randombytes_buf(key.data(), size_t(key.size()));
  if (!writeNewKey(m_keyFile, key)) {
    // Another process created the file first, so its key is used instead.
    const QByteArray other = loadKey(false);
    if (other.isEmpty()) throw AppError::cannotCreate(m_keyFile);
    return other;
  }
  return key;
}

QString PasswordStore::protect(const QString& password) const {
  if (password.isEmpty()) return QString();
  if (!sodiumReady()) throw AppError(QStringLiteral("The encryption library cannot start"));
  const QByteArray key = loadKey(true);
  if (key.isEmpty())
    throw AppError(keyProblem().isEmpty() ? QStringLiteral("The password key %1 cannot be read").arg(m_keyFile)
                                          : keyProblem());
  const QByteArray plain = password.toUtf8();
  // The layout is the nonce, then the MAC and ciphertext as secretbox_easy writes them. Example:
  // an 8-byte password gives 24 + 16 + 8 = 48 bytes.
  QByteArray sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(), '\0');
  auto* nonce = reinterpret_cast<unsigned char*>(sealed.data());
  // A fresh random nonce on each call means the same password seals differently each time.
  randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(plain.constData()),
                        quint64(plain.size()), nonce, reinterpret_cast<const unsigned char*>(key.constData()));
  return QLatin1String(Marker) + QString::fromLatin1(sealed.toBase64());
}

QString PasswordStore::unprotect(const QString& stored) const { return read(stored).password; }

PasswordStore::Reading PasswordStore::read(const QString& stored) const {
  if (stored.isEmpty()) return {};
  // Without the marker, the value is taken as the password reversed and counts as readable.
  if (!isProtected(stored)) return {reversed(stored), true};
  const Reading unreadable{QString(), false};
  if (!sodiumReady()) return unreadable;
  const QByteArray key = loadKey(false);
  if (key.isEmpty()) return unreadable;
  // The base64 after the Marker prefix is decoded strictly, so any bad character makes the value
  // unreadable.
  const auto decoded = QByteArray::fromBase64Encoding(stored.mid(int(qstrlen(Marker))).toLatin1(),
                                                      QByteArray::AbortOnBase64DecodingErrors);
  const QByteArray& sealed = decoded.decoded;
  // Fewer bytes than nonce plus MAC cannot hold even an empty password.
  if (!decoded || sealed.size() < int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)) return unreadable;
  QByteArray plain(sealed.size() - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES, '\0');
  const auto* nonce = reinterpret_cast<const unsigned char*>(sealed.constData());
  // open_easy checks the MAC first. A wrong key or an altered value gives a nonzero result and
  // makes the value unreadable.
  if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()), nonce + crypto_secretbox_NONCEBYTES,
                                 quint64(sealed.size() - crypto_secretbox_NONCEBYTES), nonce,
                                 reinterpret_cast<const unsigned char*>(key.constData())) != 0)
    return unreadable;
  return {QString::fromUtf8(plain), true};
}

}  // namespace platform
