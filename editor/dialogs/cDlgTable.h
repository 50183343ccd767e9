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

using namespace ::platform;

class StringGrid;

class TDlgTable : public QDialog {
  Q_OBJECT
public:
  TDlgTable(SharedColorChooser& colorChooser, QWidget* parent = nullptr);

  // The values as the builder takes them.
  TableValues values() const;

  void EditRowChange();
  void EditColumnChange();
  void EditBkgColorClick();

  QLineEdit* EditCaption;
  QLineEdit* EditRow;
  UpDown* UpDownRow;
  QLineEdit* EditColumn;
  UpDown* UpDownColumn;
  QLineEdit* EditTWidth;
  UpDown* UpDownTWidth;
  QCheckBox* CBWidthPer;
  QLineEdit* EditBorWidth;
  UpDown* UpDownBorWidth;
  QLineEdit* EditCPad;
  UpDown* UpDownCP;
  QLineEdit* EditCSpace;
  UpDown* UpDownCS;
  QComboBox* CBAlign;
  QComboBox* CBVAlign;
  QCheckBox* CBBkgColor;
  ColorBox* EditBkgColor;
  StringGrid* StringGridTable;

private:
  SharedColorChooser& m_colorChooser;
};

}  // namespace orvane
