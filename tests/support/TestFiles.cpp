#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <sys/resource.h>

bool writeFileBytes(const QString& path, const QByteArray& data) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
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
  m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit = old;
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
