#pragma once
// Toolbar pictures that stay readable on a dark desktop.
#include <QIcon>
#include <QString>

class QPalette;

namespace platform {

// The SVG picture at `path` drawn for `palette`. On a dark palette (text lighter than the
// buttons) every colour of it that would hardly show against the button colour (contrast
// below 3:1, as black ink does) is drawn in the button text colour instead; the other
// colours, and every colour on a light palette, stay as drawn.
// A null icon when the picture cannot be read.
QIcon paletteIcon(const QString& path, const QPalette& palette);

// The WCAG contrast ratio of two colours, 1 to 21.
double contrastRatio(const QColor& a, const QColor& b);

}  // namespace platform
