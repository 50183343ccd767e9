#include "editor/window/SpeedButton.h"

#include <QIcon>
#include <QLayout>
#include <QToolButton>

#include "platform/PaletteIcon.h"

namespace orvane {

using namespace ::platform;

QToolButton* addSpeedButton(QWidget* page, const char* name, const QString& caption, const QString& hint,
                            const QString& iconName) {
  auto* button = new QToolButton(page);
  button->setObjectName(QLatin1String(name));
  button->setAutoRaise(true);
  button->setToolTip(hint);
  button->setMinimumSize(23, 22);
  // Dark ink is drawn light on a dark desktop.
  const QIcon icon = iconName.isEmpty() ? QIcon() : paletteIcon(iconName, button->palette());
  // A picture that cannot be drawn (no SVG plug-in) would leave a blank button: the button
  // then shows its caption, or its hint where it has no caption.
  if (!icon.pixmap(QSize(16, 16)).isNull()) {
    button->setIcon(icon);
    button->setIconSize(QSize(16, 16));
  } else {
    button->setText(caption.isEmpty() ? hint : caption);
  }
  if (page && page->layout()) page->layout()->addWidget(button);
  return button;
}

}  // namespace orvane
