#pragma once
// The "Tag List" toolbar page and the lists dialog of the top-left button panel.
#include "editor/window/Area.h"

class QComboBox;
class QToolButton;

namespace platform {
class TIniFile;
}  // namespace platform

namespace orvane {

class TDlgTagandAttrib;
struct ListInsertion;

class TagListArea : public Area {
  Q_OBJECT
public:
  // `sbLists`: the panel's button that opens the lists dialog.
  TagListArea(Workspace& workspace, QWidget* page, QToolButton* sbLists);

  void readSettings(const platform::TIniFile& ini);
  void writeSettings(platform::TIniFile& ini) const;

  QComboBox* cbTagList1 = nullptr;
  QComboBox* cbTagList2 = nullptr;
  QToolButton* sbTagList1 = nullptr;
  QToolButton* sbTagList2 = nullptr;
  // The lists dialog, created once with the window and shown again and again.
  TDlgTagandAttrib* DlgTagandAttrib = nullptr;

  void sbTagList1Click();
  void sbTagList2Click();
  void sbListsClick();

private:
  // Inserts what a picked list entry stands for: wrapped around the selection or at its start.
  void insertListEntry(const ListInsertion& insertion);
};

}  // namespace orvane
