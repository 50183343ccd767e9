#pragma once
// Reading what the FTP window shows, for its tests.
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStringList>

#include "ftp/cftp.h"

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
