/*
 * Opens and stats files by the exact bytes that nameToBytes gives, calling the POSIX functions
 * directly. isNamedRegularFile and sameNamedFile both build on statNamed.
 */
#include "platform/NamedFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>

#include "platform/NameBytes.h"

namespace platform {

bool openNamedFileForReading(QFile& file, const QString& name) {
  const int fd = ::open(nameToBytes(name).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // On success the QFile owns the descriptor and closes it. Otherwise it is closed here.
  if (file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) return true;
  ::close(fd);
  return false;
}

bool statNamed(const QString& name, struct stat* info) { return ::stat(nameToBytes(name).constData(), info) == 0; }

bool isNamedRegularFile(const QString& name) {
  struct stat info {};
  return statNamed(name, &info) && S_ISREG(info.st_mode);
}

bool sameNamedFile(const QString& a, const QString& b) {
  if (a.isEmpty() || b.isEmpty()) return false;
  if (a == b) return true;
  struct stat first {
  }, second{};
  // The same device and inode means the same file, however the two names spell it.
  return statNamed(a, &first) && statNamed(b, &second) && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

}  // namespace platform
