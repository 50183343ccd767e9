#pragma once
// The setup dialog of the ten custom buttons: a button number and that button's caption,
// opening and closing texts.
#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace orvane {

// One custom button as the toolbar shows it.
struct CustomButtonDefinition {
  QString caption;
  QString openText;
  QString closeText;
};

class TdlgCustom : public QDialog {
  Q_OBJECT
public:
  // `definitionOf(n)` gives button n's (1..10) current definition when a number is chosen.
  explicit TdlgCustom(std::function<CustomButtonDefinition(int)> definitionOf, QWidget* parent = nullptr);

  QLabel* Label1 = nullptr;
  QComboBox* cbButtonNumber = nullptr;
  QLabel* Label2 = nullptr;
  QLineEdit* edtCaption = nullptr;
  QLabel* Label3 = nullptr;
  QLineEdit* edtOpeningTag = nullptr;
  QLabel* Label4 = nullptr;
  QLineEdit* edtClosingTag = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;

  void cbButtonNumberChange();

private:
  std::function<CustomButtonDefinition(int)> m_definitionOf;
};

// The button number a text names: 1 to 10 for exactly "1" to "10", else 0.
int customButtonNumber(const QString& text);

}  // namespace orvane
