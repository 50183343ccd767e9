#pragma once
// Small file helpers for tests.
#include <QByteArray>
#include <QFile>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QtTest>

// Skips the test when the program `tool` is not installed; under CI (CI=true), where the
// install script has run, a missing tool is a failure instead.
#define SKIP_UNLESS_INSTALLED(tool)                                                             \
  do {                                                                                          \
    if (QStandardPaths::findExecutable(QStringLiteral(tool)).isEmpty()) {                       \
      if (qEnvironmentVariable("CI") == QLatin1String("true")) QFAIL(tool " is not installed"); \
      QSKIP(tool " is not installed");                                                          \
    }                                                                                           \
  } while (false)

// Writes `data` to `path`, creating folders on the way; fails the test when it cannot.
bool writeFileBytes(const QString& path, const QByteArray& data);
// The file's bytes, or an empty array when it cannot be read.
QByteArray readFileBytes(const QString& path);

// Files named by their bytes, for names that are not UTF-8 (Qt's file classes cannot take
// them). The folder's names, "." and ".." left out, sorted; "" from reading a missing file.
bool writeFileAt(const QByteArray& path, const QByteArray& data);
QByteArray readFileAt(const QByteArray& path);
QList<QByteArray> namesInFolder(const QByteArray& folder);
// Removes everything inside `folder`, whatever the names (QDir::removeRecursively and
// QTemporaryDir leave names that are not UTF-8 behind).
void emptyFolderAt(const QByteArray& folder);
// A temporary folder that goes with all it holds, odd names included.
class ByteNamedTemporaryDir {
public:
  ~ByteNamedTemporaryDir() { emptyFolderAt(bytes()); }
  QString path() const { return m_dir.path(); }
  QByteArray bytes() const { return QFile::encodeName(m_dir.path()); }

private:
  QTemporaryDir m_dir;
};

// Copies the editor's data files (list files, help) into `folder`, as they sit beside the
// program, so a window made on that folder starts as installed.
bool copyEditorDataFiles(const QString& folder);

// Limits the size of files this process may write (bytes) while it lives; writes past the
// limit fail as on a full disk, also for root. SIGXFSZ is ignored meanwhile.
class FileSizeLimit {
public:
  explicit FileSizeLimit(long long bytes);
  ~FileSizeLimit();

private:
  unsigned long long m_oldSoft = 0;
  unsigned long long m_oldHard = 0;
  void (*m_oldHandler)(int) = nullptr;
};
