#include "editor/window/DiskWatch.h"

#include <sys/stat.h>

#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>

#include "editor/window/corvane.h"
#include "platform/AppError.h"
#include "platform/UiServices.h"

DiskWatch::DiskWatch(TForm1* form) : QObject(form), m_form(form) {
  for (int i = 0; i < TForm1::SlotCount; ++i) {
    auto remember = [this, i](const QString& path) { m_stamps[i] = stampOf(path); };
    connect(form->Memo[i], &TPlusMemo::fileLoaded, this, remember);
    connect(form->Memo[i], &TPlusMemo::fileSaved, this, remember);
    // A slot that is closed or gets another path forgets its old file.
    connect(form->Edit[i], &QLineEdit::textChanged, this, [this, i](const QString& path) {
      if (m_stamps[i].path != path) m_stamps[i] = Stamp{};
    });
  }
  form->installEventFilter(this);
}

QString DiskWatch::reloadQuestion(const QString& name) {
  return name + QStringLiteral(" was changed by another program. Reload it?");
}

QString DiskWatch::reloadLosingEditsQuestion(const QString& name) {
  return name + QStringLiteral(" was changed by another program. Reload it and lose the changes made here?");
}

QString DiskWatch::deletedNotice(const QString& name) {
  return name + QStringLiteral(" was deleted by another program. It is kept here as changed; save it to write it back.");
}

DiskWatch::Stamp DiskWatch::stampOf(const QString& path) {
  Stamp stamp;
  stamp.path = path;
  stamp.known = true;
  const QFileInfo info(path);
  if (!info.exists()) return stamp;
  stamp.size = info.size();
  stamp.modified = info.lastModified();
  // A file replaced by a rename (how most programs save) gets a new inode.
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) == 0) stamp.inode = quint64(st.st_ino);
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
  Stamp& known = m_stamps[index];
  if (!known.known || known.path != m_form->Edit[index]->text()) return;
  const Stamp now = stampOf(known.path);
  if (now.size == known.size && now.modified == known.modified && now.inode == known.inode) return;
  TPlusMemo* memo = m_form->Memo[index];
  const QString name = fileNamePart(known.path);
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
  memo->loadFromFile(known.path);
  memo->setModifiedFlag(false);
  if (memo == m_form->ActiveMemo) m_form->sbSave->setEnabled(false);
}
