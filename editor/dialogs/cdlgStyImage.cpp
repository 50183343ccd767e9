/*
 * Sets up a tool window with two tabs for an image style rule. The first tab holds the position
 * mode with four offsets, plus border thickness, style and colour; the second holds padding,
 * margin, vertical alignment and wrap. values() gathers the edits and combo boxes as raw text and
 * turns the radio buttons into an ImagePosition. Clicking the border colour box opens the shared
 * chooser.
 */
#include "editor/dialogs/cdlgStyImage.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "editor/core/myutils.h"
#include "editor/dialogs/DialogParts.h"
#include "platform/EditableComboBox.h"

namespace {
// A group on `page` holding one control.
void addSingleGroup(QWidget* page, QVBoxLayout* column, const QString& caption, QWidget* control) {
  // Reparents the control, created on the page, into the new group, then adds the group to the
  // page's column.
  auto* group = new QGroupBox(caption, page);
  auto* line = new QVBoxLayout(group);
  control->setParent(group);
  line->addWidget(control);
  column->addWidget(group);
}
}  // namespace

TdlgStyImage::TdlgStyImage(SharedColorChooser& chooser, QWidget* parent)
    : QDialog(parent, Qt::Tool), m_chooser(chooser) {
  setObjectName(QStringLiteral("TdlgStyImage"));
  setWindowTitle(QStringLiteral("Style Sheet Image"));
  auto* column = new QVBoxLayout(this);
  pgcStyImage = new QTabWidget(this);
  pgcStyImage->setObjectName(QStringLiteral("pgcStyImage"));
  column->addWidget(pgcStyImage);

  auto* first = new QWidget(pgcStyImage);
  auto* firstColumn = new QHBoxLayout(first);
  auto* position = new QGroupBox(QStringLiteral("Position"), first);
  auto* positionGrid = new QGridLayout(position);
  // All three buttons share the position group as parent, so only one can be checked; they fill
  // row 0, columns 0–2.
  auto radio = [&](const char* name, const QString& caption, int col) {
    auto* b = new QRadioButton(caption, position);
    b->setObjectName(QLatin1String(name));
    positionGrid->addWidget(b, 0, col);
    return b;
  };
  rbRelative = radio("rbRelative", QStringLiteral("Relative"), 0);
  rbAbsolute = radio("rbAbsolute", QStringLiteral("Absolute"), 1);
  rbPosNone = radio("rbPosNone", QStringLiteral("None"), 2);
  // None starts checked, so values() reports None unless the user picks a mode.
  rbPosNone->setChecked(true);
  // The offset edits are children of the position group and sit under the radio row.
  edtPosTop = named<QLineEdit>(position, "edtPosTop");
  edtPosRight = named<QLineEdit>(position, "edtPosRight");
  edtPosBottom = named<QLineEdit>(position, "edtPosBottom");
  edtPosLeft = named<QLineEdit>(position, "edtPosLeft");
  auto* offsets = new QGridLayout;
  addLabelled(offsets, 0, QStringLiteral("Top:"), edtPosTop);
  addLabelled(offsets, 1, QStringLiteral("Right:"), edtPosRight);
  addLabelled(offsets, 2, QStringLiteral("Bottom:"), edtPosBottom);
  addLabelled(offsets, 3, QStringLiteral("Left:"), edtPosLeft);
  // The offset grid spans all three radio columns in row 1.
  positionGrid->addLayout(offsets, 1, 0, 1, 3);
  firstColumn->addWidget(position);

  auto* border = new QGroupBox(QStringLiteral("Border"), first);
  auto* borderGrid = new QGridLayout(border);
  cbBorThick = named<EditableComboBox>(border, "cbBorThick", QStringList{"thin", "medium", "thick"});
  addLabelled(borderGrid, 0, QStringLiteral("Thickness:"), cbBorThick);
  cbBorStyle = named<EditableComboBox>(border, "cbBorStyle",
                             QStringList{"none", "dotted", "dashed", "solid", "double", "groove", "ridge", "inset", "outset"});
  addLabelled(borderGrid, 1, QStringLiteral("Style:"), cbBorStyle);
  // Starts in the window colour; values() reads the box's text, not its colour.
  edtBorColor = new ColorBox(clWindow, border);
  edtBorColor->setObjectName(QStringLiteral("edtBorColor"));
  addLabelled(borderGrid, 2, QStringLiteral("Color:"), edtBorColor);
  firstColumn->addWidget(border);
  pgcStyImage->addTab(first, QStringLiteral("Position/Border"));

  auto* second = new QWidget(pgcStyImage);
  auto* secondColumn = new QVBoxLayout(second);
  edtStyImgPad = named<QLineEdit>(second, "edtStyImgPad");
  edtStyImgMar = named<QLineEdit>(second, "edtStyImgMar");
  cbStyImgVert = named<EditableComboBox>(second, "cbStyImgVert",
                               QStringList{"baseline", "middle", "sub", "super", "text-top", "text-bottom", "top", "bottom"});
  // The last two entries put a clear declaration after the float value in one string, and that
  // string reaches floatWrap unchanged.
  cbStyImgWrap = named<EditableComboBox>(second, "cbStyImgWrap", QStringList{"left", "right", "left;clear:left", "right;clear:right"});
  addSingleGroup(second, secondColumn, QStringLiteral("Padding"), edtStyImgPad);
  addSingleGroup(second, secondColumn, QStringLiteral("Margin"), edtStyImgMar);
  addSingleGroup(second, secondColumn, QStringLiteral("Vertical Alignment"), cbStyImgVert);
  addSingleGroup(second, secondColumn, QStringLiteral("Wrap / Float"), cbStyImgWrap);
  pgcStyImage->addTab(second, QStringLiteral("Padding/Margins"));
  // Opens on the Position/Border tab.
  pgcStyImage->setCurrentIndex(0);
  addOkCancelRow(*this, column);

  connect(edtBorColor, &ColorBox::clicked, this, &TdlgStyImage::edtBorColorClick);
}

ImageRuleValues TdlgStyImage::values() const {
  ImageRuleValues v;
  // Relative wins over Absolute, and with neither checked the result is None.
  v.position = rbRelative->isChecked()   ? ImagePosition::Relative
               : rbAbsolute->isChecked() ? ImagePosition::Absolute
                                         : ImagePosition::None;
  v.top = edtPosTop->text();
  v.right = edtPosRight->text();
  v.bottom = edtPosBottom->text();
  v.left = edtPosLeft->text();
  v.borderThickness = cbBorThick->currentText();
  v.borderStyle = cbBorStyle->currentText();
  v.borderColor = edtBorColor->text();
  v.padding = edtStyImgPad->text();
  v.margin = edtStyImgMar->text();
  v.verticalAlign = cbStyImgVert->currentText();
  v.floatWrap = cbStyImgWrap->currentText();
  return v;
}

void TdlgStyImage::edtBorColorClick() { pickBoxColor(*edtBorColor, m_chooser, ColorToHtml); }
