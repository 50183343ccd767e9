#pragma once
// A connection profile as "ftpcon.ini" (or the last connection in "pelftp.ini") keeps it:
// what the Connect dialog shows when a profile is chosen, and what `pelftp publish` connects
// with, read by the same rules.
#include <QString>
#include <QStringList>

#include "ftp/window/ConnectionProfile.h"
#include "platform/PasswordStore.h"

namespace platform {
class TIniFile;
}  // namespace platform

namespace pelftp {

// The values of the "Encryption" key, in the order of the choice box.
const QStringList& encryptionKeys();
// The values of the "Protocol" key, in the order of the protocol box.
const QStringList& protocolKeys();

// How a section says it connects: "Protocol", "Encryption" and "Passive" read as the dialog
// reads them (no key: plain active FTP, as before the keys existed; "FTPS" never plain).
struct StoredConnection {
  Protocol protocol = Protocol::Ftp;
  engine::FtpEncryption encryption = engine::FtpEncryption::None;
  bool passive = false;
  bool viaTemporaryName = true;
};
StoredConnection readStoredConnection(const platform::TIniFile& file, const QString& section);

// The whole profile of `section`; its password unprotected with `passwords` (`readable`
// false when a stored password cannot be read).
ConnectionProfile readStoredProfile(const platform::TIniFile& file, const QString& section,
                                    const platform::PasswordStore& passwords, bool* readable = nullptr);

}  // namespace pelftp
