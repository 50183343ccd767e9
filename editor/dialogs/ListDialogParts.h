#pragma once
// The part the two list dialogs share: the "Rows" group (a number box with arrows, 1 to 99)
// above the grid of item texts, one column, one row per item.
#include <QString>

class QBoxLayout;
class QDialog;
class QLineEdit;

namespace platform {
class UpDown;
}  // namespace platform

namespace orvane {

class StringGrid;

struct ItemRows {
  QLineEdit* edit;
  platform::UpDown* upDown;
  StringGrid* grid;
};

// Adds the group and the grid to `layout`; the box is named `editName`, the grid `gridName`.
ItemRows addItemRows(QDialog& dialog, QBoxLayout* layout, const QString& editName, const QString& gridName);

}  // namespace orvane
