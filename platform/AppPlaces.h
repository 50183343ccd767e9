#pragma once
// Where a program keeps its settings and finds its read-only data files (lists, help).
//
// A program that runs from a folder of its own (a build folder, an unpacked copy) keeps
// everything beside itself while it may write there. An installed program (in a "bin"
// folder beside "share/orvane", or in any folder it may not write) keeps its settings in
// the user's config folder, $XDG_CONFIG_HOME/orvane/, and reads its data from the installed
// data folder; a copy of a data file in the settings folder or in $XDG_DATA_HOME/orvane/
// takes precedence, so a user can edit the tag list without touching /usr.
#include <QString>
#include <QStringList>

namespace platform {

struct AppPlaces {
  QString programFolder;    // ends in a separator
  QString settingsFolder;   // ends in a separator
  QStringList dataFolders;  // searched in this order, each ending in a separator
  // False when neither the program folder nor the config folder can be written.
  bool settingsWritable = true;

  // The first copy of `name` found in the data folders, else the one the settings folder
  // would hold (so a missing file is reported with a path the user can act on).
  QString dataFile(const QString& name) const;
  // The settings file `name` (orvane.ini, ftpcon.ini, pelftp.ini).
  QString settingsFile(const QString& name) const { return settingsFolder + name; }
  // The message shown once at start when settings cannot be kept anywhere.
  QString unwritableMessage() const;
};

// Everything in one folder: a program folder the user gave (tests, a portable copy).
AppPlaces placesInFolder(const QString& folder);
// Works out the places for a program whose file lives in `programFolder`.
AppPlaces resolveAppPlaces(const QString& programFolder);
// True when a file can be created in `folder` (it exists and takes a new file).
bool folderIsWritable(const QString& folder);
// The user's state folder of the programs, $XDG_STATE_HOME/orvane/ (~/.local/state/orvane/
// when the variable is unset), ending in a separator: what a run leaves for the next one
// (recovery copies, recent files) and that is neither a setting nor a document.
QString userStateFolder();

}  // namespace platform
