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
  static bool isProtected(const QString& stored) { return stored.startsWith(QLatin1String(Marker)); }

 private:
  // The key, or empty when there is none (and `create` is false) or it cannot be read.
  QByteArray loadKey(bool create) const;

  QString m_keyFile;
};
