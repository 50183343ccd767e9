#pragma once
#include <QDialog>

#include "editor/dialogs/ElementBuilders.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace platform {
class UpDown;
}  // namespace platform

namespace orvane {

// "Horizontal Rule": alignment, size, width and shading of an HR tag.
class TDlgHR : public QDialog {
  Q_OBJECT
public:
  explicit TDlgHR(QWidget* parent = nullptr);
  HrValues values() const;

  QComboBox* CBAlign;
  QLineEdit* EditSize;
  platform::UpDown* UpDown1;
  QLineEdit* EditWidth;
  platform::UpDown* UpDown2;
  QCheckBox* CheckBox1;
};

}  // namespace orvane
