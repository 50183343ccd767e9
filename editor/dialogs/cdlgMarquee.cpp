/*
 * Lays out the marquee tool window: a text row, then groups for background colour, direction and
 * loop, a behaviour radio row, and a grid with two label–field pairs of numeric fields plus
 * alignment. Three local lambdas handle the repetition: numberBox makes a "0" edit with bounded
 * arrows, checkBox makes a named check box, and gridNumber wraps numberBox in a labelled grid
 * cell. values() copies the settings into a MarqueeValues, with the radio choices as indices.
 * text() returns the scrolling text on its own.
 */
#include "editor/dialogs/cdlgMarquee.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "editor/core/myutils.h"
#include "editor/dialogs/DialogParts.h"
#include "platform/RadioGroup.h"
#include "platform/EditableComboBox.h"

namespace {
// Tooltip for every number box placed by gridNumber; the loop count box gets none.
const QString kZeroHint = QStringLiteral("0 for Default");
}

TDlgMarquee::TDlgMarquee(SharedColorChooser& chooser, QWidget* parent) : QDialog(parent, Qt::Tool), m_chooser(chooser) {
  setObjectName(QStringLiteral("TDlgMarquee"));
  setWindowTitle(QStringLiteral("Marquee"));
  auto* column = new QVBoxLayout(this);

  auto* textRow = new QHBoxLayout;
  EditText = new QLineEdit(this);
  EditText->setObjectName(QStringLiteral("EditText"));
  EditText->setToolTip(QStringLiteral("Scrolling Text"));
  textRow->addWidget(new QLabel(QStringLiteral("Text:"), this));
  textRow->addWidget(EditText, 1);
  column->addLayout(textRow);

  // A number box with its arrows; `hint` empty for none.
  auto numberBox = [&](const char* name, int max, const QString& hint, QWidget* holder, QBoxLayout* line) {
    // Every box starts at "0" and its arrows bound it to 0–max. The arrows are added to the line
    // but not kept, so only the edit is returned and its text is the value.
    auto* edit = new QLineEdit(QStringLiteral("0"), holder);
    edit->setObjectName(QLatin1String(name));
    edit->setMaximumWidth(60);
    if (!hint.isEmpty()) edit->setToolTip(hint);
    line->addWidget(edit);
    line->addWidget(new UpDown(edit, 0, max, 1, holder));
    return edit;
  };
  auto checkBox = [&](const char* name, const QString& caption) {
    // Parented to the dialog; adding it to a group's layout later reparents it there.
    auto* box = new QCheckBox(caption, this);
    box->setObjectName(QLatin1String(name));
    return box;
  };

  auto* groups = new QHBoxLayout;
  auto* colorGroup = new QGroupBox(QStringLiteral("Background Color"), this);
  auto* colorLine = new QHBoxLayout(colorGroup);
  // No caption, because the group's "Background Color" title labels it.
  CheckBoxBGColor = checkBox("CheckBoxBGColor", QString());
  // The box starts with the window colour: ticked but never picked, it writes bgcolor=window.
  EditBGColor = new ColorBox(clWindow, colorGroup);
  EditBGColor->setObjectName(QStringLiteral("EditBGColor"));
  EditBGColor->setReadOnly(true);
  EditBGColor->setToolTip(QStringLiteral("Click to Change"));
  colorLine->addWidget(CheckBoxBGColor);
  colorLine->addWidget(EditBGColor);
  groups->addWidget(colorGroup);

  RadioGroupDirect =
      new RadioGroup(QStringLiteral("Direction"), {QStringLiteral("Left"), QStringLiteral("Right")}, this, 2);
  RadioGroupDirect->setObjectName(QStringLiteral("RadioGroupDirect"));
  // Index 0 is Left, and values() passes the index on, so 0 means Left and 1 means Right.
  RadioGroupDirect->setItemIndex(0);
  groups->addWidget(RadioGroupDirect);

  auto* loopGroup = new QGroupBox(QStringLiteral("Loop"), this);
  auto* loopLine = new QHBoxLayout(loopGroup);
  CheckBoxLoop = checkBox("CheckBoxLoop", QStringLiteral("Infinite"));
  // Infinite starts ticked, while EditLoop stays at 0 with an upper bound of 100.
  CheckBoxLoop->setChecked(true);
  loopLine->addWidget(CheckBoxLoop);
  EditLoop = numberBox("EditLoop", 100, QString(), loopGroup, loopLine);
  groups->addWidget(loopGroup);
  column->addLayout(groups);

  RadioGroupBehav =
      new RadioGroup(QStringLiteral("Behavior"),
                     {QStringLiteral("Scroll"), QStringLiteral("Slide"), QStringLiteral("Alternate")}, this, 3);
  RadioGroupBehav->setObjectName(QStringLiteral("RadioGroupBehav"));
  RadioGroupBehav->setItemIndex(0);
  column->addWidget(RadioGroupBehav);

  auto* grid = new QGridLayout;
  // The label goes at (row, col) and the field at (row, col + 1), so col 0 and col 2 give two
  // label–field pairs side by side. The percent box, when given, follows the arrows.
  auto gridNumber = [&](int row, int col, const QString& caption, const char* name, int max, QCheckBox* percent) {
    auto* holder = new QWidget(this);
    auto* line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, 0, 0);
    QLineEdit* edit = numberBox(name, max, kZeroHint, holder, line);
    if (percent) line->addWidget(percent);
    line->addStretch(1);
    grid->addWidget(new QLabel(caption, this), row, col);
    grid->addWidget(holder, row, col + 1);
    return edit;
  };
  // The % boxes are created first because gridNumber only places them.
  CBHeightPer = checkBox("CBHeightPer", QStringLiteral("%"));
  CBWidthPer = checkBox("CBWidthPer", QStringLiteral("%"));
  EditHeight = gridNumber(0, 0, QStringLiteral("Height:"), "EditHeight", 100, CBHeightPer);
  EditWidth = gridNumber(1, 0, QStringLiteral("Width:"), "EditWidth", 100, CBWidthPer);
  // Scroll amount and delay allow up to 10000; the other grid fields stop at 100.
  EditSA = gridNumber(2, 0, QStringLiteral("Scroll Amount:"), "EditSA", 10000, nullptr);
  EditSD = gridNumber(3, 0, QStringLiteral("Scroll Delay:"), "EditSD", 10000, nullptr);
  EditHSpace = gridNumber(0, 2, QStringLiteral("HSpace:"), "EditHSpace", 100, nullptr);
  EditVSpace = gridNumber(1, 2, QStringLiteral("VSpace:"), "EditVSpace", 100, nullptr);
  // Its empty first entry is selected, so alignment is blank by default. It takes row 2 of the
  // right-hand pair, under HSpace and VSpace.
  ComboAlign = new EditableComboBox(
      this, QStringLiteral("ComboAlign"),
      {QString(), QStringLiteral("Top"), QStringLiteral("Middle"), QStringLiteral("Bottom")});
  ComboAlign->setCurrentIndex(0);
  ComboAlign->setToolTip(QStringLiteral("Blank for Default"));
  grid->addWidget(new QLabel(QStringLiteral("Align:"), this), 2, 2);
  grid->addWidget(ComboAlign, 2, 3);
  column->addLayout(grid);
  addOkCancelRow(*this, column);

  connect(EditBGColor, &ColorBox::clicked, this, &TDlgMarquee::EditBGColorClick);
}

MarqueeValues TDlgMarquee::values() const {
  MarqueeValues v;
  v.align = ComboAlign->currentText();
  v.height = EditHeight->text();
  v.heightPercent = CBHeightPer->isChecked();
  v.width = EditWidth->text();
  v.widthPercent = CBWidthPer->isChecked();
  // The behaviour index is 0 for Scroll, 1 for Slide and 2 for Alternate.
  v.behavior = RadioGroupBehav->itemIndex();
  v.scrollAmount = EditSA->text();
  v.scrollDelay = EditSD->text();
  v.direction = RadioGroupDirect->itemIndex();
  v.bgColorWanted = CheckBoxBGColor->isChecked();
  // bgColor is filled even when the box is unticked, and loop is copied even when Infinite is
  // ticked. The flags beside them carry the user's choice.
  v.bgColor = ColorToHtml(EditBGColor->color());
  v.hSpace = EditHSpace->text();
  v.vSpace = EditVSpace->text();
  v.infinite = CheckBoxLoop->isChecked();
  v.loop = EditLoop->text();
  return v;
}

QString TDlgMarquee::text() const { return EditText->text(); }

void TDlgMarquee::EditBGColorClick() { pickBoxColor(*EditBGColor, m_chooser); }
