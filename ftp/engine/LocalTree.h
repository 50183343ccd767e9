#pragma once
// The local side of a publish: folder entries read with the system's own calls, so a name
// that is not UTF-8 keeps its bytes (platform/NameBytes.h) and a link is followed knowing
// which folder it really is.
#include <QDateTime>
#include <QList>
#include <QString>

namespace pelftp::engine {

struct LocalEntry {
  QString name;  // NameBytes form
  bool folder = false;
  qint64 size = 0;
  QDateTime modified;  // UTC, whole seconds
  // The folder's identity on the disk, so a loop of links is seen.
  quint64 device = 0, inode = 0;
};

// The entries of `folder` (links followed; a dangling link is left out), sorted by their
// bytes. Raises an AppError when the folder cannot be read.
QList<LocalEntry> readLocalFolder(const QString& folder);
// What `path` is (links followed); false when it does not exist.
bool statLocal(const QString& path, LocalEntry& entry);
// Makes a local folder and the ones above it; an AppError when it cannot.
void makeLocalFolder(const QString& path);
// "a/b" + "c" with exactly one "/" between.
QString joinPath(const QString& folder, const QString& name);
// The folder part of a "/"-separated path ("/" for "/x", "" for "x").
QString parentPath(const QString& path);
// The last part of a "/"-separated path.
QString lastPart(const QString& path);

}  // namespace pelftp::engine
