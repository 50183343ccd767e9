// The "Custom" toolbar page: ten buttons the user defines with "Setup".
#include <QToolButton>

#include "editor/custom/cdlgCustom.h"
#include "editor/workspace/corvane.h"
#include "platform/DialogRunner.h"
#include "platform/TIniFile.h"

namespace {
// All three keys of button n live in this section: "Caption<n>", "C<n>Open" and "C<n>Close".
const QString kCustomSection = QStringLiteral("CustomButton");
}

void TForm1::setupCustomPage() {
  sbSetupCustom = addSpeedButton(tsCustom, "sbSetupCustom", QStringLiteral("Setup"),
                                 QStringLiteral("Customize your own buttons."));
  connectClick(sbSetupCustom, &TForm1::sbSetupCustomClick);
  // Entry i must be the handler of button i+1, so the order here has to match sbC and the numbers
  // passed to customButtonClick.
  static constexpr void (TForm1::*handlers[10])() = {
      &TForm1::sbC1Click, &TForm1::sbC2Click, &TForm1::sbC3Click, &TForm1::sbC4Click, &TForm1::sbC5Click,
      &TForm1::sbC6Click, &TForm1::sbC7Click, &TForm1::sbC8Click, &TForm1::sbC9Click, &TForm1::sbC10Click};
  for (int i = 0; i < 10; ++i) {
    const QByteArray name = "sbC" + QByteArray::number(i + 1);
    sbC[i] = addSpeedButton(tsCustom, name.constData(), QString::number(i + 1), QString());
    // Each button starts disabled with its number as its caption.
    sbC[i]->setEnabled(false);
    connectClick(sbC[i], handlers[i]);
  }
  // The stretch after the eleven buttons packs them at the start of the row.
  if (auto* row = qobject_cast<QBoxLayout*>(tsCustom->layout())) row->addStretch(1);
}

void TForm1::sbSetupCustomClick() {
  // The dialog asks with n from customButtonNumber, which is 1 to 10, so n-1 indexes sbC,
  // CustomOpen and CustomClose.
  TdlgCustom dialog(
      [this](int n) { return CustomButtonDefinition{sbC[n - 1]->text(), CustomOpen[n - 1], CustomClose[n - 1]}; },
      this);
  if (execDialog(dialog) != QDialog::Accepted) return;
  const int n = customButtonNumber(dialog.cbButtonNumber->currentText());
  // The number box is editable, so text such as "11" or "" gives 0, and nothing is saved.
  if (n == 0) return;
  const QString number = QString::number(n);
  const QString caption = dialog.edtCaption->text();
  const QString openText = dialog.edtOpeningTag->text();
  const QString closeText = dialog.edtClosingTag->text();

  // Written at once, in this order: a failing write stops the setup before the toolbar changes.
  TIniFile ini(settingsFileName());
  ini.WriteString(kCustomSection, QStringLiteral("Caption") + number, caption);
  ini.WriteString(kCustomSection, QStringLiteral("C%1Open").arg(number), openText);
  ini.WriteString(kCustomSection, QStringLiteral("C%1Close").arg(number), closeText);

  QToolButton* button = sbC[n - 1];
  button->setText(caption);
  CustomOpen[n - 1] = openText;
  CustomClose[n - 1] = closeText;
  // An empty opening text leaves the button's enabled state as it was.
  if (!openText.isEmpty()) button->setEnabled(true);
  // With an empty caption, button 3 shows "3" and is disabled whatever its opening text. Caption3
  // is rewritten as "3", so the stored caption matches the toolbar.
  if (button->text().isEmpty()) {
    button->setText(number);
    button->setEnabled(false);
    ini.WriteString(kCustomSection, QStringLiteral("Caption") + number, number);
  }
}

void TForm1::customButtonClick(int n) {
  // A closing text sends both texts to html2. Without one, only the opening text goes to html1.
  const QString& closeText = CustomClose[n - 1];
  if (!closeText.isEmpty())
    html2(CustomOpen[n - 1], closeText);
  else
    html1(CustomOpen[n - 1]);
}

// Each handler fixes its button's number, 1 to 10.
void TForm1::sbC1Click() { customButtonClick(1); }
void TForm1::sbC2Click() { customButtonClick(2); }
void TForm1::sbC3Click() { customButtonClick(3); }
void TForm1::sbC4Click() { customButtonClick(4); }
void TForm1::sbC5Click() { customButtonClick(5); }
void TForm1::sbC6Click() { customButtonClick(6); }
void TForm1::sbC7Click() { customButtonClick(7); }
void TForm1::sbC8Click() { customButtonClick(8); }
void TForm1::sbC9Click() { customButtonClick(9); }
void TForm1::sbC10Click() { customButtonClick(10); }
