#pragma once
// "Choose Netscape Location": the file name of the browser program that takes the DDE
// open requests.
#include <QDialog>

class FilePickButton;
class QGroupBox;
class QLineEdit;
class QPushButton;

class TdlgNetscapeLocation : public QDialog {
  Q_OBJECT
public:
  explicit TdlgNetscapeLocation(QWidget* parent = nullptr);

  QGroupBox* Bevel1 = nullptr;
  QLineEdit* edtNetscapeLocation = nullptr;
  FilePickButton* edtNetscapeLocationButton = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
};
