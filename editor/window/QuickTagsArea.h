#pragma once
// The one-click tag buttons of the Standard, Fonts, Lists, Tables and Frames pages and their
// three popup menus, built from the quick tag table. Buttons whose rows open a dialog are
// built here and served by the composition areas.
#include <QHash>

#include "editor/window/Area.h"

class QMenu;
class QToolButton;

namespace orvane {

struct QuickTagRow;

class QuickTagsArea : public Area {
  Q_OBJECT
public:
  // `pages`: the toolbar pages by objectName ("tsStandard" ...).
  QuickTagsArea(Workspace& workspace, const QHash<QString, QWidget*>& pages);

  // Every button built, by objectName.
  const QHash<QString, QToolButton*>& buttons() const { return m_buttons; }

  QMenu* pmClear = nullptr;
  QMenu* pmAlign = nullptr;
  QMenu* pmTarget = nullptr;
  void sbClearClick();
  void sbAlignClick();
  void sbTargetClick();

private:
  // Runs the text command of one quick-tag row (html1 or html2 with its texts).
  void quickTagClick(const QuickTagRow& row);
  void buildPage(const char* pageName, QWidget* page);
  void fillMenu(const char* menuName, QMenu* menu);
  // Opens a popup menu with its top left corner just below `button`.
  static void popupBelow(QMenu* menu, const QWidget* button);
  QHash<QString, QToolButton*> m_buttons;
};

}  // namespace orvane
