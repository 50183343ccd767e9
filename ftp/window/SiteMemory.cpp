/*
 * Maps each local folder to a profile and server folder kept as numbered Folder/Profile/Remote
 * keys in one section of "pelftp.ini". entryOf finds a folder's number by comparing normalised
 * paths; remember reuses that number or takes a new one, and choiceFor falls back on the profiles
 * in "ftpcon.ini".
 */
#include "ftp/window/SiteMemory.h"

#include <QDir>
#include <QFileInfo>

#include "platform/TIniFile.h"

namespace pelftp {

using platform::TIniFile;

namespace {

// Paths may hold any character a section name cannot ("]", "="), so each site is a numbered
// group of keys in one section.
const QString kSection = QStringLiteral("Sites");
QString folderKey(int n) { return QStringLiteral("Folder%1").arg(n); }
QString profileKey(int n) { return QStringLiteral("Profile%1").arg(n); }
QString remoteKey(int n) { return QStringLiteral("Remote%1").arg(n); }

// Whether `folder` is `parent` or lies below it.
bool isWithin(const QString& folder, const QString& parent) {
  if (folder == parent) return true;
  // The added "/" keeps "/a/bc" from counting as inside "/a/b"; a parent already ending in "/",
  // such as the root, is used as it is.
  const QString prefix = parent.endsWith(u'/') ? parent : parent + u'/';
  return folder.startsWith(prefix);
}

}  // namespace

QString normalisedFolder(const QString& folder) {
  if (folder.trimmed().isEmpty()) return QString();
  return QDir::cleanPath(QFileInfo(QDir::fromNativeSeparators(folder.trimmed())).absoluteFilePath());
}

SiteMemory::SiteMemory(QString settingsFolder) : m_settingsFolder(std::move(settingsFolder)) {}

QString SiteMemory::lastConnectionFile() const { return m_settingsFolder + QStringLiteral("pelftp.ini"); }

QString SiteMemory::profileFile() const { return m_settingsFolder + QStringLiteral("ftpcon.ini"); }

int SiteMemory::entryOf(const QString& localFolder) const {
  const QString wanted = normalisedFolder(localFolder);
  const TIniFile ini(lastConnectionFile());
  // The scan stops at the first missing FolderN, so entries are found only while the numbers run
  // without a gap.
  for (int n = 1; ini.ValueExists(kSection, folderKey(n)); ++n)
    if (normalisedFolder(ini.ReadString(kSection, folderKey(n), QString())) == wanted) return n;
  return -1;
}

std::optional<SiteChoice> SiteMemory::remembered(const QString& localFolder) const {
  const int n = entryOf(localFolder);
  if (n < 0) return std::nullopt;
  const TIniFile ini(lastConnectionFile());
  return SiteChoice{ini.ReadString(kSection, profileKey(n), QString()),
                    ini.ReadString(kSection, remoteKey(n), QString())};
}

void SiteMemory::remember(const QString& localFolder, const SiteChoice& choice) {
  // Creates the settings folder first so the INI file can be written even on first use.
  QDir().mkpath(m_settingsFolder);
  TIniFile ini(lastConnectionFile());
  int n = entryOf(localFolder);
  if (n < 0) {
    n = 1;
    while (ini.ValueExists(kSection, folderKey(n))) ++n;
    ini.WriteString(kSection, folderKey(n), normalisedFolder(localFolder));
  }
  ini.WriteString(kSection, profileKey(n), choice.profile);
  ini.WriteString(kSection, remoteKey(n), choice.remoteFolder);
}

std::optional<SiteChoice> SiteMemory::choiceFor(const QString& localFolder) const {
  // A remembered entry with an empty profile does not count and falls through to the profile
  // search.
  if (std::optional<SiteChoice> last = remembered(localFolder); last && !last->profile.isEmpty()) return last;
  const QString folder = normalisedFolder(localFolder);
  const TIniFile profiles(profileFile());
  QString best;
  QString bestDirectory;
  for (const QString& name : profiles.ReadSections()) {
    const QString directory = normalisedFolder(profiles.ReadString(name, QStringLiteral("Directory"), QString()));
    // The nearest folder above wins over one further up.
    if (!directory.isEmpty() && isWithin(folder, directory) && directory.size() > bestDirectory.size()) {
      best = name;
      bestDirectory = directory;
    }
  }
  if (best.isEmpty()) return std::nullopt;
  return SiteChoice{best, QString()};
}

}  // namespace pelftp
