#pragma once
// A colour value as the documents know it: red in the lowest byte, green in the next,
// blue in the third; 0x80000000..0x80000018 name the desktop theme's display colours and
// 0x1FFFFFFF means no colour.
#include <QColor>
#include <QtGlobal>

namespace platform {

using TColor = quint32;

constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clSystemBase = 0x80000000;
constexpr TColor clWindow = 0x80000005;
constexpr TColor clBtnFace = 0x8000000F;
constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;

inline TColor rgbToTColor(int r, int g, int b) { return TColor(r) | (TColor(g) << 8) | (TColor(b) << 16); }
inline TColor toTColor(const QColor& c) { return rgbToTColor(c.red(), c.green(), c.blue()); }
// System colours resolve through the application palette.
QColor toQColor(TColor color);
// The RGB value a colour shows as (system colours resolved).
TColor colorToRgb(TColor color);

// The shared colour chooser of a window: it remembers the colour last picked, so every
// command that picks a colour opens it on that colour.
class SharedColorChooser {
public:
  TColor color = clBlack;
  // Opens the chooser on `color`; true and `color` updated when the user picked one.
  bool execute();
};

}  // namespace platform
