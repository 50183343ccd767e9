#pragma once
// The flat buttons of the toolbar pages and of the top-left button panel.
#include <QString>

class QToolButton;
class QWidget;

// A flat button named `name` added to `page`'s layout, with the hint as tool tip. It shows
// the picture `iconName`; where that cannot be drawn, its caption (or else its hint).
QToolButton* addSpeedButton(QWidget* page, const char* name, const QString& caption, const QString& hint,
                            const QString& iconName = QString());
