#include "platform/TColor.h"

#include <QApplication>
#include <QPalette>

#include "platform/UiServices.h"

namespace platform {

namespace {
// Display colours of the desktop theme by their index, as far as Qt's palette knows them.
QColor systemColor(int index) {
  const QPalette p = QApplication::palette();
  switch (index) {
    case 0:
      return p.color(QPalette::Dark);  // scroll bar
    case 1:
      return p.color(QPalette::Window);  // background (desktop)
    case 2:
      return p.color(QPalette::Highlight);  // active caption
    case 3:
      return p.color(QPalette::Mid);  // inactive caption
    case 4:
      return p.color(QPalette::Window);  // menu
    case 5:
      return p.color(QPalette::Base);  // window
    case 6:
      return p.color(QPalette::Shadow);  // window frame
    case 7:
      return p.color(QPalette::WindowText);  // menu text
    case 8:
      return p.color(QPalette::Text);  // window text
    case 9:
      return p.color(QPalette::HighlightedText);  // caption text
    case 10:
      return p.color(QPalette::Mid);  // active border
    case 11:
      return p.color(QPalette::Midlight);  // inactive border
    case 12:
      return p.color(QPalette::Dark);  // app workspace
    case 13:
      return p.color(QPalette::Highlight);
    case 14:
      return p.color(QPalette::HighlightedText);
    case 15:
      return p.color(QPalette::Button);  // button face
    case 16:
      return p.color(QPalette::Dark);  // button shadow
    case 17:
      return p.color(QPalette::Disabled, QPalette::Text);  // grey text
    case 18:
      return p.color(QPalette::ButtonText);
    case 19:
      return p.color(QPalette::Inactive, QPalette::HighlightedText);
    case 20:
      return p.color(QPalette::Light);  // button highlight
    case 21:
      return p.color(QPalette::Shadow);  // 3D dark shadow
    case 22:
      return p.color(QPalette::Midlight);  // 3D light
    case 23:
      return p.color(QPalette::ToolTipText);  // info text
    case 24:
      return p.color(QPalette::ToolTipBase);  // info background
    default:
      return QColor(Qt::black);
  }
}
}  // namespace

QColor toQColor(TColor color) {
  if (color == clNone) return QColor();
  if (color >= clSystemBase && color <= clSystemBase + 0x18) return systemColor(int(color - clSystemBase));
  return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

TColor colorToRgb(TColor color) {
  const QColor c = toQColor(color);
  return c.isValid() ? toTColor(c) : color;
}

bool SharedColorChooser::execute() {
  const auto picked = ui().chooseColor(toQColor(color));
  if (!picked) return false;
  color = toTColor(*picked);
  return true;
}

}  // namespace platform
