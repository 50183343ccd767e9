#pragma once
// Finding a window's or dialog's controls by their names, and pressing a dialog's buttons
// with the mouse, as every window test does.
#include <QAbstractButton>
#include <QDialog>
#include <QTest>

// The child named `name`; a missing one is reported (the test then fails on the null).
template <typename T>
T* child(const QObject& parent, const char* name) {
  T* w = parent.findChild<T*>(QLatin1String(name));
  if (!w) qWarning("no control %s", name);
  return w;
}

// Clicks the dialog's button `name` and gives the dialog's result.
inline int pressButton(QDialog& dialog, const char* name) {
  QTest::mouseClick(child<QAbstractButton>(dialog, name), Qt::LeftButton);
  return dialog.result();
}

inline int pressOk(QDialog& dialog, const char* name = "btnOK") { return pressButton(dialog, name); }
inline int pressCancel(QDialog& dialog, const char* name = "btnCancel") { return pressButton(dialog, name); }
