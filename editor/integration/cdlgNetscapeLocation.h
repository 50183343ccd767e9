#pragma once
// "Choose Netscape Location": the file name of the browser program that takes the DDE
// open requests.
#include <QDialog>

class QGroupBox;
class QLineEdit;
class QPushButton;

namespace platform {
class FilePickButton;
}  // namespace platform

namespace orvane {

class TdlgNetscapeLocation : public QDialog {
  Q_OBJECT
public:
  explicit TdlgNetscapeLocation(QWidget* parent = nullptr);

  QGroupBox* Bevel1 = nullptr;
  QLineEdit* edtNetscapeLocation = nullptr;
  platform::FilePickButton* edtNetscapeLocationButton = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
};

}  // namespace orvane
