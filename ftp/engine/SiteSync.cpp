// Comparing a local folder tree with a remote one, and the queue rows that make the remote
// one equal. Both trees are walked together, folder by folder, so parents always come
// before their children and each remote folder is listed once.
#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <map>

#include "ftp/engine/LocalTree.h"
#include "ftp/engine/SiteTransfers.h"
#include "ftp/engine/UploadNames.h"
#include "platform/AppError.h"
#include "platform/NameBytes.h"

namespace pelftp::engine {

using namespace ::platform;

namespace {

// The patterns are few and the names many: each pattern is compiled once per thread.
const QRegularExpression& wildcard(const QString& pattern) {
  thread_local QHash<QString, QRegularExpression> compiled;
  auto found = compiled.find(pattern);
  if (found == compiled.end()) {
    found = compiled.insert(pattern, QRegularExpression(QRegularExpression::wildcardToRegularExpression(
                                                            pattern, QRegularExpression::UnanchoredWildcardConversion),
                                                        QRegularExpression::DontCaptureOption));
    found->optimize();
  }
  return *found;
}

bool matchesWhole(const QString& text, const QString& pattern) {
  const QRegularExpressionMatch match = wildcard(pattern).match(text);
  return match.hasMatch() && match.capturedStart() == 0 && match.capturedLength() == text.size();
}

// The two sides of one name in a folder.
struct Pair {
  const LocalEntry* local = nullptr;
  const RemoteEntry* remote = nullptr;
};

// Times of a listing that gives no exact ones: the server's wall clock, to the minute (or
// the day, for an old file); `offset` is how far that clock is ahead of UTC.
QDateTime listedAsUtc(const QDateTime& listed, qint64 offset) {
  const QDateTime naive(listed.date(), listed.time(), Qt::UTC);
  return naive.addSecs(-offset);
}

qint64 listedPrecision(const QDateTime& listed) { return listed.time() == QTime(0, 0) ? 86400 : 60; }

class SiteComparison {
public:
  SiteComparison(RemoteFolder& remote, const SyncOptions& options, const UploadRecord* record, SyncPlan& plan)
      : m_remote(remote), m_options(options), m_record(record), m_plan(plan) {}

  void compareFolder(const QString& relative, bool hasLocal, bool hasRemote) {
    const QString localFolder = joinPath(m_plan.localRoot, relative);
    const QString remoteFolder = joinPath(m_plan.remoteRoot, relative);
    QList<LocalEntry> locals;
    if (hasLocal) {
      LocalEntry self;
      statLocal(localFolder, self);
      // A link back to a folder that is open further up is a loop: it is not entered again.
      if (m_openFolders.contains(qMakePair(self.device, self.inode))) return;
      m_openFolders.append(qMakePair(self.device, self.inode));
      locals = readLocalFolder(localFolder);
    }
    RemoteListing remotes;
    if (hasRemote) remotes = listRemote(remoteFolder, relative);
    std::map<QByteArray, Pair> names;
    for (const LocalEntry& entry : locals) names[nameToBytes(entry.name)].local = &entry;
    for (const RemoteEntry& entry : remotes) names[nameToBytes(entry.name)].remote = &entry;
    for (const auto& [bytes, pair] : names) compareName(relative, pair);
    if (hasLocal) m_openFolders.removeLast();
  }

private:
  RemoteListing listRemote(const QString& folder, const QString& relative) {
    m_remote.changeDir(folder);
    RemoteListing listing = m_remote.listExact();
    if (!m_clockMeasured) measureServerClock(listing);
    RemoteListing kept;
    for (const RemoteEntry& entry : listing) {
      if (entry.name == u"." || entry.name == u"..") continue;
      if (isTemporaryUploadName(entry.name)) {
        m_plan.leftovers << joinPath(relative, entry.name);
        continue;
      }
      kept << entry;
    }
    return kept;
  }

  void compareName(const QString& relative, const Pair& pair) {
    const QString name = pair.local ? pair.local->name : pair.remote->name;
    const bool localFolder = pair.local && pair.local->folder;
    const bool remoteFolder = pair.remote && isRemoteFolder(*pair.remote, localFolder);
    const bool folder = pair.local ? localFolder : remoteFolder;
    const QString path = joinPath(relative, name);
    if (isExcluded(path, folder, m_options.excludes)) return;
    SyncItem item;
    item.relativePath = path;
    item.folder = folder;
    if (pair.local) {
      item.localSize = pair.local->folder ? -1 : pair.local->size;
      item.localModified = pair.local->modified;
    }
    if (pair.remote) {
      item.remoteSize = remoteFolder ? -1 : pair.remote->size;
      item.remoteModified = pair.remote->modified;
      if (pair.remote->modified.isValid() && !pair.remote->exactTime)
        item.remoteModified = listedAsUtc(pair.remote->modified, m_plan.serverClockOffset.value_or(0));
    }
    if (!pair.remote)
      item.status = SyncStatus::NewHere;
    else if (!pair.local)
      item.status = SyncStatus::OnlyOnServer;
    else if (folder)
      item.status = SyncStatus::Same;
    else
      item.status = fileChanged(*pair.local, *pair.remote, joinPath(m_plan.remoteRoot, path)) ? SyncStatus::ChangedHere
                                                                                              : SyncStatus::Same;
    m_plan.items << item;
    if (folder) compareFolder(path, localFolder, remoteFolder);
  }

  // A link on the server is taken for a folder where the local side has one of that name.
  static bool isRemoteFolder(const RemoteEntry& entry, bool localFolder) {
    return entry.kind == RemoteKind::Folder || (entry.kind == RemoteKind::Link && localFolder);
  }

  bool fileChanged(const LocalEntry& local, const RemoteEntry& remote, const QString& remotePath) {
    if (remote.size >= 0 && remote.size != local.size) return true;
    if (remote.exactTime && remote.modified.isValid())
      return local.modified.toSecsSinceEpoch() > remote.modified.toSecsSinceEpoch();
    // No exact time: what was sent last decides, as long as the server still holds that.
    if (const std::optional<UploadRecord::Entry> sent = m_record ? m_record->find(remotePath) : std::nullopt;
        sent && sent->size == local.size && (remote.size < 0 || remote.size == sent->size)) {
      if (sent->modified == local.modified) return false;
      return UploadRecord::sha256Of(joinPath(m_plan.localRoot, relativeOf(remotePath))) != sent->sha256;
    }
    if (remote.modified.isValid() && m_plan.serverClockOffset) {
      const qint64 listed = listedAsUtc(remote.modified, *m_plan.serverClockOffset).toSecsSinceEpoch();
      const qint64 here = local.modified.toSecsSinceEpoch();
      if (here < listed) return false;
      if (here >= listed + listedPrecision(remote.modified)) return true;
      // Within the listing's minute: only the exact time tells.
      const QDateTime exact = m_remote.remoteModified(remotePath);
      return !exact.isValid() || here > exact.toSecsSinceEpoch();
    }
    return true;  // nothing tells them apart: sent again rather than left behind
  }

  // A listing without exact times shows the server's wall clock. One file's exact time
  // (MDTM) beside its listed one tells how far that clock is from UTC; time zones differ
  // by whole quarter hours, and the listing cuts seconds off.
  void measureServerClock(const RemoteListing& listing) {
    for (const RemoteEntry& entry : listing) {
      if (entry.kind != RemoteKind::File || entry.exactTime || !entry.modified.isValid()) continue;
      if (listedPrecision(entry.modified) != 60) continue;  // an old file's day says too little
      m_clockMeasured = true;
      const QDateTime exact = m_remote.remoteModified(entry.name);
      if (!exact.isValid()) return;
      const qint64 difference = listedAsUtc(entry.modified, 0).toSecsSinceEpoch() - exact.toSecsSinceEpoch();
      m_plan.serverClockOffset = qRound64(double(difference) / 900.0) * 900;
      return;
    }
  }

  QString relativeOf(const QString& remotePath) const {
    const QString root = m_plan.remoteRoot.endsWith(u'/') ? m_plan.remoteRoot : m_plan.remoteRoot + u'/';
    return remotePath.mid(root.size());
  }

  RemoteFolder& m_remote;
  const SyncOptions& m_options;
  const UploadRecord* m_record;
  SyncPlan& m_plan;
  QList<QPair<quint64, quint64>> m_openFolders;
  bool m_clockMeasured = false;
};

// Whether the remote root is there: entering it tells.
bool remoteFolderExists(RemoteFolder& remote, const QString& folder) {
  try {
    remote.changeDir(folder);
    return true;
  } catch (const RemoteCancelled&) {
    throw;
  } catch (const RemoteError&) {
    if (!remote.connected()) throw;
    return false;
  }
}

}  // namespace

bool isExcluded(const QString& relativePath, bool folder, const QStringList& patterns) {
  const QString shown = visibleName(relativePath);
  const QString name = lastPart(shown);
  for (const QString& pattern : patterns) {
    if (pattern.isEmpty()) continue;
    if (pattern.endsWith(u'/')) {
      const QString folderPattern = pattern.chopped(1);
      if (folder &&
          (folderPattern.contains(u'/') ? matchesWhole(shown, folderPattern) : matchesWhole(name, folderPattern)))
        return true;
      continue;
    }
    if (matchesWhole(pattern.contains(u'/') ? shown : name, pattern)) return true;
  }
  return false;
}

SyncPlan compareSite(RemoteFolder& remote, const QString& localRoot, const QString& remoteRoot,
                     const SyncOptions& options, const UploadRecord* record) {
  LocalEntry root;
  if (!statLocal(localRoot, root) || !root.folder)
    throw AppError(QStringLiteral("The local folder %1 does not exist").arg(visibleName(localRoot)));
  SyncPlan plan;
  plan.localRoot = localRoot;
  plan.remoteRoot = remoteRoot;
  plan.remoteRootMissing = !remoteFolderExists(remote, remoteRoot);
  SiteComparison(remote, options, record, plan).compareFolder(QString(), true, !plan.remoteRootMissing);
  return plan;
}

QList<int> queuePlan(TransferQueue& queue, const SyncPlan& plan, const SyncOptions& options) {
  QList<int> ids;
  if (options.dryRun) return ids;
  const auto job = [&](TransferKind kind, const QString& relative, bool folder) {
    TransferJob row;
    row.kind = kind;
    row.localPath = joinPath(plan.localRoot, relative);
    row.remotePath = joinPath(plan.remoteRoot, relative);
    row.folder = folder;
    return row;
  };
  QSet<QString> uploads;
  for (const SyncItem& item : plan.items)
    if (!item.folder && (item.status == SyncStatus::NewHere || item.status == SyncStatus::ChangedHere))
      uploads << item.relativePath;
  // Our own leftovers go first, but for a part the queue is about to continue.
  for (const QString& leftover : plan.leftovers) {
    const QString target = joinPath(parentPath(leftover), targetOfTemporaryName(lastPart(leftover)));
    if (uploads.contains(target) &&
        queue.hasResumablePart(joinPath(plan.localRoot, target), joinPath(plan.remoteRoot, target)))
      continue;
    ids << queue.addJob(job(TransferKind::DeleteRemote, leftover, false));
  }
  if (plan.remoteRootMissing) {
    TransferJob root = job(TransferKind::Upload, QString(), true);
    root.size = 0;
    ids << queue.addJob(root);
  }
  QList<const SyncItem*> deletions;
  for (const SyncItem& item : plan.items) {
    if (item.status == SyncStatus::OnlyOnServer) {
      if (options.deleteOnlyOnServer) deletions << &item;
      continue;
    }
    if (item.status == SyncStatus::Same || (item.folder && item.status != SyncStatus::NewHere)) continue;
    TransferJob row = job(TransferKind::Upload, item.relativePath, item.folder);
    row.size = item.folder ? 0 : item.localSize;
    row.localModified = item.localModified;
    ids << queue.addJob(row);
  }
  // What is inside a folder goes before the folder.
  std::reverse(deletions.begin(), deletions.end());
  for (const SyncItem* item : deletions) {
    TransferJob row = job(TransferKind::DeleteRemote, item->relativePath, item->folder);
    row.size = 0;
    ids << queue.addJob(row);
  }
  return ids;
}

}  // namespace pelftp::engine
