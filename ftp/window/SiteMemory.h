#pragma once
// Which profile and server folder go with a local folder: remembered in "pelftp.ini" when a
// folder is synchronised, so the next Synchronize of that folder (from the window, from
// `pelftp --synchronize FOLDER` or the editor's "Publish site…") starts where the last
// ended. A folder never synchronised falls back on the profile whose local folder holds it.
#include <QString>
#include <optional>

namespace pelftp {

struct SiteChoice {
  QString profile;       // a section name of "ftpcon.ini"
  QString remoteFolder;  // absolute, the server's bytes (NameBytes form); "" when not known
};

class SiteMemory {
public:
  // `settingsFolder` holds "pelftp.ini" and "ftpcon.ini" (ending in a separator).
  explicit SiteMemory(QString settingsFolder);

  // What was last used with `localFolder`; none when it was never synchronised.
  std::optional<SiteChoice> remembered(const QString& localFolder) const;
  void remember(const QString& localFolder, const SiteChoice& choice);
  // The remembered choice, else the profile whose "Directory" is the folder or the nearest
  // folder above it (no remote folder then); none when no profile fits.
  std::optional<SiteChoice> choiceFor(const QString& localFolder) const;

private:
  QString lastConnectionFile() const;
  QString profileFile() const;
  // The entry number that holds `localFolder`, -1 when none.
  int entryOf(const QString& localFolder) const;

  QString m_settingsFolder;
};

// A folder path compared and stored alike however it was typed: absolute, no trailing
// separator (except the root), "." and ".." resolved.
QString normalisedFolder(const QString& folder);

}  // namespace pelftp
