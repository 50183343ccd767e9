#include "ftp/window/StoredProfile.h"

#include "platform/TIniFile.h"

namespace pelftp {

using namespace ::platform;
using engine::FtpEncryption;

const QStringList& encryptionKeys() {
  static const QStringList keys{QStringLiteral("None"), QStringLiteral("IfOffered"), QStringLiteral("Required")};
  return keys;
}

const QStringList& protocolKeys() {
  static const QStringList keys{QStringLiteral("FTP"), QStringLiteral("FTPS"), QStringLiteral("SFTP")};
  return keys;
}

StoredConnection readStoredConnection(const TIniFile& file, const QString& section) {
  StoredConnection stored;
  // A profile saved before the option existed stays active, as it always connected.
  stored.passive = file.ReadString(section, QStringLiteral("Passive"), QString()) == QStringLiteral("1");
  // An unknown or missing value: no encryption, as before the key existed.
  const QString key = file.ReadString(section, QStringLiteral("Encryption"), QString());
  for (qsizetype i = 0; i < encryptionKeys().size(); ++i)
    if (encryptionKeys()[i].compare(key, Qt::CaseInsensitive) == 0) stored.encryption = FtpEncryption(i);
  // No "Protocol" key, or an FTP one: the encryption tells FTP from FTP over TLS.
  const QString protocol = file.ReadString(section, QStringLiteral("Protocol"), QString());
  if (protocol.compare(protocolKeys()[int(Protocol::Sftp)], Qt::CaseInsensitive) == 0) {
    stored.protocol = Protocol::Sftp;
  } else {
    // "FTPS" says TLS even where the encryption key is missing: never plain on a guess.
    if (protocol.compare(protocolKeys()[int(Protocol::FtpOverTls)], Qt::CaseInsensitive) == 0 &&
        stored.encryption == FtpEncryption::None)
      stored.encryption = FtpEncryption::Required;
    stored.protocol = stored.encryption == FtpEncryption::None ? Protocol::Ftp : Protocol::FtpOverTls;
  }
  // On unless the profile says otherwise: a stopped plain upload leaves the server's copy cut short.
  stored.viaTemporaryName = file.ReadBool(section, QStringLiteral("TempUpload"), true);
  return stored;
}

ConnectionProfile readStoredProfile(const TIniFile& file, const QString& section, const PasswordStore& passwords,
                                    bool* readable) {
  ConnectionProfile profile;
  const StoredConnection connection = readStoredConnection(file, section);
  profile.protocol = connection.protocol;
  profile.encryption = connection.encryption;
  profile.passive = connection.passive;
  profile.viaTemporaryName = connection.viaTemporaryName;
  profile.host = file.ReadString(section, QStringLiteral("Host"), QString());
  profile.port = file.ReadString(section, QStringLiteral("Port"), QString()).toInt();
  profile.userId = file.ReadString(section, QStringLiteral("UserID"), QString());
  const PasswordStore::Reading password =
      passwords.read(file.ReadString(section, QStringLiteral("Password"), QString()));
  profile.password = password.password;
  if (readable) *readable = password.readable;
  profile.localFolder = file.ReadString(section, QStringLiteral("Directory"), QString());
  profile.keyFile = file.ReadString(section, QStringLiteral("KeyFile"), QString());
  return profile;
}

}  // namespace pelftp
