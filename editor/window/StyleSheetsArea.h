#pragma once
// The "Style Sheets" toolbar page: links to style sheets, style blocks, rules and classes.
#include "editor/window/Area.h"

class QToolButton;

namespace orvane {

class StyleSheetsArea : public Area {
  Q_OBJECT
public:
  StyleSheetsArea(Workspace& workspace, QWidget* page);

  QToolButton* CSS = nullptr;
  QToolButton* sbStyle = nullptr;
  QToolButton* sbStyTypeClass = nullptr;
  QToolButton* sbStyleDiv = nullptr;
  QToolButton* sbStyleSpan = nullptr;
  QToolButton* sbStyleParagraph = nullptr;
  QToolButton* sbStyleLink = nullptr;
  QToolButton* sbStyImage = nullptr;
  void CSSClick();
  void sbStyleClick();
  void sbStyTypeClassClick();
  void sbStyleDivClick();
  void sbStyleSpanClick();
  void sbStyleParagraphClick();
  void sbStyleLinkClick();
  void sbStyImageClick();

private:
  // Asks for a class name and wraps the selection in `tag` carrying it.
  void wrapInClassElement(const QString& tag);
};

}  // namespace orvane
