#pragma once
#include <QDialog>

class QLineEdit;

namespace orvane {

// "Class Name": the class of a DIV, SPAN or P element.
class TdlgClassName : public QDialog {
  Q_OBJECT
public:
  explicit TdlgClassName(QWidget* parent = nullptr);

  QLineEdit* edtClassName;
};

}  // namespace orvane
