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

namespace {

bool sodiumReady() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

QString reversed(const QString& text) {
  QString result = text;
  std::reverse(result.begin(), result.end());
  return result;
}

// Writes a new key file that only its owner can read; false when it cannot (or when another
// process created it first, in which case that key is read instead).
bool writeNewKey(const QString& path, const QByteArray& key) {
  const QByteArray native = QFile::encodeName(path);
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

QByteArray PasswordStore::loadKey(bool create) const {
  QFile file(m_keyFile);
  if (file.open(QIODevice::ReadOnly)) {
    const QByteArray key = QByteArray::fromBase64(file.readAll().trimmed());
    return key.size() == crypto_secretbox_KEYBYTES ? key : QByteArray();
  }
  if (!create || QFileInfo::exists(m_keyFile)) return QByteArray();
  const QString folder = QFileInfo(m_keyFile).absolutePath();
  if (!QDir().mkpath(folder)) throw AppError::cannotCreate(m_keyFile);
  ::chmod(QFile::encodeName(folder).constData(), S_IRWXU);
  QByteArray key(crypto_secretbox_KEYBYTES, '\0');
  randombytes_buf(key.data(), size_t(key.size()));
  if (!writeNewKey(m_keyFile, key)) {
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
  if (key.isEmpty()) throw AppError(QStringLiteral("The password key %1 cannot be read").arg(m_keyFile));
  const QByteArray plain = password.toUtf8();
  QByteArray sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(), '\0');
  auto* nonce = reinterpret_cast<unsigned char*>(sealed.data());
  randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(plain.constData()),
                        quint64(plain.size()), nonce, reinterpret_cast<const unsigned char*>(key.constData()));
  return QLatin1String(Marker) + QString::fromLatin1(sealed.toBase64());
}

QString PasswordStore::unprotect(const QString& stored) const {
  if (stored.isEmpty()) return QString();
  if (!isProtected(stored)) return reversed(stored);
  if (!sodiumReady()) return QString();
  const QByteArray key = loadKey(false);
  if (key.isEmpty()) return QString();
  const auto decoded = QByteArray::fromBase64Encoding(stored.mid(int(qstrlen(Marker))).toLatin1(),
                                                      QByteArray::AbortOnBase64DecodingErrors);
  const QByteArray& sealed = decoded.decoded;
  if (!decoded || sealed.size() < int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)) return QString();
  QByteArray plain(sealed.size() - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES, '\0');
  const auto* nonce = reinterpret_cast<const unsigned char*>(sealed.constData());
  if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()), nonce + crypto_secretbox_NONCEBYTES,
                                 quint64(sealed.size() - crypto_secretbox_NONCEBYTES), nonce,
                                 reinterpret_cast<const unsigned char*>(key.constData())) != 0)
    return QString();
  return QString::fromUtf8(plain);
}
