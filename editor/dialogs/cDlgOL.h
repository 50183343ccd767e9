#pragma once
// The ordered list dialog: the numbering type, the number of items and their texts.
#include <QDialog>

class QLineEdit;

namespace platform {
class RadioGroup;
}  // namespace platform

namespace platform {
class UpDown;
}  // namespace platform

namespace orvane {

class StringGrid;

class TDlgOL : public QDialog {
  Q_OBJECT
public:
  explicit TDlgOL(QWidget* parent = nullptr);

  void EditRow1Change();

  platform::RadioGroup* RadioGroupType;
  QLineEdit* EditRow1;
  platform::UpDown* UpDown1;
  StringGrid* StringGridOL;
};

}  // namespace orvane
