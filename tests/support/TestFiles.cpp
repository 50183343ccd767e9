/*
 * File helpers for tests: Qt-based reads and writes by QString path, and POSIX reads, writes,
 * listing and recursive emptying by byte path for names Qt cannot take. It also copies the
 * editor's data files from the source tree and provides a scoped RLIMIT_FSIZE that makes oversized
 * writes fail.
 */
#include "tests/support/TestFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <csignal>

bool writeFileBytes(const QString& path, const QByteArray& data) {
  // Parent folders are made first; if mkpath fails, the open below fails too.
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  // A short write counts as failure.
  return file.write(data) == data.size();
}

QByteArray readFileBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QByteArray();
  return file.readAll();
}

bool copyEditorDataFiles(const QString& folder) {
  // CTest names the source folder; a benchmark started by hand finds the one it was built from.
  const QString source = qEnvironmentVariable("ORVANE_SOURCE_DIR", QStringLiteral(ORVANE_SOURCE_DIR_AT_BUILD));
  const QDir data(source + QStringLiteral("/editor/data"));
  const QStringList names = data.entryList(QDir::Files);
  // An empty or missing data folder counts as failure, not as zero files copied.
  if (names.isEmpty()) return false;
  for (const QString& name : names)
    if (!QFile::copy(data.filePath(name), QDir(folder).filePath(name))) return false;
  return true;
}

FileSizeLimit::FileSizeLimit(long long bytes) {
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  m_oldSoft = old.rlim_cur;
  m_oldHard = old.rlim_max;
  // With SIGXFSZ ignored, a write past the limit returns an error instead of ending the process.
  m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit = old;
  // Only the soft limit changes; keeping the hard limit lets the destructor raise the soft limit
  // back without privilege.
  limit.rlim_cur = rlim_t(bytes);
  setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
  rlimit old{};
  old.rlim_cur = rlim_t(m_oldSoft);
  old.rlim_max = rlim_t(m_oldHard);
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, m_oldHandler);
}

bool writeFileAt(const QByteArray& path, const QByteArray& data) {
  const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  // A single write call, where a partial write counts as failure; the close result is checked as
  // well.
  const bool ok = ::write(fd, data.constData(), size_t(data.size())) == data.size();
  return ::close(fd) == 0 && ok;
}

QByteArray readFileAt(const QByteArray& path) {
  QByteArray bytes;
  const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return bytes;
  char buffer[65536];
  // Reads 64 KiB at a time until end of file; a read error ends the loop with whatever was read so
  // far.
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, n);
  ::close(fd);
  return bytes;
}

QList<QByteArray> namesInFolder(const QByteArray& folder) {
  QList<QByteArray> names;
  DIR* dir = ::opendir(folder.constData());
  if (!dir) return names;
  while (const dirent* entry = ::readdir(dir))
    if (qstrcmp(entry->d_name, ".") != 0 && qstrcmp(entry->d_name, "..") != 0) names << QByteArray(entry->d_name);
  ::closedir(dir);
  // readdir order is unspecified, so names are sorted bytewise to give a stable order.
  std::sort(names.begin(), names.end());
  return names;
}

void emptyFolderAt(const QByteArray& folder) {
  // FTW_DEPTH visits contents before their folder, so each folder is already empty when it is
  // removed. Level 0 is `folder` itself, which is kept. FTW_PHYS removes symlinks rather than
  // following them.
  const auto remove = [](const char* path, const struct stat*, int, FTW* where) {
    if (where->level > 0) ::remove(path);
    return 0;
  };
  ::nftw(folder.constData(), remove, 16, FTW_DEPTH | FTW_PHYS);
}
