#include "platform/DocumentFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryFile>

#include "platform/AppError.h"

namespace platform {

namespace {

bool folderAcceptsNewFiles(const QString& path) {
  const QString folder = QFileInfo(path).absolutePath();
  return ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
}

bool writeAll(QFileDevice& file, const char* data, qint64 length) {
  return (length == 0 || file.write(data, length) == length) && file.flush();
}

bool syncToDisk(const QFileDevice& file) { return ::fsync(file.handle()) == 0; }

// The old file's owner and group go to the new one; only root may give a file away, so
// without that right at least the group is kept (allowed when we are in it).
void takeOverOwnership(const QFileDevice& file, const struct stat& old) {
  if (::fchown(file.handle(), old.st_uid, old.st_gid) != 0) (void)::fchown(file.handle(), uid_t(-1), old.st_gid);
}

void writeReplacing(const QString& path, const char* data, qint64 length, const struct stat* old) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) throw AppError::cannotCreate(path);
  if (old) {
    file.setPermissions(QFileInfo(path).permissions());
    takeOverOwnership(file, *old);
  }
  // QSaveFile does not notice a failure of the buffered flush inside commit() and would
  // move a short file over the document: flush first and check.
  if (!writeAll(file, data, length)) {
    file.cancelWriting();
    throw AppError::cannotCreate(path);
  }
  if (!file.commit()) throw AppError::cannotCreate(path);
}

// A copy of `bytes` in the backup folder, on disk before the original is touched.
QString keepBackup(const QString& path, const QByteArray& bytes) {
  const QString folder = documentBackupFolder();
  if (!QDir().mkpath(folder)) return QString();
  QTemporaryFile backup(folder + QLatin1Char('/') + QFileInfo(path).fileName() + QStringLiteral(".XXXXXX"));
  backup.setAutoRemove(false);
  if (!backup.open()) return QString();
  if (!writeAll(backup, bytes.constData(), bytes.size()) || !syncToDisk(backup)) {
    backup.remove();
    return QString();
  }
  return backup.fileName();
}

bool overwrite(QFile& file, const char* data, qint64 length) {
  return file.seek(0) && writeAll(file, data, length) && file.resize(length) && syncToDisk(file);
}

void writeInPlace(const QString& path, const char* data, qint64 length) {
  QFile file(path);
  if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) throw AppError::cannotCreate(path);
  const QByteArray old = file.readAll();
  if (file.error() != QFileDevice::NoError) throw AppError::cannotCreate(path);
  const QString backup = keepBackup(path, old);
  if (backup.isEmpty()) throw AppError::cannotCreate(path);
  if (overwrite(file, data, length)) {
    QFile::remove(backup);
    return;
  }
  file.unsetError();
  if (overwrite(file, old.constData(), old.size())) {
    QFile::remove(backup);
    throw AppError::cannotCreate(path);
  }
  throw AppError(QStringLiteral("Cannot create file %1 (its old contents are kept in %2)").arg(path, backup));
}

}  // namespace

QString documentBackupFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/orvane/backup");
}

void writeDocumentFile(const QString& path, const char* data, qint64 length) {
  struct stat old {};
  const bool exists = ::stat(QFile::encodeName(path).constData(), &old) == 0 && S_ISREG(old.st_mode);
  if (exists && (old.st_nlink > 1 || !folderAcceptsNewFiles(path))) {
    writeInPlace(path, data, length);
    return;
  }
  writeReplacing(path, data, length, exists ? &old : nullptr);
}

}  // namespace platform
