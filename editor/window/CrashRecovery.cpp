#include "editor/window/CrashRecovery.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QScopeGuard>

#include "editor/control/TPlusMemo.h"
#include "editor/window/Workspace.h"
#include "editor/workspace/DocumentSlots.h"
#include "platform/AppError.h"
#include "platform/AppPlaces.h"
#include "platform/DocumentFile.h"
#include "platform/NameBytes.h"
#include "platform/PathParts.h"
#include "platform/UiServices.h"

namespace orvane {

using namespace ::platform;

namespace {

constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
// The first line of a copy; copies without it (older ones) hold the path as plain UTF-8.
const QByteArray kCopyHeader = "orvane recovery copy\n";
const QString kUntitled = QStringLiteral("Untitled");

void makePrivateFolder(const QString& folder) {
  QDir().mkpath(folder);
  QFile::setPermissions(folder, kOwnerOnly);
}

// The path is stored as its exact bytes, percent-encoded, so no byte of a name (a line
// feed, a byte that is not UTF-8) can end it early or change it.
QByteArray pathLine(const QString& path) { return nameToBytes(path).toPercentEncoding() + '\n'; }

// A copy is the header, the document's path, then its bytes unchanged, written straight
// from the editor's buffer (a large document is not copied in memory for it).
void writeCopy(QIODevice& file, const QString& path, const TPlusMemo& memo) {
  file.write(kCopyHeader);
  file.write(pathLine(path));
  file.write(memo.characterPointer(), memo.textLength());
}

// The path and bytes of a copy's contents; false when it is no copy at all.
bool readCopy(const QByteArray& data, QString* path, QByteArray* bytes) {
  qsizetype from = 0;
  const bool encoded = data.startsWith(kCopyHeader);
  if (encoded) from = kCopyHeader.size();
  const qsizetype newline = data.indexOf('\n', from);
  if (newline < 0) return false;
  const QByteArray line = data.mid(from, newline - from);
  *path = encoded ? nameFromBytes(QByteArray::fromPercentEncoding(line)) : QString::fromUtf8(line);
  *bytes = data.mid(newline + 1);
  return true;
}

// How a document is named in a question: its file name, its bytes that are not UTF-8 and
// its control characters shown as escapes so the list stays one name a line.
QString listedName(const QString& path) {
  QString name = visibleName(fileNamePart(path));
  if (name.isEmpty()) return kUntitled;
  name.replace(QLatin1Char('\n'), QLatin1String("\\n")).replace(QLatin1Char('\r'), QLatin1String("\\r"));
  name.replace(QLatin1Char('\t'), QLatin1String("\\t"));
  return name;
}

// A crashed run's folder goes once none of its copies is left; what else it may hold is a
// copy whose write was cut off by the crash, of no use to anyone.
void removeRunWithoutCopies(const QString& run) {
  if (!QDir(run).entryList({QStringLiteral("slot?")}, QDir::Files).isEmpty()) return;
  QDir(run).removeRecursively();
  QFile::remove(run + QStringLiteral(".lock"));
}

}  // namespace

CrashRecovery::CrashRecovery(Workspace* workspace, const QString& folder, int intervalMs)
    : QObject(workspace->mainWindow()),
      m_workspace(*workspace),
      m_documents(workspace->documents()),
      m_folder(folder.isEmpty() ? defaultFolder() : folder) {
  makePrivateFolder(m_folder);
  // The pid alone could be one a crashed run had: that run's folder would be taken for this
  // one's and its copies overwritten or removed. The random part keeps every run apart.
  m_runFolder = m_folder + QStringLiteral("/run-%1-%2")
                               .arg(QCoreApplication::applicationPid())
                               .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
  // The lock tells a running editor from a crashed one: a crashed run's lock is stale.
  m_lock = std::make_unique<QLockFile>(m_runFolder + QStringLiteral(".lock"));
  m_lock->setStaleLockTime(0);
  m_lock->tryLock(0);
  for (int i = 0; i < DocumentSlots::SlotCount; ++i)
    connect(m_documents.editor(i), &TPlusMemo::changed, this, [this, i] { m_stale[i] = true; });
  connect(&m_documents, &DocumentSlots::changedStateChanged, this, [this](int index, bool changed) {
    if (!changed) removeCopy(index);
  });
  // A copy names the path it belongs to: a new path (Save As) needs a new copy.
  connect(&m_documents, &DocumentSlots::pathChanged, this, [this](int index) { m_stale[index] = true; });
  connectGuarded(&m_timer, &QTimer::timeout, this, &CrashRecovery::writeCopies);
  m_timer.start(intervalMs);

  m_recoverAction = new QAction(QStringLiteral("&Recover unsaved documents…"), this);
  m_recoverAction->setObjectName(QStringLiteral("mmiRecover"));
  // Beside Open: another way of bringing documents in.
  m_workspace.addOpeningCommand(m_recoverAction);
  connectGuarded(m_recoverAction, &QAction::triggered, this, [this] {
    if (!offerCopies() && !offerInterruptedSaves()) ui().showMessage(nothingToRecoverNotice());
  });
}

CrashRecovery::~CrashRecovery() {
  // A clean end: the documents were saved or given up, so the copies go.
  QDir(m_runFolder).removeRecursively();
  m_lock->unlock();
}

QString CrashRecovery::defaultFolder() { return userStateFolder() + QStringLiteral("recovery"); }

QString CrashRecovery::restoreQuestion(const QStringList& names) {
  return QStringLiteral(
             "Orvane HTML Editor did not end properly last time. These documents were not saved:\n\n%1\n\n"
             "Restore them now? Later keeps them for the next start and for File > Recover unsaved documents…")
      .arg(names.join(QLatin1Char('\n')));
}

QStringList CrashRecovery::restoreButtons() {
  return {QStringLiteral("Restore"), QStringLiteral("Discard"), QStringLiteral("Later")};
}

QString CrashRecovery::notAllRestoredNotice(int kept) {
  return QStringLiteral(
             "Only 9 files can be open at a time: %1 unsaved document(s) are kept for later. Close some documents "
             "and choose File > Recover unsaved documents… to restore them.")
      .arg(kept);
}

QString CrashRecovery::nothingToRecoverNotice() { return QStringLiteral("There are no unsaved documents to recover."); }

QString CrashRecovery::interruptedSaveQuestion(const QString& name) {
  return QStringLiteral(
             "The last save of %1 did not finish, so the file may be damaged. Its contents from before that save "
             "were kept. Restore the old page, or open the old contents beside it?")
      .arg(name);
}

QStringList CrashRecovery::interruptedSaveButtons() {
  return {QStringLiteral("Restore Old Page"), QStringLiteral("Open Backup"), QStringLiteral("Later")};
}

QString CrashRecovery::oldPageCaption(const QString& name) { return name + QStringLiteral(" (before the save)"); }

QString CrashRecovery::copyFile(int index) const { return m_runFolder + QStringLiteral("/slot%1").arg(index + 1); }

void CrashRecovery::removeCopy(int index) {
  QFile::remove(copyFile(index));
  m_stale[index] = false;
}

void CrashRecovery::writeCopies() {
  for (int i = 0; i < DocumentSlots::SlotCount; ++i) {
    TPlusMemo* memo = m_documents.editor(i);
    if (!memo->modifiedFlag()) {
      removeCopy(i);
      continue;
    }
    if (!m_stale[i] && QFile::exists(copyFile(i))) continue;
    makePrivateFolder(m_runFolder);
    QSaveFile file(copyFile(i));
    if (!file.open(QIODevice::WriteOnly)) continue;  // no copy this time; the next tick tries again
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    writeCopy(file, m_documents.path(i), *memo);
    if (file.commit()) m_stale[i] = false;
  }
}

QList<CrashRecovery::Copy> CrashRecovery::claimOrphanedCopies() {
  QList<Copy> copies;
  const QDir folder(m_folder);
  for (const QString& run : folder.entryList({QStringLiteral("run-*")}, QDir::Dirs | QDir::NoDotAndDotDot)) {
    const QString runPath = folder.filePath(run);
    if (runPath == m_runFolder) continue;
    auto lock = std::make_unique<QLockFile>(runPath + QStringLiteral(".lock"));
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) continue;  // that editor is still running, or offering these copies
    const QDir runDir(runPath);
    // Only whole copies: "slot1".."slot9", not a write that was cut off ("slot1.XXXXXX").
    for (const QString& name : runDir.entryList({QStringLiteral("slot?")}, QDir::Files, QDir::Name)) {
      QFile file(runDir.filePath(name));
      Copy copy;
      copy.file = file.fileName();
      if (file.open(QIODevice::ReadOnly) && readCopy(file.readAll(), &copy.path, &copy.bytes)) copies.append(copy);
    }
    m_claimedRuns.emplace_back(runPath, std::move(lock));
  }
  return copies;
}

void CrashRecovery::releaseClaimedRuns() {
  for (auto& [run, lock] : m_claimedRuns) {
    lock->unlock();
    removeRunWithoutCopies(run);
  }
  m_claimedRuns.clear();
}

void CrashRecovery::offerRestore() {
  offerCopies();
  offerInterruptedSaves();
}

bool CrashRecovery::offerCopies() {
  const QList<Copy> copies = claimOrphanedCopies();
  const auto release = qScopeGuard([this] { releaseClaimedRuns(); });
  if (copies.isEmpty()) return false;
  QStringList names;
  for (const Copy& copy : copies) names << listedName(copy.path);
  const int chosen = ui().askWithButtons(restoreQuestion(names), restoreButtons());
  if (chosen == 1) {
    for (const Copy& copy : copies) QFile::remove(copy.file);
    return true;
  }
  if (chosen != 0) return true;
  QList<std::pair<int, QString>> restored;  // slot, the crashed run's copy
  qsizetype kept = copies.size();
  for (const Copy& copy : copies) {
    const int index = restore(copy.path, copy.bytes);
    if (index < 0) break;
    restored.append({index, copy.file});
    --kept;
  }
  // A restored document is this run's changed document now: the old copy goes once this
  // run's own copy of it is on disk.
  writeCopies();
  for (const auto& [index, oldCopy] : restored)
    if (QFile::exists(copyFile(index))) QFile::remove(oldCopy);
  if (kept > 0) {
    ui().beep();
    ui().showMessage(notAllRestoredNotice(int(kept)));
  }
  return true;
}

bool CrashRecovery::offerInterruptedSaves() {
  const QList<InterruptedSave> saves = interruptedSaves();
  for (const InterruptedSave& save : saves) runGuarded([&] { offerInterruptedSave(save); });
  return !saves.isEmpty();
}

void CrashRecovery::offerInterruptedSave(const InterruptedSave& save) {
  const QString name = listedName(save.path);
  const int chosen = ui().askWithButtons(interruptedSaveQuestion(name), interruptedSaveButtons());
  if (chosen == 0) restoreInterruptedSave(save);
  if (chosen == 1) openBesidePage(save, name);
}

void CrashRecovery::openBesidePage(const InterruptedSave& save, const QString& name) {
  bool pageOpen = false;
  for (int i = 0; i < DocumentSlots::SlotCount; ++i) pageOpen = pageOpen || m_documents.path(i) == save.path;
  if (!pageOpen && QFile::exists(save.path)) m_documents.open(save.path);
  const int index = restore(QString(), interruptedSaveOldBytes(save), oldPageCaption(name));
  if (index < 0) {
    ui().beep();
    ui().showMessage(notAllRestoredNotice(1));
    return;
  }
  // The old bytes are a changed document now; the journal goes once its copy is on disk.
  writeCopies();
  if (QFile::exists(copyFile(index))) discardInterruptedSave(save);
}

int CrashRecovery::restore(const QString& path, const QByteArray& bytes, const QString& caption) {
  const int index = m_documents.freeSlot();
  if (index < 0) return -1;
  // Only slot 1 may stay without a path; elsewhere an empty path box means a free slot,
  // so a page that never had a name comes back under the New command's bare "Untitled".
  QString slotPath = path;
  if (slotPath.isEmpty() && index != 0) slotPath = kUntitled;
  m_documents.editor(index)->setBytes(bytes);
  m_documents.place(index, slotPath);
  if (!caption.isEmpty())
    m_workspace.setSlotCaption(index, caption);
  else if (slotPath.isEmpty())
    m_workspace.setSlotCaption(index, kUntitled);
  m_documents.editor(index)->setModifiedFlag(true);
  m_documents.setActive(index);
  return index;
}

}  // namespace orvane
