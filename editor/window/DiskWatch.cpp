#include "editor/window/DiskWatch.h"

#include <sys/stat.h>

#include <QEvent>
#include <QFile>

#include "editor/control/TPlusMemo.h"
#include "editor/window/Workspace.h"
#include "editor/workspace/DocumentSlots.h"
#include "platform/AppError.h"
#include "platform/NameBytes.h"
#include "platform/NamedFiles.h"
#include "platform/PathParts.h"
#include "platform/UiServices.h"

namespace orvane {

using namespace ::platform;

namespace {

QString shownName(const QString& path) { return visibleName(fileNamePart(path)); }

}  // namespace

DiskWatch::DiskWatch(Workspace* workspace)
    : QObject(workspace->mainWindow()),
      m_workspace(*workspace),
      m_documents(workspace->documents()),
      m_window(workspace->mainWindow()) {
  for (int i = 0; i < DocumentSlots::SlotCount; ++i) {
    auto remember = [this, i](const QString& path) { m_asked[i] = m_loaded[i] = stampOf(path); };
    connect(m_documents.editor(i), &TPlusMemo::fileLoaded, this, remember);
    connect(m_documents.editor(i), &TPlusMemo::fileSaved, this, remember);
  }
  // A slot that is closed or gets another path forgets its old file.
  connect(&m_documents, &DocumentSlots::pathChanged, this, [this](int i, const QString& path) {
    if (m_asked[i].path != path) m_asked[i] = Stamp{};
    if (m_loaded[i].path != path) m_loaded[i] = Stamp{};
  });
  m_documents.beforeSaveOverFile = [this](int index, const QString& path) { return confirmSave(index, path); };
  m_window->installEventFilter(this);
}

QString DiskWatch::reloadQuestion(const QString& name) {
  return name + QStringLiteral(" was changed by another program. Reload it?");
}

QString DiskWatch::reloadLosingEditsQuestion(const QString& name) {
  return name + QStringLiteral(" was changed by another program. Reload it and lose the changes made here?");
}

QString DiskWatch::deletedNotice(const QString& name) {
  return name +
         QStringLiteral(" was deleted by another program. It is kept here as changed; save it to write it back.");
}

QString DiskWatch::overwriteQuestion(const QString& name) {
  return name + QStringLiteral(" on the disk is more recent than the one here. Overwrite it?");
}

QStringList DiskWatch::overwriteButtons() {
  return {QStringLiteral("Overwrite"), QStringLiteral("Reload"), QStringLiteral("Cancel")};
}

bool DiskWatch::Stamp::sameVersion(const Stamp& other) const {
  return size == other.size && modifiedNs == other.modifiedNs && device == other.device && inode == other.inode;
}

DiskWatch::Stamp DiskWatch::stampOf(const QString& path) {
  Stamp stamp;
  stamp.path = path;
  stamp.known = true;
  struct stat st {};
  if (!statNamed(path, &st)) return stamp;
  stamp.size = qint64(st.st_size);
  stamp.modifiedNs = qint64(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
  stamp.device = quint64(st.st_dev);
  stamp.inode = quint64(st.st_ino);
  return stamp;
}

bool DiskWatch::eventFilter(QObject* watched, QEvent* event) {
  // Events still come while the window is being destroyed, after the workspace part of it
  // is gone: only the window pointer kept here is touched before the test.
  if (watched == m_window && event->type() == QEvent::ActivationChange && m_window->isActiveWindow())
    runGuarded([this] { checkAll(); });
  return QObject::eventFilter(watched, event);
}

void DiskWatch::checkAll() {
  // The questions themselves move the activation: one pass at a time.
  if (m_checking) return;
  m_checking = true;
  for (int i = 0; i < DocumentSlots::SlotCount; ++i) check(i);
  m_checking = false;
}

void DiskWatch::check(int index) {
  Stamp& known = m_asked[index];
  if (!known.known || known.path != m_documents.path(index)) return;
  const Stamp now = stampOf(known.path);
  if (now.sameVersion(known)) return;
  TPlusMemo* memo = m_documents.editor(index);
  const QString name = shownName(known.path);
  if (now.size < 0) {
    known = Stamp{};  // told once; the next save starts a new stamp
    memo->setModifiedFlag(true);
    if (index == m_documents.activeIndex()) m_workspace.enableSave(true);
    ui().showMessage(deletedNotice(name));
    return;
  }
  known = now;  // asked once per version of the file
  const QString question = memo->modifiedFlag() ? reloadLosingEditsQuestion(name) : reloadQuestion(name);
  if (ui().askYesNo(question) != Answer::Yes) return;
  reload(index, known.path);
}

bool DiskWatch::confirmSave(int index, const QString& path) {
  const Stamp& base = m_loaded[index];
  if (!base.known || base.path != path) return true;
  const Stamp now = stampOf(path);
  // A deleted file is written back, as the user was told when it went.
  if (now.size < 0 || now.sameVersion(base)) return true;
  // Keeping the window in front all along, the user may never have been asked about it.
  ui().beep();
  const int chosen = ui().askWithButtons(overwriteQuestion(shownName(path)), overwriteButtons());
  if (chosen == 0) return true;
  if (chosen == 1) reload(index, path);
  return false;
}

void DiskWatch::reload(int index, const QString& path) {
  TPlusMemo* memo = m_documents.editor(index);
  memo->reloadFromFile(path);
  memo->setModifiedFlag(false);
  if (index == m_documents.activeIndex()) m_workspace.enableSave(false);
}

}  // namespace orvane
