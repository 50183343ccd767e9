// The transfer queue: jobs one after another on the session, folders expanded when added,
// parts of stopped transfers recorded so that the next run goes on from them.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QScopedValueRollback>
#include <algorithm>

#include "ftp/engine/LocalTree.h"
#include "ftp/engine/SiteTransfers.h"
#include "ftp/engine/UploadNames.h"
#include "platform/AppError.h"
#include "platform/NameBytes.h"

namespace pelftp::engine {

using namespace ::platform;

namespace {

// Below this a stopped transfer simply starts again.
constexpr qint64 kResumableSize = 1024 * 1024;
// How often a moving part's size is written down, so a killed run loses little.
constexpr qint64 kPartRecordEveryMs = 250;
constexpr qint64 kRecordSaveEveryMs = 2000;

QString partKey(TransferKind kind, const QString& localPath, const QString& remotePath) {
  return QString::number(int(kind)) + u'\n' + localPath + u'\n' + remotePath;
}

bool sameEntry(const QList<QPair<quint64, quint64>>& folders, const LocalEntry& entry) {
  return folders.contains(qMakePair(entry.device, entry.inode));
}

void setLocalModified(const QString& path, const QDateTime& utc) {
  if (!utc.isValid()) return;
  const struct timespec times[2] = {{0, UTIME_OMIT}, {time_t(utc.toSecsSinceEpoch()), 0}};
  ::utimensat(AT_FDCWD, nameToBytes(path).constData(), times, 0);
}

QString localPartPath(const QString& localPath) {
  return joinPath(parentPath(localPath), temporaryUploadName(lastPart(localPath)));
}

qint64 nowMs() { return QDateTime::currentMSecsSinceEpoch(); }

}  // namespace

TransferQueue::TransferQueue(RemoteFolder& remote, QObject* parent) : QObject(parent), m_remote(remote) {
  connect(&m_remote, &RemoteFolder::progress, this, &TransferQueue::onSessionProgress);
  // Another caller may move the session's folder between runs.
  connect(&m_remote, &RemoteFolder::disconnected, this, [this] { m_sessionFolder.clear(); });
}

const QList<TransferJob>& TransferQueue::jobs() const { return m_jobs; }

int TransferQueue::indexOf(int id) const {
  for (qsizetype i = 0; i < m_jobs.size(); ++i)
    if (m_jobs[i].id == id) return int(i);
  return -1;
}

int TransferQueue::addJob(TransferJob job) {
  job.id = m_nextId++;
  job.state = TransferState::Waiting;
  job.done = 0;
  // A part recorded by an earlier run counts as moved until the run checks it.
  if (!job.folder && job.kind != TransferKind::DeleteRemote)
    if (const auto part = m_parts.constFind(partKey(job.kind, job.localPath, job.remotePath));
        part != m_parts.cend() && part->size == job.size)
      job.done = part->done;
  m_jobs.append(job);
  emit jobAdded(int(m_jobs.size() - 1));
  return job.id;
}

QList<int> TransferQueue::addUpload(const QString& localPath, const QString& remotePath) {
  QList<int> ids;
  QList<QPair<quint64, quint64>> openFolders;
  addLocalTree(localPath, remotePath, ids, openFolders);
  return ids;
}

void TransferQueue::addLocalTree(const QString& localPath, const QString& remotePath, QList<int>& ids,
                                 QList<QPair<quint64, quint64>>& openFolders) {
  LocalEntry entry;
  if (!statLocal(localPath, entry)) throw AppError::cannotOpen(visibleName(localPath));
  TransferJob job;
  job.kind = TransferKind::Upload;
  job.localPath = localPath;
  job.remotePath = remotePath;
  job.folder = entry.folder;
  job.size = entry.folder ? 0 : entry.size;
  job.localModified = entry.modified;
  if (!entry.folder) {
    ids << addJob(job);
    return;
  }
  // A folder that is already open further up is a loop of links: it is not entered again.
  if (sameEntry(openFolders, entry)) return;
  ids << addJob(job);
  openFolders.append(qMakePair(entry.device, entry.inode));
  for (const LocalEntry& child : readLocalFolder(localPath))
    addLocalTree(joinPath(localPath, child.name), joinPath(remotePath, child.name), ids, openFolders);
  openFolders.removeLast();
}

namespace {
// One file of the server's as a download job; its exact time, where the server gave one, is
// the time the local copy gets.
TransferJob downloadJob(const RemoteEntry& entry, const QString& remotePath, const QString& localPath) {
  TransferJob job;
  job.kind = TransferKind::Download;
  job.localPath = localPath;
  job.remotePath = remotePath;
  job.size = entry.size;
  job.localModified = entry.exactTime ? entry.modified : QDateTime();
  return job;
}
}  // namespace

QList<int> TransferQueue::addDownload(const RemoteEntry& entry, const QString& remotePath, const QString& localPath) {
  QList<int> ids;
  if (entry.kind == RemoteKind::File || entry.kind == RemoteKind::Other) {
    ids << addJob(downloadJob(entry, remotePath, localPath));
    return ids;
  }
  QStringList openFolders;
  addRemoteTree(remotePath, localPath, ids, openFolders);
  return ids;
}

void TransferQueue::addRemoteTree(const QString& remotePath, const QString& localPath, QList<int>& ids,
                                  QStringList& openFolders) {
  m_remote.changeDir(remotePath);
  // The server's own name for the folder: a link that leads back to an open folder is a
  // loop and is not entered again.
  const QString resolved = m_remote.currentDir();
  m_sessionFolder = resolved;
  if (openFolders.contains(resolved)) return;
  TransferJob folder;
  folder.kind = TransferKind::Download;
  folder.localPath = localPath;
  folder.remotePath = remotePath;
  folder.folder = true;
  folder.size = 0;
  ids << addJob(folder);
  const RemoteListing listing = m_remote.list();
  openFolders << resolved;
  for (const RemoteEntry& child : listing) {
    if (child.name == u"." || child.name == u".." || isTemporaryUploadName(child.name)) continue;
    const QString childRemote = joinPath(remotePath, child.name);
    const QString childLocal = joinPath(localPath, child.name);
    if (child.kind == RemoteKind::Folder) {
      addRemoteTree(childRemote, childLocal, ids, openFolders);
      continue;
    }
    if (child.kind == RemoteKind::Link) {
      // A link may name a folder: entering it tells.
      try {
        addRemoteTree(childRemote, childLocal, ids, openFolders);
        continue;
      } catch (const RemoteCancelled&) {
        throw;
      } catch (const RemoteError&) {
        if (!m_remote.connected()) throw;
      }
    }
    ids << addJob(downloadJob(child, childRemote, childLocal));
  }
  openFolders.removeLast();
}

bool TransferQueue::run() {
  m_stopAll = false;
  bool stoppedEarly = false;
  // By id, not by place: the window may add or clear rows while a job moves.
  for (int index = 0; !m_stopAll;) {
    while (index < m_jobs.size() && m_jobs[index].state != TransferState::Waiting) ++index;
    if (index >= m_jobs.size()) break;
    const int id = m_jobs[index].id;
    const bool failed = !runJob(id);
    // A lost session fails every job after it the same way: they wait for the next run.
    if (failed && !m_remote.connected()) {
      stoppedEarly = true;
      break;
    }
    index = std::max(indexOf(id), 0);
  }
  saveState();
  if (m_record) m_record->save();
  const bool allDone = !stoppedEarly && std::all_of(m_jobs.cbegin(), m_jobs.cend(), [](const TransferJob& job) {
    return job.state == TransferState::Done;
  });
  emit finished(allDone);
  return allDone;
}

bool TransferQueue::runJob(int id) {
  // The job runs on a copy: rows may be added (and the list moved) while it waits.
  TransferJob job = m_jobs[indexOf(id)];
  const QScopedValueRollback running(m_runningId, id);
  job.state = TransferState::Running;
  job.error.clear();
  storeJob(job);
  try {
    switch (job.kind) {
      case TransferKind::Upload:
        if (job.folder)
          makeRemoteFolder(job);
        else
          uploadFile(job);
        break;
      case TransferKind::Download:
        if (job.folder)
          makeLocalFolder(job.localPath);
        else
          downloadFile(job);
        break;
      case TransferKind::DeleteRemote:
        deleteRemote(job);
        break;
    }
    job.state = TransferState::Done;
    if (job.size >= 0) job.done = job.size;
  } catch (const RemoteCancelled&) {
    job.state = TransferState::Cancelled;
  } catch (const AppError& error) {
    job.state = TransferState::Failed;
    job.error = error.message();
  } catch (const std::exception& error) {
    job.state = TransferState::Failed;
    job.error = QString::fromLocal8Bit(error.what());
  }
  const int index = indexOf(id);
  // A stopped job shows how far its bytes got (the progress kept the row's count).
  if (index >= 0 && job.state != TransferState::Done) job.done = m_jobs[index].done;
  storeJob(job);
  emit progress(doneBytes(), totalBytes());
  return job.state == TransferState::Done;
}

void TransferQueue::storeJob(const TransferJob& job) {
  const int index = indexOf(job.id);
  if (index < 0) return;  // cleared from the list while it ran
  m_jobs[index] = job;
  emit jobChanged(index);
}

void TransferQueue::enterFolder(const QString& folder) {
  if (m_sessionFolder == folder) return;
  m_sessionFolder.clear();
  m_remote.changeDir(folder);
  m_sessionFolder = folder;
}

void TransferQueue::makeRemoteFolder(const TransferJob& job) {
  try {
    m_remote.makeDirectory(job.remotePath);
  } catch (const RemoteCancelled&) {
    throw;
  } catch (const RemoteError&) {
    // Already there is as good as made; entering it tells.
    if (!m_remote.connected()) throw;
    m_sessionFolder.clear();
    m_remote.changeDir(job.remotePath);
    m_sessionFolder = job.remotePath;
  }
}

void TransferQueue::deleteRemote(const TransferJob& job) {
  if (job.folder) {
    // A folder cannot be removed while the session stands in it.
    if (m_sessionFolder == job.remotePath || m_sessionFolder.startsWith(job.remotePath + u'/'))
      enterFolder(parentPath(job.remotePath));
    m_remote.removeDirectory(job.remotePath);
  } else {
    enterFolder(parentPath(job.remotePath));
    m_remote.deleteFile(lastPart(job.remotePath));
  }
}

void TransferQueue::uploadFile(TransferJob& job) {
  LocalEntry now;
  if (!statLocal(job.localPath, now) || now.folder) throw AppError::cannotOpen(visibleName(job.localPath));
  job.size = now.size;
  job.localModified = now.modified;
  enterFolder(parentPath(job.remotePath));
  const QString name = lastPart(job.remotePath);
  if (job.size > kResumableSize && m_remote.canResume()) {
    uploadInParts(job, name);
  } else {
    job.done = 0;
    m_remote.upload(job.localPath, name, true);
  }
  setRemoteTime(name, job.localModified);
  rememberUpload(job);
}

void TransferQueue::uploadInParts(TransferJob& job, const QString& name) {
  const QString part = temporaryUploadName(name);
  qint64 offset = 0;
  if (m_parts.contains(partKey(job.kind, job.localPath, job.remotePath))) {
    qint64 partSize = -1;
    try {
      partSize = m_remote.remoteSize(part);
    } catch (const RemoteCancelled&) {
      throw;
    } catch (const RemoteError&) {
      if (!m_remote.connected()) throw;  // else the part is gone: start again
    }
    offset = resumeOffset(job, partSize);
  }
  job.done = offset;
  recordPart(job, offset, true);
  {
    const QScopedValueRollback recording(m_runningInParts, true);
    try {
      m_remote.uploadPart(job.localPath, part, offset);
    } catch (...) {
      recordPart(job, doneOf(job.id), true);
      throw;
    }
  }
  // Only a whole file takes the real name; the old one stays until then.
  const qint64 sent = m_remote.remoteSize(part);
  if (sent >= 0 && sent != job.size)
    throw RemoteError(QStringLiteral("Transfer incomplete: %1 of %2 bytes").arg(sent).arg(job.size));
  renameReplacing(part, name);
  forgetPart(job);
}

void TransferQueue::renameReplacing(const QString& from, const QString& to) {
  try {
    m_remote.rename(from, to);
  } catch (const RemoteCancelled&) {
    throw;
  } catch (const RemoteError&) {
    // A server that will not rename onto an existing name: the old file goes first.
    if (!m_remote.connected()) throw;
    m_remote.deleteFile(to);
    m_remote.rename(from, to);
  }
}

void TransferQueue::setRemoteTime(const QString& name, const QDateTime& utc) {
  if (!utc.isValid()) return;
  try {
    m_remote.setModifiedTime(name, utc);
  } catch (const RemoteCancelled&) {
    throw;
  } catch (const RemoteError&) {
    // The file is there whole; without its time the next comparison decides by the record.
    if (!m_remote.connected()) throw;
  }
}

void TransferQueue::downloadFile(TransferJob& job) {
  enterFolder(parentPath(job.remotePath));
  const QString name = lastPart(job.remotePath);
  if (job.size > kResumableSize && m_remote.canResume()) {
    downloadInParts(job, name);
  } else {
    job.done = 0;
    m_remote.download(name, job.localPath, job.size);
  }
  setLocalModified(job.localPath, job.localModified);
}

void TransferQueue::downloadInParts(TransferJob& job, const QString& name) {
  const QString part = localPartPath(job.localPath);
  LocalEntry there;
  const qint64 offset = statLocal(part, there) && !there.folder ? resumeOffset(job, there.size) : 0;
  job.done = offset;
  recordPart(job, offset, true);
  {
    const QScopedValueRollback recording(m_runningInParts, true);
    try {
      m_remote.downloadPart(name, part, offset);
    } catch (...) {
      recordPart(job, doneOf(job.id), true);
      throw;
    }
  }
  if (!statLocal(part, there) || there.size != job.size)
    throw RemoteError(QStringLiteral("Transfer incomplete: %1 of %2 bytes").arg(there.size).arg(job.size));
  if (::rename(nameToBytes(part).constData(), nameToBytes(job.localPath).constData()) != 0)
    throw AppError::cannotWrite(visibleName(job.localPath));
  forgetPart(job);
}

qint64 TransferQueue::doneOf(int id) const {
  const int index = indexOf(id);
  return index < 0 ? 0 : m_jobs[index].done;
}

qint64 TransferQueue::resumeOffset(const TransferJob& job, qint64 partSize) const {
  const auto part = m_parts.constFind(partKey(job.kind, job.localPath, job.remotePath));
  if (part == m_parts.cend() || part->size != job.size) return 0;
  // Uploads: the local file's time; downloads: the server's, where it gave one.
  const qint64 modified = job.localModified.isValid() ? job.localModified.toSecsSinceEpoch() : 0;
  if (part->modified != modified) return 0;
  // A part holds at least what was recorded (a killed run may have written a little more
  // after its last record, never less) and never more than the file; anything else is not
  // ours to go on from. The bytes past the record are sent again.
  if (partSize < part->done || partSize > job.size) return 0;
  return part->done;
}

void TransferQueue::recordPart(const TransferJob& job, qint64 done, bool now) {
  if (m_stateFile.isEmpty()) return;
  Part part;
  part.size = job.size;
  part.modified = job.localModified.isValid() ? job.localModified.toSecsSinceEpoch() : 0;
  part.done = done;
  m_parts.insert(partKey(job.kind, job.localPath, job.remotePath), part);
  if (now || nowMs() - m_partRecordedAt >= kPartRecordEveryMs) saveState();
}

void TransferQueue::forgetPart(const TransferJob& job) {
  if (m_parts.remove(partKey(job.kind, job.localPath, job.remotePath)) > 0) saveState();
}

bool TransferQueue::hasResumablePart(const QString& localPath, const QString& remotePath) const {
  const auto part = m_parts.constFind(partKey(TransferKind::Upload, localPath, remotePath));
  if (part == m_parts.cend()) return false;
  LocalEntry entry;
  return statLocal(localPath, entry) && part->size == entry.size && part->modified == entry.modified.toSecsSinceEpoch();
}

void TransferQueue::setStateFile(const QString& file) {
  m_stateFile = file;
  loadState();
}

void TransferQueue::setUploadRecord(UploadRecord* record) { m_record = record; }

// One line per part: kind, size, time, done, then the local and the remote path, each
// percent-encoded so that any byte of a name survives.
void TransferQueue::loadState() {
  m_parts.clear();
  QFile file(m_stateFile);
  if (!file.open(QIODevice::ReadOnly)) return;
  while (!file.atEnd()) {
    const QList<QByteArray> fields = file.readLine().trimmed().split(' ');
    if (fields.size() != 6) continue;
    Part part;
    part.size = fields[1].toLongLong();
    part.modified = fields[2].toLongLong();
    part.done = fields[3].toLongLong();
    const QString local = nameFromBytes(QByteArray::fromPercentEncoding(fields[4]));
    const QString remote = nameFromBytes(QByteArray::fromPercentEncoding(fields[5]));
    m_parts.insert(partKey(TransferKind(fields[0].toInt()), local, remote), part);
  }
}

void TransferQueue::saveState() {
  if (m_stateFile.isEmpty()) return;
  m_partRecordedAt = nowMs();
  if (m_parts.isEmpty()) {
    QFile::remove(m_stateFile);
    return;
  }
  QDir().mkpath(QFileInfo(m_stateFile).absolutePath());
  QSaveFile file(m_stateFile);
  if (!file.open(QIODevice::WriteOnly)) return;
  for (auto it = m_parts.cbegin(); it != m_parts.cend(); ++it) {
    const QStringList key = it.key().split(u'\n');
    file.write(key[0].toLatin1() + ' ' + QByteArray::number(it->size) + ' ' + QByteArray::number(it->modified) + ' ' +
               QByteArray::number(it->done) + ' ' + nameToBytes(key[1]).toPercentEncoding() + ' ' +
               nameToBytes(key[2]).toPercentEncoding() + '\n');
  }
  file.commit();
}

void TransferQueue::onSessionProgress(qint64 done, qint64 total) {
  const int index = m_runningId ? indexOf(m_runningId) : -1;
  if (index < 0) return;
  TransferJob& job = m_jobs[index];
  job.done = done;
  if (total > 0 && job.size < 0) job.size = total;
  if (m_runningInParts) recordPart(job, done, false);
  emit jobChanged(index);
  emit progress(doneBytes(), totalBytes());
}

void TransferQueue::rememberUpload(const TransferJob& job) {
  if (!m_record) return;
  UploadRecord::Entry entry;
  entry.size = job.size;
  entry.modified = job.localModified;
  entry.sha256 = UploadRecord::sha256Of(job.localPath);
  m_record->remember(job.remotePath, entry);
  // Saved now and then, so a killed run still knows most of what it sent.
  if (nowMs() - m_recordSavedAt >= kRecordSaveEveryMs) {
    m_record->save();
    m_recordSavedAt = nowMs();
  }
}

void TransferQueue::cancel(int id) {
  const int index = indexOf(id);
  if (index < 0) return;
  TransferJob& job = m_jobs[index];
  if (job.state == TransferState::Waiting) {
    job.state = TransferState::Cancelled;
    emit jobChanged(index);
    emit progress(doneBytes(), totalBytes());
  } else if (id == m_runningId) {
    m_remote.cancel();
  }
}

void TransferQueue::cancelAll() {
  m_stopAll = true;
  for (qsizetype i = 0; i < m_jobs.size(); ++i) {
    if (m_jobs[i].state != TransferState::Waiting) continue;
    m_jobs[i].state = TransferState::Cancelled;
    emit jobChanged(int(i));
  }
  if (m_runningId) m_remote.cancel();
  emit progress(doneBytes(), totalBytes());
}

void TransferQueue::clearFinished() {
  // Only whole rows go; the running one stays.
  m_jobs.erase(std::remove_if(m_jobs.begin(), m_jobs.end(),
                              [](const TransferJob& job) {
                                return job.state == TransferState::Done || job.state == TransferState::Failed ||
                                       job.state == TransferState::Cancelled;
                              }),
               m_jobs.end());
  emit progress(doneBytes(), totalBytes());
}

qint64 TransferQueue::totalBytes() const {
  qint64 total = 0;
  for (const TransferJob& job : m_jobs)
    if (job.state != TransferState::Cancelled) total += std::max<qint64>(job.size, 0);
  return total;
}

qint64 TransferQueue::doneBytes() const {
  qint64 done = 0;
  for (const TransferJob& job : m_jobs)
    if (job.state != TransferState::Cancelled) done += std::max<qint64>(job.done, 0);
  return done;
}

}  // namespace pelftp::engine
