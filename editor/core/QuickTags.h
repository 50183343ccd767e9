#pragma once
// The one-click tag commands of the toolbar pages Standard, Fonts, Lists, Tables and Frames
// and of their three popup menus, as one table of rows.
#include <QString>
#include <span>

#include "editor/core/Dialect.h"

namespace orvane {

enum class QuickOp {
  Html1,   // inserts `open` at the selection start
  Html2,   // wraps the selection in `open` and `close`
  Popup,   // opens the popup menu named by `open`
  Dialog,  // opens a dialog; its area connects the button
  Cancel,  // a menu item that only closes its menu
};

// How a text caption is drawn; pictures carry no style.
enum class CaptionStyle { Plain, Red, Blue, Green };

struct QuickTagRow {
  const char* owner;    // page ("tsStandard" ...) or popup menu ("pmClear" ...) holding the control
  const char* control;  // objectName
  const char* caption;  // text on the button or menu item; nullptr for a picture button
  const char* hint;     // tool tip; nullptr for menu items
  QuickOp op;
  const char* open = nullptr;
  const char* close = nullptr;
  CaptionStyle style = CaptionStyle::Plain;
  bool halfHeight = false;  // the small buttons stacked two above two on the Fonts page
};

// Every row, pages and menus in the order their controls appear.
std::span<const QuickTagRow> quickTagRows();

// What a text row inserts in `dialect`: the row's own texts for the classic mark-up; for
// HTML5 lower-case tags, quoted values (an attribute button then leaves the caret between
// the quotes) and CSS in place of what HTML5 dropped.
struct QuickTagTexts {
  QuickOp op;
  QString open;
  QString close;
};
QuickTagTexts quickTagTexts(const QuickTagRow& row, Dialect dialect);

// The style sheet that draws a caption in `style` (empty for plain captions).
QString quickTagCaptionStyle(CaptionStyle style);
// The picture of a picture button (":/icons/<control>.svg"); empty for a caption button.
QString quickTagIcon(const QuickTagRow& row);

}  // namespace orvane
