/*
 * Builds the type-or-class tool window on four tabs: the selector name with a fixed explanation,
 * font settings, colours and spacing with a live sample, and text alignment, decoration, case and
 * variant. Choosing an entry in either font list appends that name to the family edit. Picking a
 * colour recolours the sample's text or its background. values() copies every field into a
 * TypeRuleValues as text, with the colours taken from the boxes' text. Each time the dialog is
 * shown, focus goes to the name edit.
 */
#include "editor/dialogs/cdlgStyType.h"

#include <QComboBox>
#include <QFontComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include "editor/core/myutils.h"
#include "editor/dialogs/DialogParts.h"
#include "platform/EditableComboBox.h"

namespace {
// Shown in a plain-text label, so its \n breaks set the line layout.
const char* const kExplanation =
    "This is a mandatory field which must meet the following\n"
    "standards: \n"
    "Types :  Selectors which begin with a letter and overide \n"
    "             the appearance of built-in  HTML styles such \n"
    "             as P (paragraph) or  B (Bold).\n"
    "Classes : Selectors which begin with a period are \n"
    "             user defined names. (Must begin with a \n"
    "             period)";

// One list serves both the word and the letter spacing boxes.
const QStringList kSpacings = {"4 pt", "6 pt", "8 pt", "4 em", "6 em", "4 px", "8 px"};

// Also returns the new page's grid through `grid`, so the caller's single grid variable always
// points at the page just added.
QWidget* newPage(QTabWidget* pages, const QString& caption, QGridLayout*& grid) {
  auto* page = new QWidget(pages);
  grid = new QGridLayout(page);
  pages->addTab(page, caption);
  return page;
}

// Copies the edit's palette, changes one role and applies it. Text is the sample's foreground and
// Base is its background.
void setSampleColor(QLineEdit* sample, QPalette::ColorRole role, TColor color) {
  QPalette p = sample->palette();
  p.setColor(role, toQColor(color));
  sample->setPalette(p);
}
}  // namespace

TdlgStyType::TdlgStyType(SharedColorChooser& chooser, QWidget* parent) : QDialog(parent, Qt::Tool), m_chooser(chooser) {
  setObjectName(QStringLiteral("TdlgStyType"));
  setWindowTitle(QStringLiteral("Type or Class"));
  auto* column = new QVBoxLayout(this);
  pcType = new QTabWidget(this);
  pcType->setObjectName(QStringLiteral("pcType"));
  column->addWidget(pcType);
  // Stays null until newPage fills it for the first tab.
  QGridLayout* grid = nullptr;

  QWidget* page = newPage(pcType, QStringLiteral("Type"), grid);
  edtTypeName = new QLineEdit(page);
  edtTypeName->setObjectName(QStringLiteral("edtTypeName"));
  grid->addWidget(new QLabel(QStringLiteral("Type or Class Name:"), page), 0, 0);
  grid->addWidget(edtTypeName, 1, 0);
  auto* explanation = new QLabel(QLatin1String(kExplanation), page);
  explanation->setTextFormat(Qt::PlainText);
  grid->addWidget(explanation, 2, 0);
  // Row 3 takes the spare height, holding the name, edit and explanation at the top of the tab.
  grid->setRowStretch(3, 1);

  page = newPage(pcType, QStringLiteral("Font"), grid);
  auto* familyGroup = new QGroupBox(QStringLiteral("Font Family"), page);
  auto* familyLine = new QVBoxLayout(familyGroup);
  EditFontFamily = new QLineEdit(familyGroup);
  EditFontFamily->setObjectName(QStringLiteral("EditFontFamily"));
  EditFontFamily->setToolTip(QStringLiteral("Selected Font Families will appear here \nseparated by commas."));
  familyLine->addWidget(EditFontFamily);
  // The family edit spans both grid columns in row 0, so the labelled rows start at 1.
  grid->addWidget(familyGroup, 0, 0, 1, 2);
  CBSelectFont = installedFontList(page, "CBSelectFont");
  CBSelectFont->setToolTip(QStringLiteral("Select Font Families by\ndouble clicking."));
  addLabelled(grid, 1, QStringLiteral("Select Font:"), CBSelectFont);
  CBGenericFont = genericFontList(page, "CBGenericFont");
  CBGenericFont->setToolTip(QStringLiteral("Select Generic Fonts\nif desired."));
  addLabelled(grid, 2, QStringLiteral("Generic Font:"), CBGenericFont);
  CBFontStyle = named<EditableComboBox>(page, "CBFontStyle", QStringList{"normal", "oblique", "italic"});
  addLabelled(grid, 3, QStringLiteral("Font-Style:"), CBFontStyle);
  CBFontWeight = named<EditableComboBox>(
      page, "CBFontWeight",
      QStringList{"normal", "bold", "bolder", "lighter", "100", "200", "300", "400", "500", "600", "700", "800", "900"});
  addLabelled(grid, 4, QStringLiteral("Font-weight:"), CBFontWeight);
  CBFontSize = named<EditableComboBox>(
      page, "CBFontSize", QStringList{"12pt", "12px", "xx-small", "x-small", "small", "medium", "large", "x-large", "xx-large"});
  addLabelled(grid, 5, QStringLiteral("Font-Size:"), CBFontSize);
  cbLineHeight =
      named<EditableComboBox>(page, "cbLineHeight", QStringList{"2", "3", "120%", "150%", "12 pt", "14 pt", "16 pt", "24 pt", "36 pt"});
  addLabelled(grid, 6, QStringLiteral("Line Height:"), cbLineHeight);

  page = newPage(pcType, QStringLiteral("Color/Space"), grid);
  // The colour boxes start in the window colour, as any edit box does.
  edtStyColor = new ColorBox(clWindow, page);
  edtStyColor->setObjectName(QStringLiteral("edtStyColor"));
  addLabelled(grid, 0, QStringLiteral("Color:"), edtStyColor);
  edtSample = new QLineEdit(QStringLiteral("Example"), page);
  edtSample->setObjectName(QStringLiteral("edtSample"));
  edtSample->setReadOnly(true);
  // The sample text starts white until a colour is picked; its background keeps the edit's own
  // palette.
  setSampleColor(edtSample, QPalette::Text, clWhite);
  addLabelled(grid, 1, QStringLiteral("Sample:"), edtSample);
  edtStyBackground = new ColorBox(clWindow, page);
  edtStyBackground->setObjectName(QStringLiteral("edtStyBackground"));
  addLabelled(grid, 2, QStringLiteral("Background:"), edtStyBackground);
  cbStyWordSpacing = named<EditableComboBox>(page, "cbStyWordSpacing", kSpacings);
  addLabelled(grid, 3, QStringLiteral("Word Spacing:"), cbStyWordSpacing);
  cbStyLetterSpacing = named<EditableComboBox>(page, "cbStyLetterSpacing", kSpacings);
  addLabelled(grid, 4, QStringLiteral("Letter Spacing:"), cbStyLetterSpacing);
  cbStyIndent = named<EditableComboBox>(page, "cbStyIndent", QStringList{".5 in", "1 in", "10%", "20%"});
  addLabelled(grid, 5, QStringLiteral("Text Indent:"), cbStyIndent);
  cbStyWhite = named<EditableComboBox>(page, "cbStyWhite", QStringList{"pre", "nowrap", "normal"});
  addLabelled(grid, 6, QStringLiteral("White Space"), cbStyWhite);

  page = newPage(pcType, QStringLiteral("Text"), grid);
  // The list ends with an empty entry, so alignment can be left blank.
  cbStyTextAlign = named<EditableComboBox>(page, "cbStyTextAlign", QStringList{"left", "right", "center", "justify", ""});
  addLabelled(grid, 0, QStringLiteral("Text Align:"), cbStyTextAlign);
  cbStyDecoration = named<EditableComboBox>(page, "cbStyDecoration", QStringList{"none", "underline", "overline", "line-through", "blink"});
  addLabelled(grid, 1, QStringLiteral("Text Decoration:"), cbStyDecoration);
  cbStyCase = named<EditableComboBox>(page, "cbStyCase", QStringList{"capitalize", "uppercase", "lowercase", "none"});
  addLabelled(grid, 2, QStringLiteral("Text Case:"), cbStyCase);
  cbStyVariant = named<EditableComboBox>(page, "cbStyVariant", QStringList{"small-caps", "none"});
  addLabelled(grid, 3, QStringLiteral("Font Variant:"), cbStyVariant);
  // Row 4 takes the spare height, keeping the four rows at the top.
  grid->setRowStretch(4, 1);

  pcType->setCurrentIndex(0);
  addOkCancelRow(*this, column);

  // textActivated fires on the user's choice, so a name is appended only when picked, not when the
  // list changes in code.
  connect(CBSelectFont, &QComboBox::textActivated, this, &TdlgStyType::CBSelectFontChange);
  connect(CBGenericFont, &QComboBox::textActivated, this, &TdlgStyType::CBGenericFontChange);
  connect(edtStyColor, &ColorBox::clicked, this, &TdlgStyType::edtStyColorClick);
  connect(edtStyBackground, &ColorBox::clicked, this, &TdlgStyType::edtStyBackgroundClick);
}

// The selector is copied as typed; the rules in the explanation are not checked here.
TypeRuleValues TdlgStyType::values() const {
  TypeRuleValues v;
  v.selector = edtTypeName->text();
  v.fontFamily = EditFontFamily->text();
  v.fontStyle = CBFontStyle->currentText();
  v.fontWeight = CBFontWeight->currentText();
  v.fontSize = CBFontSize->currentText();
  v.lineHeight = cbLineHeight->currentText();
  v.color = edtStyColor->text();
  v.background = edtStyBackground->text();
  v.wordSpacing = cbStyWordSpacing->currentText();
  v.letterSpacing = cbStyLetterSpacing->currentText();
  v.textIndent = cbStyIndent->currentText();
  v.whiteSpace = cbStyWhite->currentText();
  v.textAlign = cbStyTextAlign->currentText();
  v.textDecoration = cbStyDecoration->currentText();
  v.textTransform = cbStyCase->currentText();
  v.fontVariant = cbStyVariant->currentText();
  return v;
}

// The base handler runs first, then focus moves to the name edit on every show, not only the
// first.
void TdlgStyType::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormActivate();
}

void TdlgStyType::FormActivate() { edtTypeName->setFocus(); }

// appendFontName builds the new family text from the current text and the chosen name; both font
// lists take this same path.
void TdlgStyType::CBSelectFontChange(const QString& name) {
  EditFontFamily->setText(appendFontName(EditFontFamily->text(), name));
}

void TdlgStyType::CBGenericFontChange(const QString& name) {
  EditFontFamily->setText(appendFontName(EditFontFamily->text(), name));
}

// The sample is recoloured only when pickBoxColor returns true; otherwise its text keeps the
// previous colour.
void TdlgStyType::edtStyColorClick() {
  if (pickBoxColor(*edtStyColor, m_chooser, ColorToHtml)) setSampleColor(edtSample, QPalette::Text, edtStyColor->color());
}

// Sets the Base role, so the sample shows the chosen background behind its text.
void TdlgStyType::edtStyBackgroundClick() {
  if (pickBoxColor(*edtStyBackground, m_chooser, ColorToHtml))
    setSampleColor(edtSample, QPalette::Base, edtStyBackground->color());
}
