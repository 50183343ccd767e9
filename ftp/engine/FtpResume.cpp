// What the engine needs beyond RFC 959 to publish a site: the server's features (FEAT),
// sizes and exact times (SIZE, MDTM, MFMT), transfers that start at an offset (REST, APPE)
// and listings with exact times (MLSD).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "ftp/engine/FtpClient.h"
#include "platform/NameBytes.h"

namespace pelftp::engine {

using namespace ::platform;

namespace {
// A reply that says the server does not know or offer the command at all.
bool notOffered(const FtpReply& reply) { return reply.code == 500 || reply.code == 502 || reply.code == 504; }
}  // namespace

QStringList FtpClient::features() {
  if (m_features) return *m_features;
  Operation operation(*this, FtpOperation::Features);
  const FtpReply reply = command(QStringLiteral("FEAT"), FtpOperation::Features);
  QStringList lines;
  // "211-Features:", one feature per line (each starting with a blank), "211 End".
  if (reply.code == 211)
    for (qsizetype i = 1; i + 1 < reply.lines.size(); ++i)
      if (const QString line = reply.lines[i].trimmed(); !line.isEmpty()) lines.append(line);
  m_features = lines;
  return lines;
}

QString FtpClient::feature(const QString& name) {
  for (const QString& line : features()) {
    const QString word = line.section(u' ', 0, 0);
    if (word.compare(name, Qt::CaseInsensitive) == 0) return line;
  }
  return {};
}

bool FtpClient::canResume() {
  if (m_restAccepted) return *m_restAccepted;
  if (feature(QStringLiteral("REST")).section(u' ', 1, 1).compare(QStringLiteral("STREAM"), Qt::CaseInsensitive) == 0) {
    m_restAccepted = true;
    return true;
  }
  // A server that does not list its features may still take a restart: "REST 0" is harmless.
  Operation operation(*this, FtpOperation::Features);
  m_restAccepted = restartAt(0, FtpOperation::Features).code == 350;
  return *m_restAccepted;
}

FtpReply FtpClient::restartAt(qint64 offset, FtpOperation kind) {
  return command(QStringLiteral("REST %1").arg(offset), kind);
}

void FtpClient::ensureImageType(FtpOperation kind) {
  if (m_imageType) return;
  // Some servers refuse SIZE in ASCII mode, since the count would not be the bytes sent.
  commandExpecting2xx(QStringLiteral("TYPE I"), kind);
  m_imageType = true;
}

qint64 FtpClient::fileSize(const QString& name) {
  Operation operation(*this, FtpOperation::Size);
  ensureImageType(FtpOperation::Size);
  const FtpReply reply = command(QStringLiteral("SIZE ") + name, FtpOperation::Size);
  if (notOffered(reply)) return -1;
  if (reply.code != 213) fail(FtpOperation::Size, reply);
  bool ok = false;
  const qint64 size = reply.text().mid(4).trimmed().toLongLong(&ok);
  emit success(FtpOperation::Size);
  return ok && size >= 0 ? size : -1;
}

QDateTime FtpClient::replyTime(const FtpReply& reply) {
  return parseMachineTime(QStringView(reply.text()).mid(4).trimmed());
}

QDateTime FtpClient::modifiedTime(const QString& name) {
  Operation operation(*this, FtpOperation::ModifiedTime);
  const FtpReply reply = command(QStringLiteral("MDTM ") + name, FtpOperation::ModifiedTime);
  if (notOffered(reply)) return {};
  if (reply.code != 213) fail(FtpOperation::ModifiedTime, reply);
  emit success(FtpOperation::ModifiedTime);
  return replyTime(reply);
}

bool FtpClient::setModifiedTime(const QString& name, const QDateTime& utc) {
  const QString stamp = machineTime(utc);
  const bool mfmt = !feature(QStringLiteral("MFMT")).isEmpty();
  const bool mdtm = !mfmt && !feature(QStringLiteral("MDTM")).isEmpty();
  if (!mfmt && !mdtm) return false;
  {
    Operation operation(*this, FtpOperation::SetTime);
    if (mfmt) {
      const FtpReply reply = command(QStringLiteral("MFMT %1 ").arg(stamp) + name, FtpOperation::SetTime);
      if (notOffered(reply)) return false;
      if (reply.kind() != 2) fail(FtpOperation::SetTime, reply);
      emit success(FtpOperation::SetTime);
      return true;
    }
    // The older form with a time in front: a server that does not know it takes the whole as
    // a name, so a refusal says nothing, and a "213" is only believed once read back below.
    if (command(QStringLiteral("MDTM %1 ").arg(stamp) + name, FtpOperation::SetTime).code != 213) return false;
  }
  QDateTime readBack;
  try {
    readBack = modifiedTime(name);
  } catch (const FtpCancelled&) {
    throw;
  } catch (const FtpError&) {
    return false;
  }
  const bool took = readBack.isValid() && readBack.toSecsSinceEpoch() == utc.toSecsSinceEpoch();
  if (took) emit success(FtpOperation::SetTime);
  return took;
}

void FtpClient::downloadFrom(const QString& remoteName, QIODevice& target, qint64 offset) {
  Operation operation(*this, FtpOperation::Download);
  const qint64 size = remoteSize(remoteName);
  if (size >= 0 && offset > size)
    fail(FtpOperation::Download,
         QStringLiteral("Cannot resume: the part already has %1 bytes, the file on the server only %2")
             .arg(offset)
             .arg(size));
  if (offset > 0) {
    const FtpReply restart = restartAt(offset, FtpOperation::Download);
    if (restart.code != 350) fail(FtpOperation::Download, restart);
  }
  DataExchange exchange;
  exchange.commandText = QStringLiteral("RETR ") + remoteName;
  exchange.kind = FtpOperation::Download;
  exchange.sink = &target;
  exchange.base = offset;
  exchange.total = std::max<qint64>(size, 0);
  runDataExchange(exchange);
  // A data connection that ended early looks like a normal end: only the count tells.
  if (size >= 0 && offset + exchange.done != size)
    fail(FtpOperation::Download,
         QStringLiteral("Download incomplete: %1 of %2 bytes received").arg(offset + exchange.done).arg(size));
  emit success(FtpOperation::Download);
}

void FtpClient::uploadFrom(QIODevice& source, qint64 size, const QString& remoteName, qint64 offset) {
  Operation operation(*this, FtpOperation::Upload);
  if (offset < 0 || offset > size || !source.seek(offset))
    fail(FtpOperation::Upload, QStringLiteral("Cannot resume at byte %1 of a file of %2 bytes").arg(offset).arg(size));
  QString store = QStringLiteral("STOR ");
  if (offset > 0 && restartAt(offset, FtpOperation::Upload).code != 350) {
    // Without REST only appending goes on from where the part ends, and only when it ends
    // exactly there.
    const qint64 there = remoteSize(remoteName);
    if (there != offset)
      fail(FtpOperation::Upload,
           QStringLiteral("Cannot resume: the server refused REST and its part has %1 bytes, not %2")
               .arg(there)
               .arg(offset));
    store = QStringLiteral("APPE ");
  }
  DataExchange exchange;
  exchange.commandText = store + remoteName;
  exchange.kind = FtpOperation::Upload;
  exchange.source = &source;
  exchange.base = offset;
  exchange.total = size;
  runDataExchange(exchange);
  // FTP cannot cut a file: a part that was longer than the offset keeps its old tail, and
  // that must never pass for a whole file.
  if (offset > 0) {
    const qint64 there = remoteSize(remoteName);
    if (there >= 0 && there != size)
      fail(FtpOperation::Upload,
           QStringLiteral(
               "The part on the server has %1 bytes after the upload, not %2: it was longer than its resume point")
               .arg(there)
               .arg(size));
  }
  emit success(FtpOperation::Upload);
}

void FtpClient::downloadPart(const QString& remoteName, const QString& partPath, qint64 offset) {
  // The part keeps whatever arrived, whatever happens: it is where the next try goes on.
  // Opened by its own bytes, so a name that is not UTF-8 needs no stand-in.
  const int fd = ::open(nameToBytes(partPath).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0 || ::ftruncate(fd, off_t(offset)) != 0) {
    const int error = errno;
    if (fd >= 0) ::close(fd);
    throw AppError(AppError::cannotWrite(visibleName(partPath)).message() + QStringLiteral(": ") +
                   QString::fromLocal8Bit(std::strerror(error)));
  }
  QFile file;
  if (!file.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle) ||
      !file.seek(offset)) {
    ::close(fd);
    throw localWriteError(partPath, file);
  }
  try {
    downloadFrom(remoteName, file, offset);
  } catch (const FtpCancelled&) {
    throw;
  } catch (const FtpError&) {
    if (file.error() != QFileDevice::NoError) throw localWriteError(partPath, file);
    throw;
  }
  // Complete as far as this call goes: on the disk before anyone renames it.
  if (::fdatasync(file.handle()) != 0) {
    const int error = errno;
    throw AppError(AppError::cannotWrite(visibleName(partPath)).message() + QStringLiteral(": ") +
                   QString::fromLocal8Bit(std::strerror(error)));
  }
}

void FtpClient::uploadPart(const QString& localPath, const QString& remoteName, qint64 offset) {
  QFile file;
  openRegularFile(localPath, file);
  uploadFrom(file, file.size(), remoteName, offset);
}

QByteArray FtpClient::machineListing() {
  Operation operation(*this, FtpOperation::List);
  const QByteArray text = listingText(QStringLiteral("MLSD"));
  emit success(FtpOperation::List);
  return text;
}

}  // namespace pelftp::engine
