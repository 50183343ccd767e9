// The per-profile record of what was uploaded: one line per remote path, so a server that
// lists no exact times can still be compared exactly with what was sent.
#include <fcntl.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "ftp/engine/SiteTransfers.h"
#include "platform/AppError.h"
#include "platform/NameBytes.h"

namespace pelftp::engine {

using namespace ::platform;

namespace {
const QByteArray kHeader = "pelftp upload record 1";
}  // namespace

UploadRecord::UploadRecord(QString file) : m_file(std::move(file)) {}

QString profileStateFile(const QString& settingsFolder, const QString& profileName, const QString& extension) {
  // Percent-encoded so that no profile name can leave the folder or clash with another.
  const QByteArray safe = profileName.toUtf8().toPercentEncoding(QByteArray(), QByteArray(" "));
  QString folder = settingsFolder;
  if (!folder.isEmpty() && !folder.endsWith(u'/')) folder += u'/';
  return folder + QStringLiteral("publish/") + QString::fromLatin1(safe) + u'.' + extension;
}

QString UploadRecord::fileFor(const QString& settingsFolder, const QString& profileName) {
  return profileStateFile(settingsFolder, profileName, QStringLiteral("record"));
}

// Lines: size, the local time in seconds since the epoch, the SHA-256 in hex, and the
// remote path percent-encoded (any byte of a name survives).
void UploadRecord::load() {
  m_entries.clear();
  QFile file(m_file);
  if (!file.open(QIODevice::ReadOnly)) return;
  if (file.readLine().trimmed() != kHeader) return;  // not ours, or from a newer program: start afresh
  while (!file.atEnd()) {
    const QList<QByteArray> fields = file.readLine().trimmed().split(' ');
    if (fields.size() != 4) continue;
    Entry entry;
    entry.size = fields[0].toLongLong();
    entry.modified = QDateTime::fromSecsSinceEpoch(fields[1].toLongLong(), Qt::UTC);
    entry.sha256 = QByteArray::fromHex(fields[2]);
    m_entries.insert(nameFromBytes(QByteArray::fromPercentEncoding(fields[3])), entry);
  }
}

void UploadRecord::save() const {
  if (m_file.isEmpty()) return;
  QDir().mkpath(QFileInfo(m_file).absolutePath());
  QSaveFile file(m_file);
  if (!file.open(QIODevice::WriteOnly)) throw AppError::cannotCreate(m_file);
  QByteArray text = kHeader + '\n';
  for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it)
    text += QByteArray::number(it->size) + ' ' + QByteArray::number(it->modified.toSecsSinceEpoch()) + ' ' +
            it->sha256.toHex() + ' ' + nameToBytes(it.key()).toPercentEncoding("/") + '\n';
  if (file.write(text) != text.size() || !file.commit()) throw AppError::cannotWrite(m_file);
}

std::optional<UploadRecord::Entry> UploadRecord::find(const QString& remotePath) const {
  const auto it = m_entries.constFind(remotePath);
  if (it == m_entries.cend()) return std::nullopt;
  return *it;
}

void UploadRecord::remember(const QString& remotePath, const Entry& entry) { m_entries.insert(remotePath, entry); }

void UploadRecord::forget(const QString& remotePath) { m_entries.remove(remotePath); }

QByteArray UploadRecord::sha256Of(const QString& localPath) {
  const int fd = ::open(nameToBytes(localPath).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return {};
  QCryptographicHash hash(QCryptographicHash::Sha256);
  QByteArray buffer(1 << 16, Qt::Uninitialized);
  bool ok = true;
  for (;;) {
    const ssize_t got = ::read(fd, buffer.data(), size_t(buffer.size()));
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    hash.addData(QByteArrayView(buffer.constData(), got));
  }
  ::close(fd);
  return ok ? hash.result() : QByteArray();
}

}  // namespace pelftp::engine
