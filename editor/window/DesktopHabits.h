#pragma once
#include <QString>

namespace orvane {

// The habits of a Linux desktop program that the editor window gets when it runs as the
// program (tests attach the pieces they look at one by one).
class TForm1;
class CrashRecovery;

// Keys in the menus, title and tab marks, the highlighter check, disk changes, file
// manager drops, recent files and crash recovery. Once the window shows, the unsaved
// documents of a run that crashed are offered back, and only then is `commandLineFile` (if
// any) opened: the documents that were being worked on come first and are never crowded
// out by it.
void attachDesktopHabits(TForm1& form, const QString& commandLineFile = QString());

// The start: the recovery offer, then the command line's file.
void restoreThenOpenCommandLineFile(TForm1& form, CrashRecovery& recovery, const QString& commandLineFile);

}  // namespace orvane
