/*
 * Builds the setup dialog of the custom buttons and loads a chosen button's definition into its
 * fields. customButtonNumber turns the number box's text into 1 to 10, or 0. When that text
 * changes, cbButtonNumberChange asks the definitionOf callback for that button and copies its
 * caption, opening text and closing text into the three edits.
 */
#include "editor/custom/cdlgCustom.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/dialogs/DialogParts.h"
#include "platform/EditableComboBox.h"

namespace orvane {

using namespace ::platform;

int customButtonNumber(const QString& text) {
  // The match is exact, so " 3", "03" and "3 " all give 0.
  for (int n = 1; n <= 10; ++n)
    if (text == QString::number(n)) return n;
  return 0;
}

TdlgCustom::TdlgCustom(std::function<CustomButtonDefinition(int)> definitionOf, QWidget* parent)
    : QDialog(parent, Qt::Tool), m_definitionOf(std::move(definitionOf)) {
  setObjectName(QStringLiteral("TdlgCustom"));
  setWindowTitle(QStringLiteral("Dialog"));
  auto* outer = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  outer->addLayout(grid);

  // Puts the label in column 0 and the field in column 1 of row r, names both, and makes the field
  // the label's buddy.
  auto row = [&](int r, QLabel*& label, const char* labelName, const QString& caption, QWidget* field, const char* name,
                 const QString& hint) {
    label = new QLabel(caption, this);
    label->setObjectName(QLatin1String(labelName));
    label->setBuddy(field);
    field->setObjectName(QLatin1String(name));
    field->setToolTip(hint);
    grid->addWidget(label, r, 0);
    grid->addWidget(field, r, 1);
  };
  QStringList numbers;
  for (int n = 1; n <= 10; ++n) numbers << QString::number(n);
  // The items are "1" to "10", but the box is editable, so its text can be anything.
  cbButtonNumber = new EditableComboBox(this, QString(), numbers);
  row(0, Label1, "Label1", QStringLiteral("Button #:"), cbButtonNumber, "cbButtonNumber",
      QStringLiteral("Select button to configure (1-10)"));
  edtCaption = new QLineEdit(this);
  row(1, Label2, "Label2", QStringLiteral("Button Caption:"), edtCaption, "edtCaption",
      QStringLiteral("Caption for button"));
  edtOpeningTag = new QLineEdit(this);
  row(2, Label3, "Label3", QStringLiteral("Opening Tag:"), edtOpeningTag, "edtOpeningTag",
      QStringLiteral("Type the opening tag"));
  edtClosingTag = new QLineEdit(this);
  row(3, Label4, "Label4", QStringLiteral("Closing Tag:"), edtClosingTag, "edtClosingTag",
      QStringLiteral("Type the closing tag."));

  const OkCancelButtons buttons = addOkCancelRow(*this, outer, "OKBtn", "CancelBtn");
  OKBtn = buttons.ok;
  CancelBtn = buttons.cancel;
  // editTextChanged also fires while typing. Typing "10" first loads button 1, then button 10,
  // replacing whatever the three edits held.
  connect(cbButtonNumber, &QComboBox::editTextChanged, this, [this] { cbButtonNumberChange(); });
}

void TdlgCustom::cbButtonNumberChange() {
  const int n = customButtonNumber(cbButtonNumber->currentText());
  // Text that names no button leaves the fields unchanged.
  if (n == 0) return;
  const CustomButtonDefinition d = m_definitionOf(n);
  edtCaption->setText(d.caption);
  edtOpeningTag->setText(d.openText);
  edtClosingTag->setText(d.closeText);
}

}  // namespace orvane
