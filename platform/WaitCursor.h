#pragma once
// The hourglass cursor for the length of one scope: restored on every way out, errors included.
#include <QCursor>
#include <QGuiApplication>

namespace platform {

class WaitCursor {
public:
  WaitCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
  ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace platform
