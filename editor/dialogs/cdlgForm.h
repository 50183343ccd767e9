#pragma once
#include <QDialog>

class QComboBox;
class QLineEdit;

namespace orvane {

// "Form": name, method and action of a FORM tag.
class TdlgForm : public QDialog {
  Q_OBJECT
public:
  explicit TdlgForm(QWidget* parent = nullptr);

  QLineEdit* edtFormName;
  QComboBox* cbFormMethod;
  QLineEdit* edtFormAction;
};

}  // namespace orvane
