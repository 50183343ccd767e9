#pragma once
// `pelftp publish`: makes a server's folder equal to a local one from a terminal, a script
// or a CI job, with a profile of "ftpcon.ini", asking nothing. One line per file on standard
// output and a summary; progress on standard error when that is a terminal; status 0 only
// when everything was sent.
#include <QString>
#include <QStringList>
#include <optional>

class QTextStream;

namespace pelftp {

struct PublishArguments {
  QString profile;
  QString localFolder;   // "": the profile's folder
  QString remoteFolder;  // "": the folder the session starts in
  bool dryRun = false;
  bool deleteOnlyOnServer = false;
  QStringList excludes;         // added to the usual ones
  QString settingsFolder = {};  // "": where the program keeps its settings
};

// The words after "publish"; nullopt (with `error` set) when they make no sense.
std::optional<PublishArguments> parsePublishArguments(const QStringList& words, QString& error);

// The usage line(s) shown for "--help" and after a wrong argument.
QString publishUsage();

// Exit statuses.
enum PublishStatus { PublishDone = 0, PublishFailed = 1, PublishUsage = 2 };

// Runs a publish; needs a Qt application object (no window). `showProgress`: progress lines
// on `err`.
int runPublish(const PublishArguments& arguments, QTextStream& out, QTextStream& err, bool showProgress);

// The whole command, from the program's arguments (argv[1] is "publish"); makes its own
// application object.
int publishMain(int argc, char* argv[]);

}  // namespace pelftp
