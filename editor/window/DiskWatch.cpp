#include "editor/window/DiskWatch.h"

#include <sys/stat.h>

#include <QEvent>
#include <QFile>
#include <QLineEdit>
#include <QToolButton>

#include "editor/window/corvane.h"
#include "platform/AppError.h"
#include "platform/NameBytes.h"
#include "platform/NamedFiles.h"
#include "platform/UiServices.h"

namespace orvane {

using namespace ::platform;

namespace {

QString shownName(const QString& path) { return visibleName(fileNamePart(path)); }

}  // namespace

DiskWatch::DiskWatch(TForm1* form) : QObject(form), m_form(form) {
  for (int i = 0; i < TForm1::SlotCount; ++i) {
    auto remember = [this, i](const QString& path) { m_asked[i] = m_loaded[i] = stampOf(path); };
    connect(form->Memo[i], &TPlusMemo::fileLoaded, this, remember);
    connect(form->Memo[i], &TPlusMemo::fileSaved, this, remember);
    // A slot that is closed or gets another path forgets its old file.
    connect(form->Edit[i], &QLineEdit::textChanged, this, [this, i](const QString& path) {
      if (m_asked[i].path != path) m_asked[i] = Stamp{};
      if (m_loaded[i].path != path) m_loaded[i] = Stamp{};
    });
  }
  form->beforeSaveOverFile = [this](int index, const QString& path) { return confirmSave(index, path); };
  form->installEventFilter(this);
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
  if (watched == m_form && event->type() == QEvent::ActivationChange && m_form->isActiveWindow())
    runGuarded([this] { checkAll(); });
  return QObject::eventFilter(watched, event);
}

void DiskWatch::checkAll() {
  // The questions themselves move the activation: one pass at a time.
  if (m_checking) return;
  m_checking = true;
  for (int i = 0; i < TForm1::SlotCount; ++i) check(i);
  m_checking = false;
}

void DiskWatch::check(int index) {
  Stamp& known = m_asked[index];
  if (!known.known || known.path != m_form->Edit[index]->text()) return;
  const Stamp now = stampOf(known.path);
  if (now.sameVersion(known)) return;
  TPlusMemo* memo = m_form->Memo[index];
  const QString name = shownName(known.path);
  if (now.size < 0) {
    known = Stamp{};  // told once; the next save starts a new stamp
    memo->setModifiedFlag(true);
    if (memo == m_form->ActiveMemo) m_form->sbSave->setEnabled(true);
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
  TPlusMemo* memo = m_form->Memo[index];
  memo->reloadFromFile(path);
  memo->setModifiedFlag(false);
  if (memo == m_form->ActiveMemo) m_form->sbSave->setEnabled(false);
}

}  // namespace orvane
