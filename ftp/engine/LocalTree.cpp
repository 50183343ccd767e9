/*
 * Reads local folders and entries with the system's calls, working on each name's own bytes
 * (nameToBytes, nameFromBytes), and makes local folders with their parents. fill() copies the
 * parts of a stat result that a LocalEntry keeps, for both readLocalFolder() and statLocal(). The
 * path helpers only look at "/" characters and never touch the disk.
 */
#include "ftp/engine/LocalTree.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/AppError.h"
#include "platform/NameBytes.h"

namespace pelftp::engine {

using namespace ::platform;

namespace {

// Only the whole seconds of the modification time are kept; a folder's size is set to 0 whatever
// stat reports.
void fill(LocalEntry& entry, const struct stat& info) {
  entry.folder = S_ISDIR(info.st_mode);
  entry.size = entry.folder ? 0 : qint64(info.st_size);
  entry.modified = QDateTime::fromSecsSinceEpoch(qint64(info.st_mtim.tv_sec), Qt::UTC);
  entry.device = quint64(info.st_dev);
  entry.inode = quint64(info.st_ino);
}

}  // namespace

QList<LocalEntry> readLocalFolder(const QString& folder) {
  const QByteArray path = nameToBytes(folder);
  DIR* dir = ::opendir(path.constData());
  if (!dir)
    throw AppError(QStringLiteral("Cannot read the folder %1: %2")
                       .arg(visibleName(folder), QString::fromLocal8Bit(std::strerror(errno))));
  QList<LocalEntry> entries;
  while (const dirent* found = ::readdir(dir)) {
    // Both are skipped, so a folder never lists itself or its parent.
    if (std::strcmp(found->d_name, ".") == 0 || std::strcmp(found->d_name, "..") == 0) continue;
    struct stat info {};
    // Only regular files and folders take part: a dangling link, a pipe or a device has no
    // bytes to send.
    if (::fstatat(::dirfd(dir), found->d_name, &info, 0) != 0) continue;
    // With flags 0 fstatat follows a link, so a link to a folder counts as a folder.
    if (!S_ISDIR(info.st_mode) && !S_ISREG(info.st_mode)) continue;
    LocalEntry entry;
    entry.name = nameFromBytes(found->d_name);
    fill(entry, info);
    entries.append(entry);
  }
  ::closedir(dir);
  // Sorting by the name's bytes rather than by QString order keeps the order the same for names
  // that are not UTF-8.
  std::sort(entries.begin(), entries.end(),
            [](const LocalEntry& a, const LocalEntry& b) { return nameToBytes(a.name) < nameToBytes(b.name); });
  return entries;
}

bool statLocal(const QString& path, LocalEntry& entry) {
  struct stat info {};
  if (::stat(nameToBytes(path).constData(), &info) != 0) return false;
  entry.name = lastPart(path);
  fill(entry, info);
  return true;
}

void makeLocalFolder(const QString& path) {
  const QByteArray bytes = nameToBytes(path);
  struct stat info {};
  // An existing folder ends the recursion, so only missing folders are made, top one first.
  if (::stat(bytes.constData(), &info) == 0 && S_ISDIR(info.st_mode)) return;
  const QString parent = parentPath(path);
  // Stops at "" (a relative name's top) and at "/", whose parent is itself.
  if (!parent.isEmpty() && parent != path) makeLocalFolder(parent);
  // EEXIST is let through, as when the folder appears between the stat and the mkdir.
  if (::mkdir(bytes.constData(), 0777) != 0 && errno != EEXIST) throw AppError::cannotCreate(visibleName(path));
}

QString joinPath(const QString& folder, const QString& name) {
  if (folder.isEmpty()) return name;
  if (name.isEmpty()) return folder;
  // "a/" + "b" gives "a/b", as does "a" + "b".
  return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

QString parentPath(const QString& path) {
  const qsizetype slash = path.lastIndexOf(u'/');
  if (slash < 0) return QString();
  return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

QString lastPart(const QString& path) {
  QString trimmed = path;
  while (trimmed.size() > 1 && trimmed.endsWith(u'/')) trimmed.chop(1);
  // Trailing slashes go first, so "a/b/" gives "b"; "/" stays "/" and gives "".
  return trimmed.mid(trimmed.lastIndexOf(u'/') + 1);
}

}  // namespace pelftp::engine
