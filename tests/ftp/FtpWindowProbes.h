#pragma once
// Reading what the FTP window shows and driving it as a user does, for its tests.
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTest>

#include "ftp/window/cdlgConnect.h"
#include "ftp/window/cftp.h"
#include "tests/support/DialogQueue.h"

using namespace platform;
using namespace pelftp;

// The texts of a list's entries, top to bottom.
inline QStringList items(const QListWidget* list) {
  QStringList texts;
  for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
  return texts;
}

// The status area's lines.
inline QStringList statusLines(const TForm1& w) { return w.Memo1->toPlainText().split('\n', Qt::SkipEmptyParts); }

// Whether `first` and `second` are both among the lines, `first` before `second`.
inline bool linesInOrder(const QStringList& lines, const QString& first, const QString& second) {
  const qsizetype a = lines.indexOf(first);
  return a >= 0 && lines.indexOf(second, a + 1) > a;
}

// Selects the entries shown as `shown`, as clicks with Ctrl would; a missing one fails the test.
inline void selectEntries(QListWidget* list, const QStringList& shown) {
  list->clearSelection();
  for (const QString& text : shown) {
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable(text + " in " + items(list).join('|')));
    found.first()->setSelected(true);
  }
}

// Selects the entries and runs the list's click handler, as the window would after the clicks.
inline void choose(TForm1& w, QListWidget* list, const QStringList& shown) {
  selectEntries(list, shown);
  if (list == w.remotePanel().LbDirRemote)
    w.remotePanel().LbDirRemoteClick();
  else if (list == w.remotePanel().LbFileRemote)
    w.remotePanel().LbFileRemoteClick();
  else
    w.localPanel().FileListBox1Click();
}

// The Connect dialog filled in and accepted: host, user, password and the local folder, in
// active mode (the scripted server takes only that) unless `passive`.
inline DialogQueue::Step connectAnswer(const QString& host, const QString& user, const QString& password,
                                       const QString& localFolder, bool viaTemporaryName = false,
                                       bool passive = false) {
  return [=](QDialog& d) {
    auto& c = static_cast<TDlgConnect&>(d);
    c.EditHostName->setText(host);
    c.EditUserID->setText(user);
    c.EditPassword->setText(password);
    c.DirectoryEdit1->setText(localFolder);
    c.CheckTempUpload->setChecked(viaTemporaryName);
    c.cbPassive->setChecked(passive);
    return int(QDialog::Accepted);
  };
}
