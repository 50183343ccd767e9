#pragma once
// The frame wizard's builder: the chosen layout and the settings of its frames in, the
// lines of the FRAMESET block out. Every value is text written as it stands.
#include <QString>
#include <QStringList>
#include <array>

#include "editor/core/Dialect.h"

namespace orvane {

// The settings of one frame, as its tab page holds them.
struct FrameSlot {
  QString name;
  QString url;
  QString scrolling = QStringLiteral("Auto");
  bool noResize = true;
  QString width;
  QString height;
};
using FrameSlots = std::array<FrameSlot, 4>;

// A layout of the layout box: how many frames it uses and the size boxes it offers with
// their starting texts (an empty text: the box is not offered).
struct FrameLayout {
  QString name;
  int frames;
  QString width1, height1, width2, height2, height3;
};

// The six layouts, in the order of the layout box.
const std::array<FrameLayout, 6>& frameLayouts();
// The index of the layout named exactly `text`, or -1.
int frameLayoutIndex(const QString& text);

// "{indent}<FRAME name=... src=... scrolling=...[ noresize]>" with its line break.
QString frameLine(const FrameSlot& frame, int indent);
// The block's lines, each ending with "\r\n"; none when `layoutText` names no layout.
// HTML5 has no frames: its block is a note and the same layout as flex boxes of iframes.
QStringList buildFrameset(const QString& layoutText, const FrameSlots& frames, Dialect dialect = Dialect::Html32);

// The source URL of a picked file: without the quotes a picker puts around a name holding
// a blank, relative to the active document (or to `paneFolder` for an untitled one), in
// lower case.
QString FrameUrl(const QString& pickedName, const QString& documentPath, const QString& paneFolder);

}  // namespace orvane
