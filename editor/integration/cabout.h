/*
 * Declares the About box, with its labels and button as public members and an event filter that
 * makes Label3 open WebAddress.
 */
#pragma once
// The editor's About box.
#include <QDialog>

class QLabel;
class QPushButton;

namespace orvane {

class TAboutBox : public QDialog {
  Q_OBJECT
public:
  // Shown as Label3's text and opened by Label3Click.
  static const QString WebAddress;

  explicit TAboutBox(QWidget* parent = nullptr);

  QLabel* ProgramIcon = nullptr;
  QLabel* ProductName = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Version = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Copyright = nullptr;
  QLabel* Label3 = nullptr;
  QPushButton* OKButton = nullptr;

  void Label3Click();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace orvane
