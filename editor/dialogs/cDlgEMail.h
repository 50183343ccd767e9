#pragma once
#include <QDialog>

class QLineEdit;

namespace orvane {

// "E-Mail": address and description of a mailto link.
class TDlgEMail : public QDialog {
  Q_OBJECT
public:
  explicit TDlgEMail(QWidget* parent = nullptr);

  QLineEdit* EditEMail;
  QLineEdit* EditDescription;
};

}  // namespace orvane
