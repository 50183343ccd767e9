/*
 * Lays out the table wizard, with attribute fields in a form on the left and a grid of cell texts
 * on the right. Each numeric field is a line edit paired with bounding UpDown arrows: numberBox
 * makes the edit, upDownFor makes the arrows and withArrows places them side by side. Typing in
 * the Rows or Columns edit resizes the grid at once, and clicking the colour box opens the shared
 * colour chooser. values() copies every control into a TableValues as text and flags, so any
 * parsing and the choice of which attributes to write are left to the builder.
 */
#include "editor/dialogs/cDlgTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "editor/core/myutils.h"
#include "editor/dialogs/DialogParts.h"
#include "editor/dialogs/StringGrid.h"
#include "platform/AppError.h"
#include "platform/EditableComboBox.h"


namespace {
// Creates a narrow edit with its starting text; the 60-pixel cap keeps every number field compact
// in the form.
QLineEdit* numberBox(QWidget* parent, const char* name, const QString& text) {
  auto* box = new QLineEdit(text, parent);
  box->setObjectName(QLatin1String(name));
  box->setMaximumWidth(60);
  return box;
}

// The arrows take the box's parent widget, which numberBox always sets to the dialog.
UpDown* upDownFor(QLineEdit* box, const char* name, int minimum, int maximum) {
  auto* arrows = new UpDown(box, minimum, maximum, 1, box->parentWidget());
  arrows->setObjectName(QLatin1String(name));
  return arrows;
}

// A number box with its arrows, as one cell of the form.
QWidget* withArrows(QWidget* parent, QLineEdit* box, UpDown* arrows) {
  // Zero margins and 1-pixel spacing keep the arrows against the box, and the trailing stretch
  // holds both at the left of the cell. Adding them to this layout reparents both widgets into the
  // cell.
  auto* cell = new QWidget(parent);
  auto* row = new QHBoxLayout(cell);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(1);
  row->addWidget(box);
  row->addWidget(arrows);
  row->addStretch();
  return cell;
}

}  // namespace

TDlgTable::TDlgTable(SharedColorChooser& colorChooser, QWidget* parent)
    : QDialog(parent), m_colorChooser(colorChooser) {
  setObjectName(QStringLiteral("TDlgTable"));
  setWindowTitle(QStringLiteral("Table Wizard"));

  EditCaption = new QLineEdit(this);
  EditCaption->setObjectName(QStringLiteral("EditCaption"));
  // Rows and Columns start at 1 and are bounded to 1–100. The width, border, padding and spacing
  // fields below start at 0, with width allowed up to 1000 and the rest up to 100.
  EditRow = numberBox(this, "EditRow", QStringLiteral("1"));
  UpDownRow = upDownFor(EditRow, "UpDownRow", 1, 100);
  EditColumn = numberBox(this, "EditColumn", QStringLiteral("1"));
  UpDownColumn = upDownFor(EditColumn, "UpDownColumn", 1, 100);
  EditTWidth = numberBox(this, "EditTWidth", QStringLiteral("0"));
  UpDownTWidth = upDownFor(EditTWidth, "UpDownTWidth", 0, 1000);
  CBWidthPer = new QCheckBox(QStringLiteral("%"), this);
  CBWidthPer->setObjectName(QStringLiteral("CBWidthPer"));
  EditBorWidth = numberBox(this, "EditBorWidth", QStringLiteral("0"));
  UpDownBorWidth = upDownFor(EditBorWidth, "UpDownBorWidth", 0, 100);
  EditCPad = numberBox(this, "EditCPad", QStringLiteral("0"));
  UpDownCP = upDownFor(EditCPad, "UpDownCP", 0, 100);
  EditCSpace = numberBox(this, "EditCSpace", QStringLiteral("0"));
  UpDownCS = upDownFor(EditCSpace, "UpDownCS", 0, 100);
  CBAlign = new EditableComboBox(this, QStringLiteral("CBAlign"), {"left", "center", "right"}, QString());
  CBVAlign = new EditableComboBox(this, QStringLiteral("CBVAlign"), {"top", "middle", "bottom"}, QString());
  CBBkgColor = new QCheckBox(QStringLiteral("Bkg Color"), this);
  CBBkgColor->setObjectName(QStringLiteral("CBBkgColor"));
  // Starts white, and its colour is read into values() whether or not "Bkg Color" is ticked.
  EditBkgColor = new ColorBox(clWhite, this);
  EditBkgColor->setObjectName(QStringLiteral("EditBkgColor"));
  EditBkgColor->setMaximumWidth(60);
  EditBkgColor->setReadOnly(true);  // a colour is picked with a click, never typed
  StringGridTable = new StringGrid(this);
  StringGridTable->setObjectName(QStringLiteral("StringGridTable"));

  auto* form = new QGridLayout;
  addLabelled(form, 0, QStringLiteral("Caption"), EditCaption);
  addLabelled(form, 1, QStringLiteral("Rows"), withArrows(this, EditRow, UpDownRow));
  addLabelled(form, 2, QStringLiteral("Columns"), withArrows(this, EditColumn, UpDownColumn));
  auto* widthCell = withArrows(this, EditTWidth, UpDownTWidth);
  // The % box is appended after the stretch that withArrows added, so it sits at the far right of
  // the width cell.
  widthCell->layout()->addWidget(CBWidthPer);
  addLabelled(form, 3, QStringLiteral("Table Width"), widthCell);
  addLabelled(form, 4, QStringLiteral("Border Width"), withArrows(this, EditBorWidth, UpDownBorWidth));
  addLabelled(form, 5, QStringLiteral("Cell Padding"), withArrows(this, EditCPad, UpDownCP));
  addLabelled(form, 6, QStringLiteral("Cell Spacing"), withArrows(this, EditCSpace, UpDownCS));
  addLabelled(form, 7, QStringLiteral("Align"), CBAlign);
  addLabelled(form, 8, QStringLiteral("VAlign"), CBVAlign);
  auto* colorCell = new QWidget(this);
  auto* colorRow = new QHBoxLayout(colorCell);
  colorRow->setContentsMargins(0, 0, 0, 0);
  colorRow->addWidget(CBBkgColor);
  colorRow->addWidget(EditBkgColor);
  colorRow->addStretch();
  // The colour row goes in column 1 of row 9 with nothing in column 0, since the check box carries
  // its own caption.
  form->addWidget(colorCell, 9, 1);

  auto* right = new QVBoxLayout;
  right->addWidget(new QLabel(QStringLiteral("Cell texts"), this));
  right->addWidget(StringGridTable, 1);
  right->addWidget(StringGridTable->limitNote());

  auto* body = new QHBoxLayout;
  body->addLayout(form);
  body->addLayout(right, 1);
  auto* outer = new QVBoxLayout(this);
  outer->addLayout(body, 1);
  addOkCancelRow(*this, outer);
  resize(600, 360);

  connectGuarded(EditRow, &QLineEdit::textChanged, this, &TDlgTable::EditRowChange);
  connectGuarded(EditColumn, &QLineEdit::textChanged, this, &TDlgTable::EditColumnChange);
  connectGuarded(EditBkgColor, &ColorBox::clicked, this, &TDlgTable::EditBkgColorClick);
}

// A text of "4" in Rows gives the grid 4 rows; strToInt decides what any other text becomes.
void TDlgTable::EditRowChange() { StringGridTable->setRows(strToInt(EditRow->text())); }

void TDlgTable::EditColumnChange() { StringGridTable->setColumns(strToInt(EditColumn->text())); }

// Picking a colour does not tick "Bkg Color": the user decides whether it is written.
void TDlgTable::EditBkgColorClick() { pickBoxColor(*EditBkgColor, m_colorChooser); }

// Number fields are copied as raw text, not parsed. bkgColor is always filled from the box, and
// bkgColorWanted carries the tick separately.
TableValues TDlgTable::values() const {
  TableValues v;
  v.caption = EditCaption->text();
  v.rows = EditRow->text();
  v.columns = EditColumn->text();
  v.width = EditTWidth->text();
  v.widthPercent = CBWidthPer->isChecked();
  v.borderWidth = EditBorWidth->text();
  v.cellPadding = EditCPad->text();
  v.cellSpacing = EditCSpace->text();
  v.align = CBAlign->currentText();
  v.valign = CBVAlign->currentText();
  v.bkgColorWanted = CBBkgColor->isChecked();
  v.bkgColor = ColorToHtml(EditBkgColor->color());
  v.cells = StringGridTable->texts();
  return v;
}
