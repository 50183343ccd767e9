/*
 * Builds the "Font" dialog and gathers its values. Choosing an entry in either font list appends
 * that name to the face-list line instead of replacing it, so several faces can be collected or
 * typed there. A size edit stepped by an up-down control and a colour box complete the form; the
 * colour is picked through the chooser given at construction. values() packs the face line, size
 * text, colour checkbox and the colour as HTML text into a FontValues.
 */
#include "editor/dialogs/cDlgFont.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "editor/core/myutils.h"
#include "editor/dialogs/DialogParts.h"

TDlgFont::TDlgFont(SharedColorChooser& chooser, QWidget* parent) : QDialog(parent), m_chooser(chooser) {
  setObjectName(QStringLiteral("TDlgFont"));
  setWindowTitle(QStringLiteral("Font"));
  auto* column = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  cbFontSelect = installedFontList(this, "cbFontSelect");
  cbFontSelect->setToolTip(QStringLiteral("Select fonts to be inserted in list below."));
  addLabelled(grid, 0, QStringLiteral("Select Font:"), cbFontSelect);
  cbGenericFont = genericFontList(this, "cbGenericFont");
  cbGenericFont->setToolTip(QStringLiteral("Select generic fonts to be inserted in list below."));
  addLabelled(grid, 1, QStringLiteral("Generic Font:"), cbGenericFont);
  edtFont = new QLineEdit(this);
  edtFont->setObjectName(QStringLiteral("edtFont"));
  edtFont->setMinimumWidth(260);
  edtFont->setToolTip(QStringLiteral("Select fonts from select boxes above or type in desired fonts."));
  addLabelled(grid, 2, QStringLiteral("Font List;"), edtFont);

  auto* sizeHolder = new QWidget(this);
  auto* sizeLine = new QHBoxLayout(sizeHolder);
  sizeLine->setContentsMargins(0, 0, 0, 0);
  // The size starts at "0", which the tooltip gives as the default; the up-down keeps it within
  // 0..7 in steps of 1.
  EditFontSize = new QLineEdit(QStringLiteral("0"), sizeHolder);
  EditFontSize->setObjectName(QStringLiteral("EditFontSize"));
  EditFontSize->setToolTip(QStringLiteral("Leave 0 for default"));
  UpDown1 = new UpDown(EditFontSize, 0, 7, 1, sizeHolder);
  UpDown1->setObjectName(QStringLiteral("UpDown1"));
  sizeLine->addWidget(EditFontSize);
  sizeLine->addWidget(UpDown1);
  sizeLine->addStretch(1);
  addLabelled(grid, 3, QStringLiteral("Font Size:"), sizeHolder);

  CheckBoxColor = new QCheckBox(QStringLiteral("Color"), this);
  CheckBoxColor->setObjectName(QStringLiteral("CheckBoxColor"));
  CheckBoxColor->setToolTip(QStringLiteral("Checked changes color to below."));
  EditColor = new ColorBox(clBlack, this);
  EditColor->setObjectName(QStringLiteral("EditColor"));
  // Read-only with an arrow cursor, so the colour only changes through a click, which opens the
  // shared chooser in EditColorClick.
  EditColor->setReadOnly(true);
  EditColor->setToolTip(QStringLiteral("Click to select color."));
  EditColor->setCursor(Qt::ArrowCursor);
  grid->addWidget(CheckBoxColor, 4, 0);
  grid->addWidget(EditColor, 4, 1);
  column->addLayout(grid);
  addOkCancelRow(*this, column);

  // textActivated fires for each choice the user makes, even of the entry already shown, and not
  // for programmatic changes.
  connect(cbFontSelect, &QComboBox::textActivated, this, &TDlgFont::cbFontSelectChange);
  connect(cbGenericFont, &QComboBox::textActivated, this, &TDlgFont::cbGenericFontChange);
  connect(EditColor, &ColorBox::clicked, this, &TDlgFont::EditColorClick);
}

FontValues TDlgFont::values() const {
  // The colour is converted and passed whether or not the checkbox is ticked; both go out side by
  // side.
  return {edtFont->text(), EditFontSize->text(), CheckBoxColor->isChecked(), ColorToHtml(EditColor->color())};
}

void TDlgFont::cbFontSelectChange(const QString& name) { edtFont->setText(appendFontName(edtFont->text(), name)); }

void TDlgFont::cbGenericFontChange(const QString& name) { edtFont->setText(appendFontName(edtFont->text(), name)); }

void TDlgFont::EditColorClick() { pickBoxColor(*EditColor, m_chooser); }
