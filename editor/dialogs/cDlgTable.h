#pragma once
// The table wizard: attributes, caption, row and column counts and the text of every cell.
#include <QDialog>

#include "editor/dialogs/TableBuilder.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace platform {
class SharedColorChooser;
}  // namespace platform

namespace platform {
class ColorBox;
class UpDown;
}  // namespace platform

namespace orvane {

class StringGrid;

class TDlgTable : public QDialog {
  Q_OBJECT
public:
  TDlgTable(platform::SharedColorChooser& colorChooser, QWidget* parent = nullptr);

  // The values as the builder takes them.
  TableValues values() const;

  void EditRowChange();
  void EditColumnChange();
  void EditBkgColorClick();

  QLineEdit* EditCaption;
  QLineEdit* EditRow;
  platform::UpDown* UpDownRow;
  QLineEdit* EditColumn;
  platform::UpDown* UpDownColumn;
  QLineEdit* EditTWidth;
  platform::UpDown* UpDownTWidth;
  QCheckBox* CBWidthPer;
  QLineEdit* EditBorWidth;
  platform::UpDown* UpDownBorWidth;
  QLineEdit* EditCPad;
  platform::UpDown* UpDownCP;
  QLineEdit* EditCSpace;
  platform::UpDown* UpDownCS;
  QComboBox* CBAlign;
  QComboBox* CBVAlign;
  QCheckBox* CBBkgColor;
  platform::ColorBox* EditBkgColor;
  StringGrid* StringGridTable;

private:
  platform::SharedColorChooser& m_colorChooser;
};

}  // namespace orvane
