#include "editor/window/CrashRecovery.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLockFile>
#include <QSaveFile>
#include <QTabWidget>

#include "editor/window/corvane.h"
#include "platform/AppError.h"
#include "platform/AppPlaces.h"
#include "platform/UiServices.h"

namespace orvane {

using namespace ::platform;

namespace {

constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

void makePrivateFolder(const QString& folder) {
  QDir().mkpath(folder);
  QFile::setPermissions(folder, kOwnerOnly);
}

// A copy is the document's path on the first line, then its bytes unchanged, written
// straight from the editor's buffer (a large document is not copied in memory for it).
void writeCopy(QIODevice& file, const QString& path, const TPlusMemo& memo) {
  file.write(path.toUtf8() + '\n');
  file.write(memo.characterPointer(), memo.textLength());
}

}  // namespace

CrashRecovery::CrashRecovery(TForm1* form, const QString& folder, int intervalMs)
    : QObject(form), m_form(form), m_folder(folder.isEmpty() ? defaultFolder() : folder) {
  makePrivateFolder(m_folder);
  m_runFolder = m_folder + QStringLiteral("/run-%1").arg(QCoreApplication::applicationPid());
  // The lock tells a running editor from a crashed one: a crashed run's lock is stale.
  m_lock = std::make_unique<QLockFile>(m_runFolder + QStringLiteral(".lock"));
  m_lock->setStaleLockTime(0);
  m_lock->tryLock(0);
  for (int i = 0; i < TForm1::SlotCount; ++i) {
    connect(form->Memo[i], &TPlusMemo::changed, this, [this, i] { m_stale[i] = true; });
    connect(form->Memo[i], &TPlusMemo::modifiedFlagChanged, this, [this, i](bool modified) {
      if (!modified) removeCopy(i);
    });
  }
  connectGuarded(&m_timer, &QTimer::timeout, this, &CrashRecovery::writeCopies);
  m_timer.start(intervalMs);
}

CrashRecovery::~CrashRecovery() {
  // A clean end: the documents were saved or given up, so the copies go.
  QDir(m_runFolder).removeRecursively();
  m_lock->unlock();
}

QString CrashRecovery::defaultFolder() { return userStateFolder() + QStringLiteral("recovery"); }

QString CrashRecovery::restoreQuestion(int count) {
  return QStringLiteral("Orvane HTML Editor did not end properly last time. Restore the %1 unsaved document(s)?")
      .arg(count);
}

QString CrashRecovery::copyFile(int index) const { return m_runFolder + QStringLiteral("/slot%1").arg(index + 1); }

void CrashRecovery::removeCopy(int index) {
  QFile::remove(copyFile(index));
  m_stale[index] = false;
}

void CrashRecovery::writeCopies() {
  for (int i = 0; i < TForm1::SlotCount; ++i) {
    TPlusMemo* memo = m_form->Memo[i];
    if (!memo->modifiedFlag()) {
      removeCopy(i);
      continue;
    }
    if (!m_stale[i] && QFile::exists(copyFile(i))) continue;
    makePrivateFolder(m_runFolder);
    QSaveFile file(copyFile(i));
    if (!file.open(QIODevice::WriteOnly)) continue;  // no copy this time; the next tick tries again
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    writeCopy(file, m_form->Edit[i]->text(), *memo);
    if (file.commit()) m_stale[i] = false;
  }
}

QList<CrashRecovery::Copy> CrashRecovery::orphanedCopies(QStringList& runs) const {
  QList<Copy> copies;
  const QDir folder(m_folder);
  for (const QString& run : folder.entryList({QStringLiteral("run-*")}, QDir::Dirs | QDir::NoDotAndDotDot)) {
    const QString runPath = folder.filePath(run);
    if (runPath == m_runFolder) continue;
    QLockFile lock(runPath + QStringLiteral(".lock"));
    if (!lock.tryLock(0)) continue;  // that editor is still running
    lock.unlock();
    runs << runPath;
    const QDir runDir(runPath);
    for (const QString& name : runDir.entryList({QStringLiteral("slot*")}, QDir::Files, QDir::Name)) {
      QFile file(runDir.filePath(name));
      if (!file.open(QIODevice::ReadOnly)) continue;
      const QByteArray data = file.readAll();
      const qsizetype newline = data.indexOf('\n');
      if (newline < 0) continue;
      copies.append({QString::fromUtf8(data.left(newline)), data.mid(newline + 1)});
    }
  }
  return copies;
}

void CrashRecovery::offerRestore() {
  QStringList runs;
  const QList<Copy> copies = orphanedCopies(runs);
  if (!copies.isEmpty() && ui().askYesNo(restoreQuestion(int(copies.size()))) == Answer::Yes) {
    for (const Copy& copy : copies) restore(copy);
  }
  // Restored documents are this run's changed documents now; declined ones are given up.
  for (const QString& run : runs) {
    QDir(run).removeRecursively();
    QFile::remove(run + QStringLiteral(".lock"));
  }
}

void CrashRecovery::restore(const Copy& copy) {
  int index = m_form->freeSlotForPlacement();
  if (index < 0) {
    m_form->refuseTenthDocument();
    return;
  }
  // Only slot 1 may stay without a path; elsewhere an empty path box means a free slot,
  // so a page that never had a name comes back under the New command's bare "Untitled".
  QString path = copy.path;
  if (path.isEmpty() && index != 0) path = QStringLiteral("Untitled");
  m_form->Memo[index]->setBytes(copy.bytes);
  m_form->placeDocument(index, path);
  if (path.isEmpty()) m_form->pgcEdit->setTabText(index, QStringLiteral("Untitled"));
  m_form->Memo[index]->setModifiedFlag(true);
  m_form->pgcEditChange();
}

}  // namespace orvane
