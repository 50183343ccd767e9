/*
 * Builds the New File dialog and hands its answers to the caller once it is accepted: fileType(),
 * path() and answers() read the widgets directly, so they reflect whatever is on screen at that
 * time. The upper panel picks the kind of file, its name and folder; the lower panel gathers a
 * title, background image, five colour squares and meta texts. answers() fills a PageAnswers, the
 * input of buildPageSkeleton, turning each colour square into its HTML colour text and leaving
 * language empty. The colour chooser is held by reference and shared with the rest of the program,
 * and OK only closes the dialog when a file name is given.
 */
#include "editor/workspace/cdlgNew.h"

#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include "editor/core/myutils.h"
#include "editor/dialogs/DialogParts.h"
#include "platform/PathParts.h"
#include "platform/RadioGroup.h"
#include "platform/UiServices.h"

namespace orvane {

using namespace ::platform;

namespace {
// Pairs of description and pattern list separated by '|', handed to the file picker of the
// background image.
const char* const kImageFilter = "Image Files (*.gif, *.jpg, *.png)|*.gif;*.jpg;*.jpeg;*.png|All Files (*.*)|*.*";
const QString kColorHint = QStringLiteral("Click to change.");
}  // namespace

// m_colors is a reference, so the chooser passed in must outlive this dialog.
TdlgNew::TdlgNew(const QString& paneFolder, SharedColorChooser& colors, QWidget* parent)
    : QDialog(parent, Qt::Tool), m_paneFolder(paneFolder), m_colors(colors) {
  setObjectName(QStringLiteral("dlgNew"));
  setWindowTitle(QStringLiteral("New File"));
  // Only a starting size; the layouts decide the final size.
  resize(382, 366);

  auto* column = new QVBoxLayout(this);
  auto* upper = new QWidget(this);
  upper->setObjectName(QStringLiteral("pnlUpper"));
  buildUpperPanel(upper);
  column->addWidget(upper);
  auto* lower = new QWidget(this);
  lower->setObjectName(QStringLiteral("pnlLower"));
  buildLowerPanel(lower);
  column->addWidget(lower);

  // OK checks the file name before it closes the dialog.
  const OkCancelButtons buttons = addOkCancelRow(*this, column, "OKBtn", "CancelBtn", false);
  OKBtn = buttons.ok;
  CancelBtn = buttons.cancel;

  // The connections come after both panels are built, because buildUpperPanel and buildLowerPanel
  // create the picker buttons and colour squares connected here.
  connect(OKBtn, &QPushButton::clicked, this, &TdlgNew::OKBtnClick);
  connect(rxdeDirectory, &QToolButton::clicked, this, &TdlgNew::rxdeDirectoryClick);
  connect(rxfeBGImage, &FilePickButton::changed, this, &TdlgNew::rxfeBGImageChange);
  connect(edtBGColor, &ColorBox::clicked, this, &TdlgNew::edtBGColorClick);
  connect(edtTextColor, &ColorBox::clicked, this, &TdlgNew::edtTextColorClick);
  connect(edtLinkColor, &ColorBox::clicked, this, &TdlgNew::edtLinkColorClick);
  connect(edtVLinkColor, &ColorBox::clicked, this, &TdlgNew::edtVLinkColorClick);
  connect(edtALinkColor, &ColorBox::clicked, this, &TdlgNew::edtALinkColorClick);
}

// Parented to the dialog for now; adding the edit to a layout later moves it into that layout's
// widget.
QLineEdit* TdlgNew::addEdit(const char* name, const QString& hint) {
  auto* edit = new QLineEdit(this);
  edit->setObjectName(QLatin1String(name));
  edit->setToolTip(hint);
  return edit;
}

// Read-only, so the colour changes only by a click that opens the shared chooser through
// pickColor().
ColorBox* TdlgNew::addColorSquare(const char* name, TColor color) {
  auto* square = new ColorBox(color, this);
  square->setObjectName(QLatin1String(name));
  square->setReadOnly(true);
  square->setFixedSize(41, 21);
  square->setToolTip(kColorHint);
  square->setCursor(Qt::PointingHandCursor);
  return square;
}

void TdlgNew::buildUpperPanel(QWidget* panel) {
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(0, 0, 0, 0);
  rgFileType = new RadioGroup(QStringLiteral("File Type"),
                              {QStringLiteral("HTML File"), QStringLiteral("BlankDocument")}, panel);
  rgFileType->setObjectName(QStringLiteral("rgFileType"));
  rgFileType->setToolTip(QStringLiteral("What type of file do you want to start."));
  // A new dialog starts on "HTML File".
  rgFileType->setItemIndex(HtmlFile);
  edtFileName = addEdit("edtFileName", QStringLiteral("File Name (REQUIRED)"));
  edtFileName->setText(QStringLiteral("Untitled"));
  edtDirectory = addEdit("edtDirectory", QStringLiteral("Diretory your file will be saved in."));
  // path() joins this text and the file name with nothing in between, so the shown folder needs to
  // end in a separator.
  edtDirectory->setText(withTrailingSeparator(m_paneFolder));
  rxdeDirectory = new QToolButton(panel);
  rxdeDirectory->setObjectName(QStringLiteral("rxdeDirectory"));
  rxdeDirectory->setText(QStringLiteral("..."));
  Label1 = new QLabel(QStringLiteral("File Name:"), panel);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setBuddy(edtFileName);
  Label2 = new QLabel(QStringLiteral("Directory:"), panel);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setBuddy(edtDirectory);
  grid->addWidget(rgFileType, 0, 0, 2, 1);
  grid->addWidget(Label1, 0, 1);
  grid->addWidget(edtFileName, 0, 2, 1, 2);
  grid->addWidget(Label2, 1, 1);
  grid->addWidget(edtDirectory, 1, 2);
  grid->addWidget(rxdeDirectory, 1, 3);
}

void TdlgNew::buildLowerPanel(QWidget* panel) {
  auto* column = new QVBoxLayout(panel);
  column->setContentsMargins(0, 0, 0, 0);
  auto* heading = new QLabel(QStringLiteral("Quick HTML File Properties"), panel);
  QFont bold = heading->font();
  bold.setBold(true);
  heading->setFont(bold);
  column->addWidget(heading);

  auto* grid = new QGridLayout;
  column->addLayout(grid);
  auto label = [panel](const char* name, const QString& caption, QWidget* buddy) {
    auto* l = new QLabel(caption, panel);
    l->setObjectName(QLatin1String(name));
    l->setBuddy(buddy);
    return l;
  };
  edtTitle = addEdit("edtTitle", QStringLiteral("Title of HTML Document"));
  edtBGImage = addEdit("edtBGImage", QStringLiteral("Background Image (if desired)"));
  // The image picker opens in the file pane's folder, not in the folder later shown in
  // edtDirectory.
  rxfeBGImage = new FilePickButton(QString::fromLatin1(kImageFilter), panel);
  rxfeBGImage->setObjectName(QStringLiteral("rxfeBGImage"));
  rxfeBGImage->setInitialDir(m_paneFolder);
  Label3 = label("Label3", QStringLiteral("Title:"), edtTitle);
  Label4 = label("Label4", QStringLiteral("Background Image:"), edtBGImage);
  grid->addWidget(Label3, 0, 0);
  grid->addWidget(edtTitle, 0, 1, 1, 3);
  grid->addWidget(Label4, 1, 0);
  grid->addWidget(edtBGImage, 1, 1, 1, 2);
  grid->addWidget(rxfeBGImage, 1, 3);

  // Starting colours: white background, black text, blue links, purple visited links and red
  // active links.
  edtBGColor = addColorSquare("edtBGColor", clWhite);
  edtTextColor = addColorSquare("edtTextColor", clBlack);
  edtLinkColor = addColorSquare("edtLinkColor", rgbToTColor(0, 0, 255));
  edtVLinkColor = addColorSquare("edtVLinkColor", rgbToTColor(128, 0, 128));
  edtALinkColor = addColorSquare("edtALinkColor", rgbToTColor(255, 0, 0));
  Label5 = label("Label5", QStringLiteral("Background Color:"), edtBGColor);
  Label6 = label("Label6", QStringLiteral("Text Color:"), edtTextColor);
  Label7 = label("Label7", QStringLiteral("Link Color:"), edtLinkColor);
  Label8 = label("Label8", QStringLiteral("Visited Link Color:"), edtVLinkColor);
  Label9 = label("Label9", QStringLiteral("Active Link Color:"), edtALinkColor);
  grid->addWidget(Label5, 2, 0);
  grid->addWidget(edtBGColor, 2, 1);
  grid->addWidget(Label6, 3, 0);
  grid->addWidget(edtTextColor, 3, 1);
  grid->addWidget(Label7, 4, 0);
  grid->addWidget(edtLinkColor, 4, 1);
  grid->addWidget(Label8, 2, 2);
  grid->addWidget(edtVLinkColor, 2, 3);
  grid->addWidget(Label9, 3, 2);
  grid->addWidget(edtALinkColor, 3, 3);

  GroupBox1 = new QGroupBox(QStringLiteral("(Optional) Meta Options for Search Engines"), panel);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  auto* meta = new QGridLayout(GroupBox1);
  edtMetaDesc = addEdit("edtMetaDesc", QStringLiteral("A brief description of this page."));
  edtMetaKey = addEdit("edtMetaKey", QStringLiteral("Keywords for this page separated by commas."));
  // Moves the two meta edits into the group box, whose grid then lays them out with their labels.
  edtMetaDesc->setParent(GroupBox1);
  edtMetaKey->setParent(GroupBox1);
  Label11 = new QLabel(QStringLiteral("Meta Description:"), GroupBox1);
  Label11->setObjectName(QStringLiteral("Label11"));
  Label11->setBuddy(edtMetaDesc);
  Label12 = new QLabel(QStringLiteral("Meta Keywords:"), GroupBox1);
  Label12->setObjectName(QStringLiteral("Label12"));
  Label12->setBuddy(edtMetaKey);
  meta->addWidget(Label11, 0, 0);
  meta->addWidget(edtMetaDesc, 0, 1);
  meta->addWidget(Label12, 1, 0);
  meta->addWidget(edtMetaKey, 1, 1);
  column->addWidget(GroupBox1);
}

TdlgNew::FileType TdlgNew::fileType() const {
  // Any index other than BlankDocument, including no selection, counts as an HTML file.
  return rgFileType->itemIndex() == BlankDocument ? BlankDocument : HtmlFile;
}

// Plain concatenation, e.g. "/site/" and "index.html" give "/site/index.html"; a typed folder
// without a trailing separator runs into the name, and no extension is added.
QString TdlgNew::path() const { return edtDirectory->text() + edtFileName->text(); }

// language is not asked for here, so it stays empty in the answers.
PageAnswers TdlgNew::answers() const {
  PageAnswers a;
  a.title = edtTitle->text();
  a.backgroundImage = edtBGImage->text();
  a.backgroundColor = ColorToHtml(edtBGColor->color());
  a.textColor = ColorToHtml(edtTextColor->color());
  a.linkColor = ColorToHtml(edtLinkColor->color());
  a.visitedLinkColor = ColorToHtml(edtVLinkColor->color());
  a.activeLinkColor = ColorToHtml(edtALinkColor->color());
  a.metaDescription = edtMetaDesc->text();
  a.metaKeywords = edtMetaKey->text();
  return a;
}

void TdlgNew::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Recentred on the available area of its screen each time it is shown, then the file name gets
  // the focus.
  if (const QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
  FormActivate();
}

void TdlgNew::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  // ActivationChange arrives both when the window gains and when it loses activation; the
  // isActiveWindow() test keeps only the gain.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

void TdlgNew::FormActivate() { edtFileName->setFocus(); }

void TdlgNew::OKBtnClick() {
  // Only an empty name is refused; a name of blanks passes and the dialog closes with it.
  if (edtFileName->text().isEmpty()) {
    ui().beep();
    ui().showError(QStringLiteral("You must input a filename."));
    return;
  }
  accept();
}

void TdlgNew::rxdeDirectoryClick() {
  const auto folder = ui().chooseDirectory(QStringLiteral("Select Directory"), m_paneFolder);
  // An empty result means the choice was cancelled. The folder is compared with the last one
  // picked here, not with the text of edtDirectory, which the user may have edited since; the
  // chooser always opens at the pane's folder.
  if (folder && *folder != m_directoryPicked) rxdeDirectoryChange(*folder);
}

void TdlgNew::rxdeDirectoryChange(const QString& folder) {
  // Remembered so that choosing the same folder again leaves the edited text alone.
  m_directoryPicked = folder;
  edtDirectory->setText(withTrailingSeparator(folder));
}

// The image path is taken relative to the directory shown at the moment of the choice.
void TdlgNew::rxfeBGImageChange() { edtBGImage->setText(RelativeUrl(edtDirectory->text(), rxfeBGImage->fileName())); }

void TdlgNew::pickColor(ColorBox* square) {
  // The square changes only when the chooser reports a confirmed choice, and then takes the
  // chooser's current colour; cancelling leaves the square as it was.
  if (m_colors.execute()) square->setColor(m_colors.color);
}

// The five handlers differ only in the square they pass to pickColor().
void TdlgNew::edtBGColorClick() { pickColor(edtBGColor); }
void TdlgNew::edtTextColorClick() { pickColor(edtTextColor); }
void TdlgNew::edtLinkColorClick() { pickColor(edtLinkColor); }
void TdlgNew::edtVLinkColorClick() { pickColor(edtVLinkColor); }
void TdlgNew::edtALinkColorClick() { pickColor(edtALinkColor); }

}  // namespace orvane
