/*
 * Works out where the program keeps its settings and where it looks for data files.
 * resolveAppPlaces keeps everything in the program's own folder when that folder is writable and
 * is not an installed "bin" folder. Otherwise settings go to a per-user config folder, and data is
 * searched in order: that settings folder, the user data folder, the installed share folder, the
 * system data folders, then the program folder. dataFile returns the first existing copy, falling
 * back to a path in the settings folder.
 */
#include "platform/AppPlaces.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include "platform/PathParts.h"

namespace platform {

namespace {

const QString kAppFolder = QStringLiteral("orvane");

QString configFolder() {
  QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  // With no standard config location, the result is "~/.config/orvane/" under the home folder.
  if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.config");
  return withTrailingSeparator(base + QLatin1Char('/') + kAppFolder);
}

// "<prefix>/bin/" beside "<prefix>/share/orvane/": the layout `cmake --install` makes.
QString installedDataFolder(const QString& programFolder) {
  QDir bin(programFolder);
  // Only a folder named "bin" can be an install; an empty result tells resolveAppPlaces the
  // program is not installed.
  if (bin.dirName() != QStringLiteral("bin")) return QString();
  const QString data =
      QDir::cleanPath(bin.absoluteFilePath(QStringLiteral("../share/")) + QLatin1Char('/') + kAppFolder);
  return QFileInfo(data).isDir() ? withTrailingSeparator(data) : QString();
}

QStringList systemDataFolders() {
  QStringList folders;
  for (const QString& base : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
    folders << withTrailingSeparator(base + QLatin1Char('/') + kAppFolder);
  return folders;
}

void appendOnce(QStringList& list, const QString& folder) {
  if (!folder.isEmpty() && !list.contains(folder)) list << folder;
}

}  // namespace

bool folderIsWritable(const QString& folder) {
  if (!QFileInfo(folder).isDir()) return false;
  // Asking the file system beats reading permission bits: a read-only mount, an ACL or
  // another user's folder all answer here.
  QTemporaryFile probe(withTrailingSeparator(folder) + QStringLiteral(".write-probe-XXXXXX"));
  // Opening creates the probe file, which QTemporaryFile deletes again when it goes out of scope,
  // so no probe is left behind.
  return probe.open();
}

QString userStateFolder() {
  QString state = qEnvironmentVariable("XDG_STATE_HOME");
  if (state.isEmpty()) state = QDir::homePath() + QStringLiteral("/.local/state");
  return withTrailingSeparator(state + QLatin1Char('/') + kAppFolder);
}

QString AppPlaces::dataFile(const QString& name) const {
  for (const QString& folder : dataFolders) {
    const QString candidate = folder + name;
    if (QFileInfo(candidate).isFile()) return candidate;
  }
  // When no folder holds the file, the settings-folder path is returned even though that file may
  // not exist.
  return settingsFolder + name;
}

QString AppPlaces::unwritableMessage() const {
  return QStringLiteral("Settings cannot be saved: neither %1 nor %2 can be written.")
      .arg(QDir::toNativeSeparators(programFolder), QDir::toNativeSeparators(configFolder()));
}

AppPlaces placesInFolder(const QString& folder) {
  AppPlaces places;
  places.programFolder = withTrailingSeparator(folder);
  places.settingsFolder = places.programFolder;
  places.dataFolders = {places.programFolder};
  return places;
}

AppPlaces resolveAppPlaces(const QString& programFolder) {
  const QString installedData = installedDataFolder(programFolder);
  // A writable, uninstalled program folder holds settings and data alike.
  if (installedData.isEmpty() && folderIsWritable(programFolder)) return placesInFolder(programFolder);

  AppPlaces places;
  places.programFolder = withTrailingSeparator(programFolder);
  places.settingsFolder = configFolder();
  // The folder is created before probing; settingsWritable is false if either step fails.
  places.settingsWritable = QDir().mkpath(places.settingsFolder) && folderIsWritable(places.settingsFolder);

  appendOnce(places.dataFolders, places.settingsFolder);
  const QString userData = withTrailingSeparator(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                                                 QLatin1Char('/') + kAppFolder);
  appendOnce(places.dataFolders, userData);
  appendOnce(places.dataFolders, installedData);
  for (const QString& folder : systemDataFolders()) appendOnce(places.dataFolders, folder);
  // The program folder comes last, so user and installed copies take precedence over it.
  appendOnce(places.dataFolders, places.programFolder);
  return places;
}

}  // namespace platform
