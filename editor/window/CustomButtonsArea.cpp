// The "Custom" toolbar page: ten buttons the user defines with "Setup".
#include <QToolButton>

#include "editor/custom/cdlgCustom.h"
#include "editor/window/CustomButtonsArea.h"
#include "editor/window/SpeedButton.h"
#include "platform/DialogRunner.h"
#include "platform/TIniFile.h"

namespace {
const QString kCustomSection = QStringLiteral("CustomButton");
}

// Builds the Setup button and then ten buttons captioned 1 to 10. Each starts disabled until
// readSettings or a setup gives it an opening text. The stretch is added only when the page's
// layout is a box layout, keeping the buttons packed at its start.
CustomButtonsArea::CustomButtonsArea(Workspace& workspace, QWidget* page) : Area(workspace) {
  QWidget* tsCustom = page;
  sbSetupCustom = addSpeedButton(tsCustom, "sbSetupCustom", QStringLiteral("Setup"),
                                 QStringLiteral("Customize your own buttons."));
  connectClick(sbSetupCustom, &CustomButtonsArea::sbSetupCustomClick);
  // Entry i is the handler for sbC[i]. Each handler calls customButtonClick(i + 1), so the array
  // index and the 1-based button number always differ by one.
  static constexpr void (CustomButtonsArea::*handlers[10])() = {
      &CustomButtonsArea::sbC1Click, &CustomButtonsArea::sbC2Click, &CustomButtonsArea::sbC3Click, &CustomButtonsArea::sbC4Click, &CustomButtonsArea::sbC5Click,
      &CustomButtonsArea::sbC6Click, &CustomButtonsArea::sbC7Click, &CustomButtonsArea::sbC8Click, &CustomButtonsArea::sbC9Click, &CustomButtonsArea::sbC10Click};
  for (int i = 0; i < 10; ++i) {
    const QByteArray name = "sbC" + QByteArray::number(i + 1);
    sbC[i] = addSpeedButton(tsCustom, name.constData(), QString::number(i + 1), QString());
    sbC[i]->setEnabled(false);
    connectClick(sbC[i], handlers[i]);
  }
  if (auto* row = qobject_cast<QBoxLayout*>(tsCustom->layout())) row->addStretch(1);
}

void CustomButtonsArea::sbSetupCustomClick() {
  // The dialog asks for a button by its 1-based number n and gets that button's current caption
  // and texts, read from sbC, CustomOpen and CustomClose at index n - 1.
  TdlgCustom dialog(
      [this](int n) { return CustomButtonDefinition{sbC[n - 1]->text(), CustomOpen[n - 1], CustomClose[n - 1]}; },
      dialogParent());
  if (execDialog(dialog) != QDialog::Accepted) return;
  const int n = customButtonNumber(dialog.cbButtonNumber->currentText());
  // A result of 0 ends the setup with nothing written and the toolbar unchanged.
  if (n == 0) return;
  const QString number = QString::number(n);
  const QString caption = dialog.edtCaption->text();
  const QString openText = dialog.edtOpeningTag->text();
  const QString closeText = dialog.edtClosingTag->text();

  // Written at once, in this order: a failing write stops the setup before the toolbar changes.
  TIniFile ini(workspace().settingsFileName());
  ini.WriteString(kCustomSection, QStringLiteral("Caption") + number, caption);
  ini.WriteString(kCustomSection, QStringLiteral("C%1Open").arg(number), openText);
  ini.WriteString(kCustomSection, QStringLiteral("C%1Close").arg(number), closeText);

  QToolButton* button = sbC[n - 1];
  button->setText(caption);
  CustomOpen[n - 1] = openText;
  CustomClose[n - 1] = closeText;
  // Setting an opening text enables the button. An empty one leaves the enabled state as it was,
  // unless the empty-caption case below disables it.
  if (!openText.isEmpty()) button->setEnabled(true);
  // An empty caption falls back to the button's number and disables the button. The number is then
  // stored as the caption, so the next readSettings shows the same text. For example, setting
  // button 3 with an empty caption leaves the button showing "3", disabled, and writes Caption3 =
  // 3.
  if (button->text().isEmpty()) {
    button->setText(number);
    button->setEnabled(false);
    ini.WriteString(kCustomSection, QStringLiteral("Caption") + number, number);
  }
}

// n is 1-based. With a closing text, both texts go to html2; without one, only the opening text
// goes to html1.
void CustomButtonsArea::customButtonClick(int n) {
  const QString& closeText = CustomClose[n - 1];
  if (!closeText.isEmpty())
    html2(CustomOpen[n - 1], closeText);
  else
    html1(CustomOpen[n - 1]);
}

void CustomButtonsArea::sbC1Click() { customButtonClick(1); }
void CustomButtonsArea::sbC2Click() { customButtonClick(2); }
void CustomButtonsArea::sbC3Click() { customButtonClick(3); }
void CustomButtonsArea::sbC4Click() { customButtonClick(4); }
void CustomButtonsArea::sbC5Click() { customButtonClick(5); }
void CustomButtonsArea::sbC6Click() { customButtonClick(6); }
void CustomButtonsArea::sbC7Click() { customButtonClick(7); }
void CustomButtonsArea::sbC8Click() { customButtonClick(8); }
void CustomButtonsArea::sbC9Click() { customButtonClick(9); }
void CustomButtonsArea::sbC10Click() { customButtonClick(10); }

// A missing Caption key falls back to the button's number: with no Caption4 stored, button 4 shows
// "4". Missing C4Open and C4Close keys read as empty, which disables that button.
void CustomButtonsArea::readSettings(const TIniFile& ini) {
  for (int n = 1; n <= 10; ++n) {
    const QString number = QString::number(n);
    const QString caption = ini.ReadString(kCustomSection, QStringLiteral("Caption") + number, number);
    CustomOpen[n - 1] = ini.ReadString(kCustomSection, QStringLiteral("C%1Open").arg(n), QString());
    CustomClose[n - 1] = ini.ReadString(kCustomSection, QStringLiteral("C%1Close").arg(n), QString());
    sbC[n - 1]->setText(caption);
    // Only a button with an opening text has anything to insert.
    sbC[n - 1]->setEnabled(!CustomOpen[n - 1].isEmpty());
  }
}
