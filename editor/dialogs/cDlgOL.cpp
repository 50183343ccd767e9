/*
 * Builds the ordered-list dialog. A radio group picks the numbering type, and addItemRows supplies
 * the item-count edit, its arrows and the text grid for the right column. Each change to the count
 * edit's text calls EditRow1Change, which sets the grid's row count from that text, so the grid
 * follows what is typed.
 */
#include "editor/dialogs/cDlgOL.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "editor/dialogs/DialogParts.h"
#include "editor/dialogs/ListDialogParts.h"
#include "editor/dialogs/StringGrid.h"
#include "platform/AppError.h"
#include "platform/RadioGroup.h"

TDlgOL::TDlgOL(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TDlgOL"));
  setWindowTitle(QStringLiteral("Ordered List"));
  RadioGroupType = new RadioGroup(QStringLiteral("Type"),
                                  {"1 - Numbers (default)", "A - Capital Letters", "a - Small Letters",
                                   "I - Capital Roman Numerals", "i - Small Roman Numerals"},
                                  this);
  RadioGroupType->setObjectName(QStringLiteral("RadioGroupType"));
  // Index 0 is "1 - Numbers (default)", so numbers stay chosen until the user picks another type.
  RadioGroupType->setItemIndex(0);

  auto* right = new QVBoxLayout;
  const ItemRows rows = addItemRows(*this, right, QStringLiteral("EditRow1"), QStringLiteral("StringGridOL"));
  EditRow1 = rows.edit;
  UpDown1 = rows.upDown;
  StringGridOL = rows.grid;

  auto* body = new QHBoxLayout;
  body->addWidget(RadioGroupType, 0, Qt::AlignTop);
  body->addLayout(right, 1);
  auto* outer = new QVBoxLayout(this);
  outer->addLayout(body, 1);
  addOkCancelRow(*this, outer);
  resize(440, 280);

  connectGuarded(EditRow1, &QLineEdit::textChanged, this, &TDlgOL::EditRow1Change);
}

void TDlgOL::EditRow1Change() { StringGridOL->setRows(strToInt(EditRow1->text())); }
