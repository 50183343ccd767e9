/*
 * Builds the frame wizard and keeps its tabs, enabled controls and preview in step with the chosen
 * layout. The constructor makes four alike tab pages, the layout box and the preview, wires the
 * handlers, then calls FormActivate. reset hides every tab and the tab widget, disables all
 * controls and restores the default texts; CBox1Change then shows one tab per frame of the chosen
 * layout, enables the size boxes the layout gives start sizes for, and docks or places the
 * preview's panes. The size handlers turn a size box's first digit into preview pixels, and
 * m_settingUp silences handlers while texts are set in code.
 */
#include "editor/dialogs/cDlgFrame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include "editor/dialogs/DialogParts.h"
#include "editor/dialogs/FramePreview.h"
#include "platform/AppError.h"
#include "platform/EditableComboBox.h"
#include "platform/UiServices.h"

namespace {
const QString kStartText = QStringLiteral("Click here to begin -->");
// Tenths only: sizeDigit reads the first character, so "30%" counts as 3.
const QStringList kSizes = {"10%", "20%", "30%", "40%", "50%", "60%", "70%", "80%", "90%"};
using Dock = FramePreview::Dock;
}  // namespace

TDlgFrame::TDlgFrame(const QString& documentPath, const QString& paneFolder, QWidget* parent)
    : QDialog(parent), m_documentPath(documentPath), m_paneFolder(paneFolder) {
  setObjectName(QStringLiteral("TDlgFrame"));
  setWindowTitle(QStringLiteral("Frames"));

  Label1 = new QLabel(QStringLiteral("The Frames must be placed in the top part of the HTML document before the <BODY> tag."),
                      this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setTextFormat(Qt::PlainText);
  Label2 = new QLabel(QStringLiteral("The <BODY>..</BODY> tag must be included in the <NOFRAMES> section."), this);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setTextFormat(Qt::PlainText);

  QStringList layoutNames;
  for (const FrameLayout& layout : frameLayouts()) layoutNames << layout.name;
  CBox1 = new EditableComboBox(this, QStringLiteral("CBox1"), layoutNames, kStartText);
  CBox1->setMinimumWidth(180);

  PageControl2 = new QTabWidget(this);
  PageControl2->setObjectName(QStringLiteral("PageControl2"));
  // Keeping its place when hidden stops the dialog from collapsing, and the preview from moving,
  // while reset hides the tab widget.
  QSizePolicy keepPlace = PageControl2->sizePolicy();
  keepPlace.setRetainSizeWhenHidden(true);
  PageControl2->setSizePolicy(keepPlace);
  // Frame[0..3] hold frames 1..4, and their tab indexes match their array indexes.
  for (int n = 1; n <= 4; ++n) Frame[n - 1] = buildPage(n);

  pnlPreview = new FramePreview(this);

  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(QStringLiteral("Layout"), this));
  top->addWidget(CBox1);
  top->addStretch();
  auto* body = new QHBoxLayout;
  body->addWidget(PageControl2, 1);
  body->addWidget(pnlPreview, 0, Qt::AlignTop);
  auto* outer = new QVBoxLayout(this);
  outer->addWidget(Label1);
  outer->addWidget(Label2);
  outer->addLayout(top);
  outer->addLayout(body, 1);
  addOkCancelRow(*this, outer);

  // Fires on any change of the box's text, typed or picked, and each change starts the layout
  // afresh through reset.
  connectGuarded(CBox1, &QComboBox::currentTextChanged, this, &TDlgFrame::CBox1Change);
  // Picking the layout that is already there changes no text but starts it afresh all the same.
  connectGuarded(CBox1, &QComboBox::activated, this, &TDlgFrame::CBox1Change);
  connectGuarded(PageControl2, &QTabWidget::currentChanged, this, &TDlgFrame::PageControl2Change);
  // Only these five size boxes drive the preview; frame 3's width and frame 4's width and height
  // have no handler.
  connectGuarded(Frame[0].width, &QComboBox::currentTextChanged, this, &TDlgFrame::CBF1WidthChange);
  connectGuarded(Frame[0].height, &QComboBox::currentTextChanged, this, &TDlgFrame::CBF1HeightChange);
  connectGuarded(Frame[1].width, &QComboBox::currentTextChanged, this, &TDlgFrame::CBF2WidthChange);
  connectGuarded(Frame[1].height, &QComboBox::currentTextChanged, this, &TDlgFrame::CBF2HeightChange);
  connectGuarded(Frame[2].height, &QComboBox::currentTextChanged, this, &TDlgFrame::CBF3HeightChange);
  connectGuarded(Frame[0].picker, &FilePickButton::changed, this, &TDlgFrame::BtnF1URLChange);
  connectGuarded(Frame[1].picker, &FilePickButton::changed, this, &TDlgFrame::BtnF2URLChange);
  connectGuarded(Frame[2].picker, &FilePickButton::changed, this, &TDlgFrame::BtnF3URLChange);
  connectGuarded(Frame[3].picker, &FilePickButton::changed, this, &TDlgFrame::BtnF4URLChange);

  // The dialog is made for one use, so its start state is set once, here.
  FormActivate();
}

// Names each control after the frame number: n = 2 gives "EditF2Name", "BtnF2URL", "CBF2Scroll",
// "CBF2Width" and "TabSheet2". Tab titles are "Frame1" for n = 1 and "Frame 2" to "Frame 4"
// otherwise.
TDlgFrame::FramePage TDlgFrame::buildPage(int n) {
  const QString f = QStringLiteral("F%1").arg(n);
  FramePage p;
  p.page = new QWidget(PageControl2);
  p.page->setObjectName(QStringLiteral("TabSheet%1").arg(n));
  p.name = new QLineEdit(p.page);
  p.name->setObjectName(QStringLiteral("Edit") + f + QStringLiteral("Name"));
  p.url = new QLineEdit(p.page);
  p.url->setObjectName(QStringLiteral("Edit") + f + QStringLiteral("URL"));
  p.picker = new FilePickButton(QStringLiteral("All files (*.*)|*.*"), p.page);
  p.picker->setObjectName(QStringLiteral("Btn") + f + QStringLiteral("URL"));
  p.scroll = new EditableComboBox(p.page, QStringLiteral("CB") + f + QStringLiteral("Scroll"), {"Auto", "Yes", "No"},
                             QStringLiteral("Auto"));
  p.resize = new QCheckBox(QStringLiteral("No resize"), p.page);
  p.resize->setObjectName(QStringLiteral("CB") + f + QStringLiteral("Resize"));
  // Width and height boxes start empty; a layout fills in the sizes it has.
  p.width = new EditableComboBox(p.page, QStringLiteral("CB") + f + QStringLiteral("Width"), kSizes, QString());
  p.height = new EditableComboBox(p.page, QStringLiteral("CB") + f + QStringLiteral("Height"), kSizes, QString());

  auto* grid = new QGridLayout(p.page);
  auto* urlCell = new QWidget(p.page);
  auto* urlRow = new QHBoxLayout(urlCell);
  urlRow->setContentsMargins(0, 0, 0, 0);
  urlRow->addWidget(p.url, 1);
  urlRow->addWidget(p.picker);
  // The name, URL and scrolling captions are kept together for enableFrame; width and height
  // captions are kept apart because a layout enables each size box on its own.
  p.captions << addLabelled(grid, 0, QStringLiteral("Name"), p.name);
  p.captions << addLabelled(grid, 1, QStringLiteral("Source URL"), urlCell);
  p.captions << addLabelled(grid, 2, QStringLiteral("Scrolling"), p.scroll);
  grid->addWidget(p.resize, 3, 1);
  p.widthCaption = addLabelled(grid, 4, QStringLiteral("Width"), p.width);
  p.heightCaption = addLabelled(grid, 5, QStringLiteral("Height"), p.height);
  // The stretch below the last row keeps the rows packed at the top of the page.
  grid->setRowStretch(6, 1);
  PageControl2->addTab(p.page, n == 1 ? QStringLiteral("Frame1") : QStringLiteral("Frame %1").arg(n));
  return p;
}

QString TDlgFrame::layoutText() const { return CBox1->currentText(); }

// Reads all four pages whether or not their tabs are shown or enabled, so hidden frames still
// carry their reset defaults.
FrameSlots TDlgFrame::frames() const {
  FrameSlots result;
  for (int i = 0; i < 4; ++i) {
    const FramePage& p = Frame[i];
    result[i] = {p.name->text(),        p.url->text(),          p.scroll->currentText(),
                 p.resize->isChecked(), p.width->currentText(), p.height->currentText()};
  }
  return result;
}

// Setting the start text under the guard keeps CBox1Change from running; reset is then called
// once, directly.
void TDlgFrame::FormActivate() {
  m_settingUp = true;
  CBox1->setEditText(kStartText);
  m_settingUp = false;
  reset();
}

void TDlgFrame::enableFrame(FramePage& page, bool enabled) {
  for (QWidget* w : {static_cast<QWidget*>(page.name), static_cast<QWidget*>(page.url),
                     static_cast<QWidget*>(page.picker), static_cast<QWidget*>(page.scroll),
                     static_cast<QWidget*>(page.resize)})
    w->setEnabled(enabled);
  for (QWidget* caption : page.captions) caption->setEnabled(enabled);
}

void TDlgFrame::enableSizeBox(QComboBox* box, QLabel* caption, bool enabled) {
  box->setEnabled(enabled);
  caption->setEnabled(enabled);
}

// Holds the guard across the whole loop so that clearing the size boxes runs none of the size
// rules. Each frame goes back to the name "Frame1".."Frame4", no URL, "Auto" scrolling and "No
// resize" ticked.
void TDlgFrame::reset() {
  m_settingUp = true;
  for (int i = 0; i < 4; ++i) {
    FramePage& p = Frame[i];
    PageControl2->setTabVisible(i, false);
    p.name->setText(QStringLiteral("Frame%1").arg(i + 1));
    p.url->clear();
    p.scroll->setEditText(QStringLiteral("Auto"));
    // Both the index and the edit text are cleared, so no listed percentage stays selected behind
    // an empty text.
    p.width->setCurrentIndex(-1);
    p.width->setEditText(QString());
    p.height->setCurrentIndex(-1);
    p.height->setEditText(QString());
    p.resize->setChecked(true);
    enableFrame(p, false);
    enableSizeBox(p.width, p.widthCaption, false);
    enableSizeBox(p.height, p.heightCaption, false);
  }
  pnlPreview->clear();
  PageControl2->setCurrentIndex(0);
  // With every tab hidden the tab widget would still draw frame 1's page: until a layout is
  // chosen no page shows at all (its place stays kept).
  PageControl2->setVisible(false);
  m_settingUp = false;
}

// reset runs first even when the text names no layout, so an unknown or partly typed text leaves
// every tab hidden. reset lowers the guard when it ends, which is why it is raised again below.
void TDlgFrame::CBox1Change() {
  if (m_settingUp) return;
  reset();
  const int index = frameLayoutIndex(CBox1->currentText());
  if (index < 0) return;
  const FrameLayout& layout = frameLayouts()[index];
  m_settingUp = true;
  // A layout of 3 frames shows tabs 0..2 and enables their controls; the fourth stays hidden and
  // disabled.
  for (int i = 0; i < layout.frames; ++i) {
    PageControl2->setTabVisible(i, true);
    enableFrame(Frame[i], true);
  }
  PageControl2->setVisible(true);
  // A size box the layout gives no start size for stays disabled. Its text is set under the guard,
  // so the preview takes its shape from layOutPreview alone.
  auto offer = [](QComboBox* box, QLabel* caption, const QString& start) {
    if (start.isEmpty()) return;
    enableSizeBox(box, caption, true);
    box->setEditText(start);
  };
  offer(Frame[0].width, Frame[0].widthCaption, layout.width1);
  offer(Frame[0].height, Frame[0].heightCaption, layout.height1);
  offer(Frame[1].width, Frame[1].widthCaption, layout.width2);
  offer(Frame[1].height, Frame[1].heightCaption, layout.height2);
  offer(Frame[2].height, Frame[2].heightCaption, layout.height3);
  layOutPreview(index);
  // Frame 1 is highlighted to match tab 0, which is made current next.
  pnlPreview->highlight(1);
  PageControl2->setCurrentIndex(0);
  m_settingUp = false;
}

// Case numbers are layout indexes 0..5; any other index leaves the cleared preview. In case 3,
// frame 1 is 80 wide and frames 2 and 3 start at x 81 and split the height at y 61.
void TDlgFrame::layOutPreview(int layout) {
  FramePreview& p = *pnlPreview;
  switch (layout) {
    case 0:
      p.dock(1, Dock::Top, 60);
      p.dock(2, Dock::Fill);
      break;
    case 1:
      p.dock(1, Dock::Left, 80);
      p.dock(2, Dock::Fill);
      break;
    case 2:
      p.dock(1, Dock::Top, 24);
      p.dock(2, Dock::Left, 80);
      p.dock(3, Dock::Fill);
      break;
    case 3:
      p.dock(1, Dock::Left, 80);
      p.place(2, QRect(81, 1, 79, 60));
      p.place(3, QRect(81, 61, 79, 59));
      break;
    case 4:
      p.dock(1, Dock::Top, 24);
      p.dock(2, Dock::Left, 80);
      p.dock(3, Dock::Fill);
      p.dock(4, Dock::Bottom);  // keeps the height it has
      break;
    case 5:
      p.place(1, QRect(1, 1, 80, 60));
      p.place(2, QRect(1, 61, 80, 58));
      p.place(3, QRect(81, 1, 78, 60));
      p.place(4, QRect(81, 61, 78, 58));
      break;
  }
}

// Tab index i is frame i + 1 in the preview.
void TDlgFrame::PageControl2Change() {
  if (m_settingUp) return;
  pnlPreview->highlight(PageControl2->currentIndex() + 1);
}

// For example, "30%" gives "3" and so 3; "100%" gives 1.
int TDlgFrame::sizeDigit(const QComboBox* box) { return strToInt(box->currentText().left(1)); }

// Each tenth is 16 pixels: "30%" gives a frame 1 width of 48. In layout 3, frames 2 and 3 then
// start at x 49 and are 158 - 48 = 110 wide. In layout 5, frame 2 below frame 1 also takes width
// 48, and frames 3 and 4 move right of it.
void TDlgFrame::CBF1WidthChange() {
  if (m_settingUp) return;
  const int d = sizeDigit(Frame[0].width);
  pnlPreview->setWidth(1, 16 * d);
  const int layout = frameLayoutIndex(CBox1->currentText());
  if (layout == 5) pnlPreview->setWidth(2, 16 * d);
  if (layout == 3 || layout == 5) {
    for (int n : layout == 3 ? QList<int>{2, 3} : QList<int>{3, 4}) {
      pnlPreview->setLeft(n, 16 * d + 1);
      pnlPreview->setWidth(n, 158 - 16 * d);
    }
  }
}

// Each tenth is 12 pixels: "50%" gives height 60. In layout 5, frame 2 then starts at y 61 and is
// 118 - 60 = 58 high. In layout 4, frame 4 is worked out again from what frames 1 and 2 leave.
void TDlgFrame::CBF1HeightChange() {
  if (m_settingUp) return;
  const int d = sizeDigit(Frame[0].height);
  pnlPreview->setHeight(1, 12 * d);
  const int layout = frameLayoutIndex(CBox1->currentText());
  if (layout == 4) frame4Rule();
  if (layout == 5) {
    pnlPreview->setTop(2, 12 * d + 1);
    pnlPreview->setHeight(2, 118 - 12 * d);
  }
}

void TDlgFrame::CBF2WidthChange() {
  if (m_settingUp) return;
  pnlPreview->setWidth(2, 16 * sizeDigit(Frame[1].width));
}

// Frame 2's height only matters in layouts 3 and 4. In layout 3, "40%" gives frame 2 height 48 and
// puts frame 3 at y 49 with height 70.
void TDlgFrame::CBF2HeightChange() {
  if (m_settingUp) return;
  const int layout = frameLayoutIndex(CBox1->currentText());
  if (layout == 4) frame4Rule();
  if (layout == 3) {
    const int d = sizeDigit(Frame[1].height);
    pnlPreview->setHeight(2, 12 * d);
    pnlPreview->setTop(3, 12 * d + 1);
    pnlPreview->setHeight(3, 118 - 12 * d);
  }
}

// Only layout 5 has a frame below frame 3 whose top and height follow it.
void TDlgFrame::CBF3HeightChange() {
  if (m_settingUp) return;
  if (frameLayoutIndex(CBox1->currentText()) != 5) return;
  const int d = sizeDigit(Frame[2].height);
  pnlPreview->setHeight(3, 12 * d);
  pnlPreview->setTop(4, 12 * d + 1);
  pnlPreview->setHeight(4, 118 - 12 * d);
}

// Frame 4 gets the tenths frames 1 and 2 leave: "20%" and "30%" leave r = 5, so 60 pixels. If
// their tenths add up to 10 or more, it beeps, shows the message and gives frame 4 no height.
void TDlgFrame::frame4Rule() {
  int r = 10 - sizeDigit(Frame[0].height) - sizeDigit(Frame[1].height);
  if (r < 1) {
    ui().beep();
    ui().showMessage(QStringLiteral("Insufficient screen height for Frame 4."));
    r = 0;
  }
  pnlPreview->setHeight(4, 12 * r);
}

// n is the 1-based frame number; the URL is built from the picked file, the document's path and
// the pane's folder.
void TDlgFrame::urlPicked(int n) {
  FramePage& p = Frame[n - 1];
  p.url->setText(FrameUrl(p.picker->fileName(), m_documentPath, m_paneFolder));
}

void TDlgFrame::BtnF1URLChange() { urlPicked(1); }
void TDlgFrame::BtnF2URLChange() { urlPicked(2); }
void TDlgFrame::BtnF3URLChange() { urlPicked(3); }
void TDlgFrame::BtnF4URLChange() { urlPicked(4); }
