// The engine's commands that change the server's files and move file contents: MKD, RMD,
// DELE, RNFR/RNTO, TYPE I, RETR and STOR.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "ftp/engine/FtpClient.h"
#include "ftp/engine/UploadNames.h"
#include "platform/NameBytes.h"
#include "platform/PathParts.h"

namespace pelftp::engine {

using namespace ::platform;

void FtpClient::makeDirectory(const QString& name) {
  Operation operation(*this, FtpOperation::MakeDir);
  commandExpecting2xx(QStringLiteral("MKD ") + name, FtpOperation::MakeDir);
  emit success(FtpOperation::MakeDir);
}

void FtpClient::removeDirectory(const QString& name) {
  Operation operation(*this, FtpOperation::RemoveDir);
  commandExpecting2xx(QStringLiteral("RMD ") + name, FtpOperation::RemoveDir);
  emit success(FtpOperation::RemoveDir);
}

void FtpClient::deleteFile(const QString& name) {
  Operation operation(*this, FtpOperation::Delete);
  commandExpecting2xx(QStringLiteral("DELE ") + name, FtpOperation::Delete);
  emit success(FtpOperation::Delete);
}

void FtpClient::rename(const QString& oldName, const QString& newName) {
  Operation operation(*this, FtpOperation::Rename);
  const FtpReply from = command(QStringLiteral("RNFR ") + oldName, FtpOperation::Rename);
  // Only "350 ready for the new name" lets RNTO follow; any other answer ends the rename.
  if (from.code != 350) fail(FtpOperation::Rename, from);
  commandExpecting2xx(QStringLiteral("RNTO ") + newName, FtpOperation::Rename);
  emit success(FtpOperation::Rename);
}

void FtpClient::setImageType() {
  Operation operation(*this, FtpOperation::Type);
  commandExpecting2xx(QStringLiteral("TYPE I"), FtpOperation::Type);
  m_imageType = true;
}

void FtpClient::receive(const QString& remoteName, QIODevice& target, qint64 listedSize) {
  Operation operation(*this, FtpOperation::Download);
  // The total: the server's words in the reply to RETR ("... (1234 bytes)"), else what SIZE
  // said, else the lines of the closing reply, else the size the listing showed.
  const qint64 sized = remoteSize(remoteName);
  bool serverNamedSize = sized >= 0;
  DataExchange exchange;
  exchange.commandText = QStringLiteral("RETR ") + remoteName;
  exchange.kind = FtpOperation::Download;
  exchange.sink = &target;
  // Progress shows the listing's size until the server names one.
  exchange.total = sized >= 0 ? sized : std::max<qint64>(listedSize, 0);
  exchange.onPreliminary = [&serverNamedSize](const FtpReply& reply) {
    const qint64 count = byteCountInReply(reply.lines.join(QLatin1Char('\n')));
    if (count <= 0) return qint64(-1);
    serverNamedSize = true;
    return count;
  };
  const FtpReply final = runDataExchange(exchange);
  if (!serverNamedSize) {
    const qint64 closing = byteCountInReply(final.lines.join(QLatin1Char('\n')));
    serverNamedSize = closing > 0;
    if (serverNamedSize) exchange.total = closing;
  }
  const bool listed = !serverNamedSize && listedSize >= 0;
  if (listed) exchange.total = listedSize;
  if (!serverNamedSize && !listed) return;  // nothing to compare with
  // A data connection that ended early, or a server that sends more than it said, both look
  // like a normal end: only the count tells.
  const QString whose = listed ? QStringLiteral(" (the size the listing showed)") : QString();
  if (exchange.done < exchange.total)
    fail(FtpOperation::Download, QStringLiteral("Download incomplete: %1 of %2 bytes received%3")
                                     .arg(exchange.done)
                                     .arg(exchange.total)
                                     .arg(whose));
  if (exchange.done > exchange.total)
    fail(FtpOperation::Download, QStringLiteral("Download longer than announced: %1 bytes received, %2 expected%3")
                                     .arg(exchange.done)
                                     .arg(exchange.total)
                                     .arg(whose));
}

void FtpClient::download(const QString& remoteName, QIODevice& target, qint64 listedSize) {
  receive(remoteName, target, listedSize);
  emit success(FtpOperation::Download);
}

namespace {

// Where a download whose name holds bytes that are not UTF-8 is written first: QSaveFile
// cannot take such a path, so the file is saved under this name beside it and then renamed.
QString standInPath(const QString& localPath) {
  return folderPart(localPath) + QStringLiteral(".") + visibleName(fileNamePart(localPath)) +
         QStringLiteral(".pelftp-part");
}

// The file a download is saved into. It hands its pages to the disk while they fill, so the
// flush before the rename waits for the last few megabytes only, not for the whole file.
class EarlyWritebackFile : public QSaveFile {
public:
  using QSaveFile::QSaveFile;

protected:
  qint64 writeData(const char* data, qint64 size) override {
    const qint64 written = QSaveFile::writeData(data, size);
    if (written > 0) {
      m_written += written;
      if (m_written - m_handedOver >= kWritebackStep) {
        // Starts the writing and returns at once; a failure here only leaves it to the flush.
        ::sync_file_range(handle(), m_handedOver, m_written - m_handedOver, SYNC_FILE_RANGE_WRITE);
        m_handedOver = m_written;
      }
    }
    return written;
  }

private:
  static constexpr qint64 kWritebackStep = 8 * 1024 * 1024;
  qint64 m_written = 0;
  qint64 m_handedOver = 0;
};

}  // namespace

void FtpClient::download(const QString& remoteName, const QString& localPath, qint64 listedSize) {
  // The bytes go to a temporary file beside the target, which replaces the target only when
  // the whole file has arrived and is on the disk: a failed or cancelled download, or a full
  // disk, leaves an existing file as it was and no partial file behind. Unbuffered, so a
  // write the disk refuses fails at once with its cause.
  const bool viaStandIn = holdsRawBytes(localPath);
  EarlyWritebackFile file(viaStandIn ? standInPath(localPath) : localPath);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) throw localWriteError(localPath, file);
  try {
    receive(remoteName, file, listedSize);
  } catch (const FtpCancelled&) {
    throw;
  } catch (const FtpError&) {
    if (file.error() != QFileDevice::NoError) throw localWriteError(localPath, file);
    throw;
  }
  if (!file.commit()) throw localWriteError(localPath, file);
  if (viaStandIn) moveIntoPlace(file.fileName(), localPath);
  emit success(FtpOperation::Download);
}

void FtpClient::moveIntoPlace(const QString& standIn, const QString& localPath) {
  const QByteArray from = nameToBytes(standIn);
  if (::rename(from.constData(), nameToBytes(localPath).constData()) == 0) return;
  const int error = errno;
  ::unlink(from.constData());
  throw AppError(AppError::cannotWrite(visibleName(localPath)).message() + QStringLiteral(": ") +
                 QString::fromLocal8Bit(std::strerror(error)));
}

AppError FtpClient::localWriteError(const QString& localPath, const QFileDevice& file) {
  return AppError(AppError::cannotWrite(visibleName(localPath)).message() + QStringLiteral(": ") + file.errorString());
}

void FtpClient::upload(QIODevice& source, qint64 size, const QString& remoteName) {
  Operation operation(*this, FtpOperation::Upload);
  DataExchange exchange;
  exchange.commandText = QStringLiteral("STOR ") + remoteName;
  exchange.kind = FtpOperation::Upload;
  exchange.source = &source;
  exchange.total = size;
  runDataExchange(exchange);
  emit success(FtpOperation::Upload);
}

void FtpClient::upload(const QString& localPath, const QString& remoteName) {
  QFile file;
  openRegularFile(localPath, file);
  upload(file, file.size(), remoteName);
}

QString FtpClient::temporaryUploadName(const QString& remoteName) { return engine::temporaryUploadName(remoteName); }

void FtpClient::uploadViaTemporaryName(const QString& localPath, const QString& remoteName) {
  QFile file;
  openRegularFile(localPath, file);
  uploadViaTemporaryName(file, file.size(), remoteName);
}

void FtpClient::uploadViaTemporaryName(QIODevice& source, qint64 size, const QString& remoteName) {
  // The old version stays whole until the new one is complete: a failed upload only ever
  // touches the temporary file, which is then removed.
  const QString temporary = temporaryUploadName(remoteName);
  try {
    upload(source, size, temporary);
    rename(temporary, remoteName);
  } catch (const FtpError&) {
    discardRemoteFile(temporary);
    throw;
  }
}

void FtpClient::discardRemoteFile(const QString& name) {
  // Clean-up after a failure: its own outcome is not reported (the failure is).
  if (!connected() || busy()) return;
  try {
    Operation operation(*this, FtpOperation::Delete);
    command(QStringLiteral("DELE ") + name, FtpOperation::Delete);
  } catch (const FtpError&) {
  }
}

void FtpClient::openRegularFile(const QString& localPath, QFile& file) {
  // Opened without waiting (a pipe would block until a writer comes), then checked to be a
  // regular file before a byte is read. The name is opened by its own bytes, UTF-8 or not.
  const QString shown = visibleName(localPath);
  const int fd = ::open(nameToBytes(localPath).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0)
    throw AppError(AppError::cannotOpen(shown).message() + QStringLiteral(": ") +
                   QString::fromLocal8Bit(std::strerror(errno)));
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    throw AppError(AppError::cannotOpen(shown).message() + QStringLiteral(": not a regular file"));
  }
  if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    throw AppError::cannotOpen(shown);
  }
}

}  // namespace pelftp::engine
