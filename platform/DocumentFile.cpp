#include "platform/DocumentFile.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <optional>

#include "platform/AppError.h"
#include "platform/NameBytes.h"

namespace platform {

namespace {

bool folderAcceptsNewFiles(const QString& path) {
  const QString folder = QFileInfo(path).absolutePath();
  return ::access(nameToBytes(folder).constData(), W_OK | X_OK) == 0;
}

bool writeAll(QFileDevice& file, const char* data, qint64 length) {
  return (length == 0 || file.write(data, length) == length) && file.flush();
}

bool syncToDisk(const QFileDevice& file) { return ::fsync(file.handle()) == 0; }

bool writeFully(int fd, const char* data, qint64 length) {
  while (length > 0) {
    const ssize_t written = ::write(fd, data, size_t(qMin<qint64>(length, 1 << 30)));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data += written;
    length -= written;
  }
  return true;
}

// A new file beside `target` (its bytes), named after it with a random tail, made with the
// permissions a new file gets (0666 less the umask); -1 when the folder refuses.
int createSibling(const QByteArray& target, QByteArray& name) {
  const qsizetype slash = target.lastIndexOf('/');
  const QByteArray folder = slash < 0 ? QByteArray(".") : target.left(slash);
  const QByteArray base = target.mid(slash + 1);
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = folder + "/." + base + "." + QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".tmp";
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// The old file's permissions, owner and group go to the new one; only root may give a file
// away, so without that right at least the group is kept (allowed when we are in it).
void takeOverModeAndOwnership(int fd, const struct stat& old) {
  (void)::fchmod(fd, old.st_mode & 07777);
  if (::fchown(fd, old.st_uid, old.st_gid) != 0) (void)::fchown(fd, uid_t(-1), old.st_gid);
}

// Writes a complete new file beside the document and moves it over the document. Done by
// the name's own bytes, so a name that is not UTF-8 is written under that very name.
void writeReplacing(const QString& path, const char* data, qint64 length, const struct stat* old) {
  const QByteArray target = nameToBytes(path);
  QByteArray temporary;
  const int fd = createSibling(target, temporary);
  if (fd < 0) throw AppError::cannotCreate(path);
  if (old) takeOverModeAndOwnership(fd, *old);
  const bool written = writeFully(fd, data, length) && ::fsync(fd) == 0;
  const bool closed = ::close(fd) == 0;
  if (!written || !closed || ::rename(temporary.constData(), target.constData()) != 0) {
    ::unlink(temporary.constData());
    throw AppError::cannotCreate(path);
  }
}

const QByteArray kJournalHeader = "orvane save in place\n";
const QString kJournalSuffix = QStringLiteral(".backup");

bool syncFolder(const QString& folder) {
  const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  return synced;
}

// The old bytes of a file written in place, kept in the backup folder until the write is
// complete: a journal. It is locked (flock) for as long as the save runs, so a backup that
// nobody holds belongs to a save that did not finish. The name ends in ".backup" only once
// the copy is complete and on disk, before the document is touched.
class SaveJournal {
public:
  ~SaveJournal() {
    if (m_fd >= 0) ::close(m_fd);  // also lets go of the lock
  }
  bool keep(const QString& path, const QByteArray& old) {
    const QString folder = documentBackupFolder();
    if (!QDir().mkpath(folder)) return false;
    QByteArray pattern = QFile::encodeName(folder) + "/XXXXXX.part";
    m_fd = ::mkostemps(pattern.data(), 5, O_CLOEXEC);  // 5: the ".part" after the X's
    if (m_fd < 0) return false;
    const QByteArray part = pattern;
    ::flock(m_fd, LOCK_EX);
    const QByteArray header = kJournalHeader + nameToBytes(path).toPercentEncoding() + '\n';
    QByteArray complete = part;
    complete.chop(5);
    complete += QFile::encodeName(kJournalSuffix);
    if (!writeFully(m_fd, header.constData(), header.size()) || !writeFully(m_fd, old.constData(), old.size()) ||
        ::fsync(m_fd) != 0 || ::rename(part.constData(), complete.constData()) != 0 || !syncFolder(folder)) {
      ::unlink(part.constData());
      return false;
    }
    m_name = QFile::decodeName(complete);
    return true;
  }
  // The save finished (or was undone): the old bytes are no longer needed.
  void finish() const { QFile::remove(m_name); }
  QString fileName() const { return m_name; }

private:
  int m_fd = -1;
  QString m_name;
};

bool overwrite(QFile& file, const char* data, qint64 length) {
  return file.seek(0) && writeAll(file, data, length) && file.resize(length) && syncToDisk(file);
}

void writeInPlace(const QString& path, const char* data, qint64 length) {
  QFile file;
  const int fd = ::open(nameToBytes(path).constData(), O_RDWR | O_CLOEXEC);
  if (fd < 0) throw AppError::cannotCreate(path);
  if (!file.open(fd, QIODevice::ReadWrite | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    throw AppError::cannotCreate(path);
  }
  const QByteArray old = file.readAll();
  if (file.error() != QFileDevice::NoError) throw AppError::cannotCreate(path);
  SaveJournal journal;
  if (!journal.keep(path, old)) throw AppError::cannotCreate(path);
  if (overwrite(file, data, length)) {
    journal.finish();
    return;
  }
  file.unsetError();
  if (overwrite(file, old.constData(), old.size())) {
    journal.finish();
    throw AppError::cannotCreate(path);
  }
  throw AppError(QStringLiteral("Cannot create file %1 (its old contents are kept in %2)")
                     .arg(visibleName(path), journal.fileName()));
}

// The journal's header: the document's path, or nothing when the file is no journal.
std::optional<QString> readJournalHeader(QFile& file) {
  if (file.read(kJournalHeader.size()) != kJournalHeader) return std::nullopt;
  QByteArray line = file.readLine();
  if (!line.endsWith('\n')) return std::nullopt;
  line.chop(1);
  return nameFromBytes(QByteArray::fromPercentEncoding(line));
}

}  // namespace

QString documentBackupFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/orvane/backup");
}

void writeDocumentFile(const QString& path, const char* data, qint64 length) {
  struct stat old {};
  const bool exists = ::stat(nameToBytes(path).constData(), &old) == 0 && S_ISREG(old.st_mode);
  if (exists && (old.st_nlink > 1 || !folderAcceptsNewFiles(path))) {
    writeInPlace(path, data, length);
    return;
  }
  writeReplacing(path, data, length, exists ? &old : nullptr);
}

QList<InterruptedSave> interruptedSaves() {
  QList<InterruptedSave> found;
  const QDir folder(documentBackupFolder());
  // A journal cut off while it was written: its save never touched the document.
  for (const QString& name : folder.entryList({QStringLiteral("*.part")}, QDir::Files)) {
    QFile file(folder.filePath(name));
    if (file.open(QIODevice::ReadOnly) && ::flock(file.handle(), LOCK_EX | LOCK_NB) == 0) file.remove();
  }
  for (const QString& name : folder.entryList({QStringLiteral("*") + kJournalSuffix}, QDir::Files, QDir::Time)) {
    QFile file(folder.filePath(name));
    if (!file.open(QIODevice::ReadOnly)) continue;
    // A save still running holds its journal.
    if (::flock(file.handle(), LOCK_EX | LOCK_NB) != 0) continue;
    if (const auto path = readJournalHeader(file)) found.append({*path, file.fileName()});
  }
  return found;
}

QByteArray interruptedSaveOldBytes(const InterruptedSave& save) {
  QFile file(save.backupFile);
  if (!file.open(QIODevice::ReadOnly) || !readJournalHeader(file)) throw AppError::cannotOpen(save.backupFile);
  QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) throw AppError::cannotOpen(save.backupFile);
  return bytes;
}

void restoreInterruptedSave(const InterruptedSave& save) {
  const QByteArray old = interruptedSaveOldBytes(save);
  writeDocumentFile(save.path, old.constData(), old.size());
  discardInterruptedSave(save);
}

void discardInterruptedSave(const InterruptedSave& save) { QFile::remove(save.backupFile); }

}  // namespace platform
