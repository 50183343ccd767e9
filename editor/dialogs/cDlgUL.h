#pragma once
// The unordered list dialog: the bullet, the number of items and their texts.
#include <QDialog>

#include "editor/dialogs/ListBuilder.h"

class QLineEdit;
class QRadioButton;

namespace platform {
class UpDown;
}  // namespace platform

namespace orvane {

class StringGrid;

class TDlgUL : public QDialog {
  Q_OBJECT
public:
  explicit TDlgUL(QWidget* parent = nullptr);

  BulletType bulletType() const;
  void EditRow2Change();

  QRadioButton* RadioButtonDisc;
  QRadioButton* RadioButtonCircle;
  QRadioButton* RadioButtonSquare;
  QLineEdit* EditRow2;
  platform::UpDown* UpDown1;
  StringGrid* StringGridUL;
};

}  // namespace orvane
