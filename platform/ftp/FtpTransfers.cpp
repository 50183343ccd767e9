// The engine's commands that change the server's files and move file contents: MKD, RMD,
// DELE, RNFR/RNTO, TYPE I, RETR and STOR.
#include <QFile>
#include <QSaveFile>

#include "platform/ftp/FtpClient.h"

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
}

void FtpClient::download(const QString& remoteName, QIODevice& target) {
  Operation operation(*this, FtpOperation::Download);
  DataExchange exchange;
  exchange.commandText = QStringLiteral("RETR ") + remoteName;
  exchange.kind = FtpOperation::Download;
  exchange.sink = &target;
  // The size comes from the server's own words ("... (1234 bytes)"); when they carry none,
  // from "SIZE", which profiles using passive mode or TLS (newer servers) ask first.
  const qint64 announced = usesModernOptions() ? remoteSize(remoteName) : 0;
  exchange.onPreliminary = [announced](const FtpReply& reply) {
    const qint64 inReply = byteCountInReply(reply.lines.join(QLatin1Char('\n')));
    return inReply > 0 ? inReply : announced;
  };
  runDataExchange(exchange);
  emit success(FtpOperation::Download);
}

void FtpClient::download(const QString& remoteName, const QString& localPath) {
  // The bytes go to a temporary file beside the target, which replaces the target only when
  // the whole file has arrived: a failed or cancelled download leaves an existing file as it
  // was and no partial file behind.
  QSaveFile file(localPath);
  if (!file.open(QIODevice::WriteOnly)) throw AppError::cannotCreate(localPath);
  download(remoteName, static_cast<QIODevice&>(file));
  if (!file.commit()) throw AppError::cannotWrite(localPath);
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
  QFile file(localPath);
  if (!file.open(QIODevice::ReadOnly)) throw AppError::cannotOpen(localPath);
  upload(file, file.size(), remoteName);
}
