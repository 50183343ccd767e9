#pragma once
// The table and frame wizards and the three lists (buttons on the Tables, Frames and Lists
// pages, which the quick tags build).
#include <QHash>

#include "editor/window/Area.h"

class QToolButton;

namespace orvane {

class TablesFramesListsArea : public Area {
  Q_OBJECT
public:
  // `buttons`: the toolbar buttons by objectName; this area serves the ones of its commands.
  TablesFramesListsArea(Workspace& workspace, const QHash<QString, QToolButton*>& buttons);

  void sbTableWizClick();
  void sbFrameWizardClick();
  void sbOrderedListClick();
  void sbUnorderedListClick();
  void sbDefinitionListClick();

private:
  // Asks before a table or list of many lines goes in and refuses an absurd one.
  bool confirmLargeInsert(qint64 lines, const QString& what);
};

}  // namespace orvane
