/*
 * Puts FtpClient behind the protocol-neutral RemoteFolder interface. Each interface method hands
 * its engine call to run, or to runWithData when a data connection is involved. run turns the
 * engine's cancel and busy exceptions into the interface's own. runWithData can also switch to
 * passive mode and try once more when an active connection is refused. wireClient forwards the
 * client's signals, dropping those for steps of FTP's own. Transfers first set the image type and
 * raise m_transferring for their whole call, which cancel() reads to decide whether stopping is
 * allowed. LIST results become RemoteEntry values through entriesOf, kindOf and listedTime.
 */
#include "ftp/engine/FtpRemoteFolder.h"

#include <QDate>
#include <QScopedValueRollback>
#include <optional>

#include "ftp/engine/RemoteStepDeclined.h"

namespace pelftp::engine {

namespace {

// Only Type and Features fall through to nullopt, so success and failure signals for those two
// steps never reach the window.
std::optional<RemoteOperation> neutralKind(FtpOperation kind) {
  switch (kind) {
    case FtpOperation::Connect:
      return RemoteOperation::Connect;
    case FtpOperation::Disconnect:
      return RemoteOperation::Disconnect;
    case FtpOperation::CurrentDir:
      return RemoteOperation::CurrentDir;
    case FtpOperation::ChangeDir:
      return RemoteOperation::ChangeDir;
    case FtpOperation::List:
      return RemoteOperation::List;
    case FtpOperation::MakeDir:
      return RemoteOperation::MakeDir;
    case FtpOperation::RemoveDir:
      return RemoteOperation::RemoveDir;
    case FtpOperation::Delete:
      return RemoteOperation::Delete;
    case FtpOperation::Rename:
      return RemoteOperation::Rename;
    case FtpOperation::Download:
      return RemoteOperation::Download;
    case FtpOperation::Upload:
      return RemoteOperation::Upload;
    case FtpOperation::Size:
      return RemoteOperation::Size;
    case FtpOperation::ModifiedTime:
      return RemoteOperation::ModifiedTime;
    case FtpOperation::SetTime:
      return RemoteOperation::SetTime;
    case FtpOperation::Type:
    case FtpOperation::Features:
      break;
  }
  return std::nullopt;  // a step of FTP's own that the window never hears of
}

// "Jan 1 12:00" (within the last half year: this year, or the last one when that would lie
// in the future) or "Jan 1 2024", as a LIST line gives it; invalid when it is neither.
QDateTime listedTime(const QString& date) {
  static const QStringList months{"jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"};
  const QStringList parts = date.split(u' ');
  if (parts.size() != 3) return {};
  // indexOf gives -1 for an unknown month name, so month becomes 0 and the check below rejects it.
  const int month = int(months.indexOf(parts[0].toLower())) + 1;
  const int day = parts[1].toInt();
  if (month < 1) return {};
  // Without a colon the third part is a year: "Mar 5 2023" gives 5 March 2023 at midnight, or an
  // invalid time for an impossible date.
  if (!parts[2].contains(u':')) {
    const QDate whole(parts[2].toInt(), month, day);
    return whole.isValid() ? QDateTime(whole, QTime(0, 0)) : QDateTime();
  }
  // The format follows the colon count: "12:00" is read as H:mm and "12:00:30" as H:mm:ss.
  const QTime time = QTime::fromString(parts[2], parts[2].count(u':') == 2 ? "H:mm:ss" : "H:mm");
  const QDateTime now = QDateTime::currentDateTime();
  QDateTime when(QDate(now.date().year(), month, day), time);
  // A date more than a day ahead of now is moved back a year. If today is 3 January, "Dec 30
  // 10:00" first lands on this year's 30 December, ahead of now, and becomes last year's. A date
  // at most a day ahead stays in this year.
  if (when.isValid() && when > now.addDays(1)) when = QDateTime(QDate(now.date().year() - 1, month, day), time);
  return when.isValid() ? when : QDateTime();
}

// Only the first character counts: anything other than 'd' or 'l' (including "total" noise or
// device types) is treated as a file.
RemoteKind kindOf(const QString& attributes) {
  if (attributes.startsWith(u'd')) return RemoteKind::Folder;
  if (attributes.startsWith(u'l')) return RemoteKind::Link;
  return RemoteKind::File;
}

}  // namespace

// The client is a QObject child of this folder and is destroyed with it. Its signals are wired
// before any call can run.
FtpRemoteFolder::FtpRemoteFolder(QObject* parent) : RemoteFolder(parent), m_client(new FtpClient(this)) {
  wireClient();
}

void FtpRemoteFolder::wireClient() {
  connect(m_client, &FtpClient::status, this, &RemoteFolder::status);
  connect(m_client, &FtpClient::connectedToServer, this, &RemoteFolder::connectedToServer);
  connect(m_client, &FtpClient::disconnected, this, &RemoteFolder::disconnected);
  connect(m_client, &FtpClient::success, this, [this](FtpOperation kind) {
    if (const auto neutral = neutralKind(kind)) emit succeeded(*neutral);
  });
  connect(m_client, &FtpClient::failure, this, [this](FtpOperation kind) {
    if (const auto neutral = neutralKind(kind)) emit failed(*neutral);
  });
  // A connection that fails is the failure of the connect step; a host that cannot be found
  // has a status line of its own, and the connect then ends with its error.
  connect(m_client, &FtpClient::connectionFailed, this, [this] { emit failed(RemoteOperation::Connect); });
  connect(m_client, &FtpClient::invalidHost, this, [this] { emit status(QStringLiteral("Invalid Host")); });
  connect(m_client, &FtpClient::packetSent, this, &RemoteFolder::progress);
  connect(m_client, &FtpClient::packetReceived, this, &RemoteFolder::progress);
}

// Exceptions other than FtpCancelled and FtpBusy, such as FtpActiveModeRefused or ordinary engine
// errors, pass through unchanged.
template <class Step>
auto FtpRemoteFolder::run(Step&& step) -> decltype(step()) {
  try {
    return step();
  } catch (const FtpCancelled&) {
    throw RemoteCancelled();
  } catch (const FtpBusy&) {
    throw RemoteBusy();
  }
}

template <class Step>
auto FtpRemoteFolder::runWithData(Step&& step) -> decltype(step()) {
  // The passive retry runs inside run, so a cancel or busy thrown by the second attempt is
  // translated too.
  return run([&] {
    try {
      return step();
    } catch (const FtpActiveModeRefused& refusal) {
      // The offer is made only in active mode, while still connected, and when an offer function
      // was set. Otherwise the refusal becomes RemoteStepDeclined.
      const bool offered = !m_client->passive() && connected() && m_offerPassive;
      if (!offered || !m_offerPassive(refusal.message())) throw RemoteStepDeclined(refusal.message());
      // Passive mode stays on for every later step of this client, not just the retried one.
      m_client->setPassive(true);
      return step();
    }
  });
}

bool FtpRemoteFolder::connected() const { return m_client->connected(); }

bool FtpRemoteFolder::busy() const { return m_client->busy(); }

void FtpRemoteFolder::connectToServer() {
  run([&] { m_client->connectToServer(); });
}

void FtpRemoteFolder::disconnectFromServer() {
  run([&] { m_client->disconnectFromServer(); });
}

void FtpRemoteFolder::cancel() {
  // Until a transfer's data connection runs, its wait is for a command's reply: stopping
  // that would leave the server's state unknown and end the session, so Cancel waits.
  if (m_transferring && m_client->phase() != FtpClient::Phase::Transferring) return;
  // Outside download and upload calls m_transferring is false, so any other step is cancelled at
  // once.
  m_client->cancel();
}

QString FtpRemoteFolder::currentDir() {
  return run([&] { return m_client->currentDir(); });
}

void FtpRemoteFolder::changeDir(const QString& path) {
  run([&] { m_client->changeDir(path); });
}

RemoteListing FtpRemoteFolder::list() {
  return entriesOf(runWithData([&] { return m_client->list(); }));
}

void FtpRemoteFolder::makeDirectory(const QString& name) {
  run([&] { m_client->makeDirectory(name); });
}

void FtpRemoteFolder::removeDirectory(const QString& name) {
  run([&] { m_client->removeDirectory(name); });
}

void FtpRemoteFolder::deleteFile(const QString& name) {
  run([&] { m_client->deleteFile(name); });
}

void FtpRemoteFolder::rename(const QString& oldName, const QString& newName) {
  run([&] { m_client->rename(oldName, newName); });
}

void FtpRemoteFolder::download(const QString& remoteName, const QString& localPath, qint64 expectedSize) {
  // QScopedValueRollback sets m_transferring back to false when the call returns or throws. It
  // also covers the TYPE step, during which cancel() waits.
  const QScopedValueRollback transferring(m_transferring, true);
  // TYPE is a plain command with no data connection, so it goes through run rather than
  // runWithData.
  run([&] { m_client->setImageType(); });
  runWithData([&] { m_client->download(remoteName, localPath, expectedSize); });
}

void FtpRemoteFolder::upload(const QString& localPath, const QString& remoteName, bool viaTemporaryName) {
  const QScopedValueRollback transferring(m_transferring, true);
  run([&] { m_client->setImageType(); });
  runWithData([&] {
    if (viaTemporaryName)
      m_client->uploadViaTemporaryName(localPath, remoteName);
    else
      m_client->upload(localPath, remoteName);
  });
}

RemoteListing FtpRemoteFolder::listExact() {
  // MLSD's facts carry exact UTC times; a server without it gives what LIST gives, dot
  // files included: a tree compared without them would send them every time.
  const bool machine = run([&] { return !m_client->feature(QStringLiteral("MLST")).isEmpty(); });
  if (!machine) {
    RemoteListing entries = entriesOf(runWithData([&] { return m_client->listWithHidden(); }));
    // LIST with hidden files also names the folder itself and its parent. They are removed so the
    // result matches MLSD's, whose parser skips cdir and pdir.
    entries.removeIf([](const RemoteEntry& entry) { return entry.name == u"." || entry.name == u".."; });
    return entries;
  }
  // MLSD lines are parsed by parseMachineListing straight into RemoteEntry values, with exact UTC
  // times where "modify" is present.
  return parseMachineListing(runWithData([&] { return m_client->machineListing(); }));
}

bool FtpRemoteFolder::canResume() {
  return run([&] { return m_client->canResume(); });
}

void FtpRemoteFolder::downloadPart(const QString& remoteName, const QString& partPath, qint64 offset) {
  const QScopedValueRollback transferring(m_transferring, true);
  run([&] { m_client->setImageType(); });
  runWithData([&] { m_client->downloadPart(remoteName, partPath, offset); });
}

void FtpRemoteFolder::uploadPart(const QString& localPath, const QString& remotePartName, qint64 offset) {
  const QScopedValueRollback transferring(m_transferring, true);
  run([&] { m_client->setImageType(); });
  runWithData([&] { m_client->uploadPart(localPath, remotePartName, offset); });
}

qint64 FtpRemoteFolder::remoteSize(const QString& name) {
  return run([&] { return m_client->fileSize(name); });
}

bool FtpRemoteFolder::setModifiedTime(const QString& name, const QDateTime& utc) {
  return run([&] { return m_client->setModifiedTime(name, utc); });
}

QDateTime FtpRemoteFolder::remoteModified(const QString& name) {
  return run([&] { return m_client->modifiedTime(name); });
}

// value(i) gives an empty string when a parallel list is shorter than names. An empty size fails
// toLongLong and becomes -1, and an empty date gives an invalid time.
RemoteListing FtpRemoteFolder::entriesOf(const FtpListing& listing) {
  RemoteListing entries;
  entries.reserve(listing.names.size());
  for (qsizetype i = 0; i < listing.names.size(); ++i) {
    RemoteEntry entry;
    entry.name = listing.names.at(i);
    entry.attributes = listing.attributes.value(i);
    entry.kind = kindOf(entry.attributes);
    bool sized = false;
    // A listed "4096" gives 4096. A non-numeric size field gives -1, the same value folders get
    // from MLSD.
    const qint64 size = listing.sizes.value(i).toLongLong(&sized);
    entry.size = sized ? size : -1;
    entry.modified = listedTime(listing.dates.value(i));
    entries.append(entry);
  }
  return entries;
}

}  // namespace pelftp::engine
