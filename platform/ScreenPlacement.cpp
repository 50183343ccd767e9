#include "platform/ScreenPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace platform {

void centreOnScreen(QWidget& window) {
  QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  // Never larger than the screen: a window wider than it would put its buttons out of reach.
  const QSize margins = window.frameGeometry().size() - window.size();
  const QSize fits = window.size().boundedTo(area.size() - margins);
  if (fits != window.size()) window.resize(fits);
  QRect frame = window.frameGeometry();
  frame.moveCenter(area.center());
  // Its top left corner (title bar, first buttons) stays on the screen whatever the size.
  frame.moveTopLeft(QPoint(qMax(frame.left(), area.left()), qMax(frame.top(), area.top())));
  window.move(frame.topLeft());
}

}  // namespace platform
