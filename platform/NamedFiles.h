#pragma once
// Opening and probing files by a name that may hold bytes that are not UTF-8 (see
// NameBytes.h). Qt turns such a name into '?' or U+FFFD on its way to the system, so these
// hand the name's own bytes to the system instead.
#include <sys/stat.h>

#include <QIODevice>
#include <QString>

class QFile;

namespace platform {

// Opens `name` for reading into `file`; false (and `file` closed) when the system refuses.
bool openNamedFileForReading(QFile& file, const QString& name);
// The system's facts about `name` (following links); false when it does not exist.
bool statNamed(const QString& name, struct stat* info);
// True when `name` is a regular file (or a link to one).
bool isNamedRegularFile(const QString& name);
// True when both names are the same file: the same text, or the same file on the disk
// (another spelling of the folder, a link). Empty names are never the same.
bool sameNamedFile(const QString& a, const QString& b);

}  // namespace platform
