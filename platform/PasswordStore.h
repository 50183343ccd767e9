#pragma once
// The stored form of a password in the settings files. protect() encrypts with libsodium's
// secret box under a random key of the user's own, kept in the user's configuration folder
// and readable by that user only, and writes the result as printable text after a marker.
// No password is ever written in clear.
//
// unprotect() reads the three forms a settings file may hold:
// - a value with the marker: decrypted; one that cannot be opened (another user's or
//   machine's key, a damaged value) reads as an empty password;
// - a value without the marker: an old password stored with its characters reversed;
// - an empty value: an empty password.
#include <QByteArray>
#include <QString>

namespace platform {

class PasswordStore {
public:
  // `keyFile` empty: defaultKeyFile().
  explicit PasswordStore(const QString& keyFile = QString());

  static constexpr const char* Marker = "$sbx1$";
  // "<user configuration folder>/pelkoftp/password.key".
  static QString defaultKeyFile();

  QString keyFile() const { return m_keyFile; }
  // The stored form ("" for an empty password). Creates the key on first use; a key that
  // cannot be created raises AppError::cannotCreate.
  QString protect(const QString& password) const;
  QString unprotect(const QString& stored) const;
  // The same, telling whether the value could be read at all: a protected value whose key is
  // missing, unreadable or unsafe is not readable, and must be kept as it is, never replaced
  // by the empty text it shows as.
  struct Reading {
    QString password;
    bool readable = true;
  };
  Reading read(const QString& stored) const;
  // Why the key cannot be used ("" when it can, or when there is none yet): unreadable, or
  // readable or writable by other users (with the commands that make it private).
  QString keyProblem() const;
  static bool isProtected(const QString& stored) { return stored.startsWith(QLatin1String(Marker)); }

private:
  // The key, or empty when there is none (and `create` is false) or it cannot be read.
  QByteArray loadKey(bool create) const;
  // "" when the key file and its folder are private to their owner.
  QString unsafePermissions() const;

  QString m_keyFile;
};

}  // namespace platform
