/*
 * TForm1 is the main window and the Workspace that each area is built on. FormCreate builds the
 * widgets first: buttons, toolbar pages, the file pane, SlotCount document pages (each with a
 * TPlusMemo and a hidden path box) and the File menu. It then creates the DocumentSlots model, the
 * areas and the window-level keys, in an order the later steps depend on. Opening, saving, closing
 * and choosing the active document belong to m_documents. The window only mirrors the model's
 * visibilityChanged, pathChanged and activeChanged signals onto the tab widget and the Save
 * button. m_switchingTabsItself keeps those mirrored tab changes from being sent back to the model
 * as user clicks.
 */
#include "editor/window/corvane.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QScopedValueRollback>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "editor/core/TabCaptions.h"
#include "editor/core/TagInsertion.h"
#include "editor/window/AdvancedArea.h"
#include "editor/window/CustomButtonsArea.h"
#include "editor/window/EditCommandsArea.h"
#include "editor/window/ElementDialogsArea.h"
#include "editor/window/IntegrationArea.h"
#include "editor/window/NewPageArea.h"
#include "editor/window/PreviewArea.h"
#include "editor/window/ProblemsArea.h"
#include "editor/window/QuickTagsArea.h"
#include "editor/window/SpeedButton.h"
#include "editor/window/StyleSheetsArea.h"
#include "editor/window/TablesFramesListsArea.h"
#include "editor/window/TagListArea.h"
#include "editor/window/ViewArea.h"
#include "editor/window/WritingArea.h"
#include "editor/workspace/cFindDialog.h"
#include "editor/workspace/cReplaceDialog.h"
#include "platform/AppError.h"
#include "platform/FileSystemControls.h"
#include "platform/NameBytes.h"
#include "platform/NamedFiles.h"
#include "platform/PlainTextHints.h"
#include "platform/Shell.h"
#include "platform/UiServices.h"

namespace orvane {

using namespace ::platform;

namespace {
// Alternating caption and pattern fields separated by '|', with several patterns in one field
// joined by ';'. It is handed to the file pane's FilterComboBox.
const char* const kFilePaneFilter =
    "All files (*.*)|*.*|html files (*.html, *.htm)|*.htm;*.html|JavaScript files (*.js)|*.js|Perl files "
    "(*.pl)|*.pl|Delphi files (*.pas,  *.dpr)|*.pas;*.dpr";
// Uses the same caption|pattern format for the Open dialog. Its last pair uses "*.*" as the
// caption as well.
const char* const kOpenFilter = "HTML Files (*.html,*.htm)|*.html;*.htm|Text Files (*.txt)|*.txt|*.*|*.*";
const QString kUntitled = QStringLiteral("Untitled");
}  // namespace

// An empty appPath takes the places from the executable's folder; otherwise they are taken from
// the folder given. The whole window is built inside the constructor by FormCreate.
TForm1::TForm1(const QString& appPath, QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("Form1"));
  Places = appPath.isEmpty() ? resolveAppPlaces(QCoreApplication::applicationDirPath()) : placesInFolder(appPath);
  AppPath = Places.programFolder;
  FormCreate();
}

TForm1::~TForm1() {
  // Only clears the dialog parent if it is still this window, so a parent set by someone else
  // afterwards is left alone.
  if (ui().dialogParent() == this) ui().setDialogParent(nullptr);
}

// ---------------------------------------------------------------- start-up

void TForm1::FormCreate() {
  showHintsAsPlainText();
  setWindowTitle(QStringLiteral("Orvane HTML Editor"));
  resize(640, 480);
  ui().setDialogParent(this);
  // The layout comes first: every later step refers to widgets it creates.
  buildLayout();
  pgcEdit->setCurrentIndex(0);
  // Only slot 0's tab shows at start; the others stay hidden until the model places a document in
  // them.
  for (int i = 1; i < SlotCount; ++i) pgcEdit->setTabVisible(i, false);
  pgcToolbar->setCurrentWidget(tsStandard);
  // FileListBox1 exists now, so its height can already follow the window's size.
  FormResize();
  ActiveMemo = Memo[0];
  ActiveEdit = Edit[0];
  // The model is created here because it is built on the Memo array, which buildLayout has just
  // filled. It must exist before buildAreas, because area constructors reach workspace.documents()
  // (WritingArea calls editor(i) for every slot).
  showDocumentsModel();
  CRLF = QStringLiteral("\r\n");
  openDialogDir = QDir::homePath();

  buildAreas();
  connectSpineCommands();
  // Settings are read last, after every area and its menu items exist.
  runGuarded([this] { readSettings(); });
}

// Builds two rows. The top row holds the main buttons and the toolbar pages, and the pages take
// the spare width. The body row holds the fixed-width file pane beside a horizontal splitter. That
// splitter holds a vertical splitter whose first child is the document tab widget; other panes can
// be added below it later.
void TForm1::buildLayout() {
  auto* central = new QWidget(this);
  auto* outer = new QVBoxLayout(central);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  auto* top = new QHBoxLayout;
  top->setContentsMargins(0, 0, 0, 0);
  pnlMain = new QWidget(central);
  pnlMain->setObjectName(QStringLiteral("pnlMain"));
  buildMainButtons();
  top->addWidget(pnlMain);
  pnlToolBar = new QWidget(central);
  pnlToolBar->setObjectName(QStringLiteral("pnlToolBar"));
  buildToolbarPages();
  top->addWidget(pnlToolBar, 1);
  outer->addLayout(top);

  auto* body = new QHBoxLayout;
  body->setContentsMargins(0, 0, 0, 0);
  pnlLeft = new QWidget(central);
  pnlLeft->setObjectName(QStringLiteral("pnlLeft"));
  pnlLeft->setFixedWidth(160);
  buildFilePane();
  body->addWidget(pnlLeft);
  splPreview = new QSplitter(Qt::Horizontal, central);
  splPreview->setObjectName(QStringLiteral("splPreview"));
  // Dragging a splitter handle cannot shrink a pane to nothing.
  splPreview->setChildrenCollapsible(false);
  // The document tabs over the panes that report on the active one (problems).
  splDocuments = new QSplitter(Qt::Vertical, splPreview);
  splDocuments->setObjectName(QStringLiteral("splDocuments"));
  pgcEdit = new QTabWidget(splDocuments);
  pgcEdit->setObjectName(QStringLiteral("pgcEdit"));
  buildDocumentSlots();
  splDocuments->addWidget(pgcEdit);
  splPreview->addWidget(splDocuments);
  body->addWidget(splPreview, 1);
  outer->addLayout(body, 1);
  setCentralWidget(central);
  // Only the menu bar and the File items are made here. The areas fill the other menus later,
  // through the pointers stored here.
  buildMenus();
}

void TForm1::buildMainButtons() {
  auto* grid = new QVBoxLayout(pnlMain);
  grid->setContentsMargins(2, 2, 2, 2);
  grid->setSpacing(0);
  // Each row is its own horizontal layout stacked in pnlMain, with no spacing, so the buttons sit
  // edge to edge.
  auto makeRow = [&](QWidget*& rowWidget) {
    rowWidget = new QWidget(pnlMain);
    auto* row = new QHBoxLayout(rowWidget);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    grid->addWidget(rowWidget);
  };
  QWidget* row1 = nullptr;
  QWidget* row2 = nullptr;
  makeRow(row1);
  makeRow(row2);
  // Uses the desktop theme's icon when one exists, and otherwise the style's stock picture, always
  // drawn at 16×16.
  auto standard = [&](QWidget* row, const char* name, const QString& hint, const QString& theme,
                      QStyle::StandardPixmap fallback) {
    QToolButton* b = addSpeedButton(row, name, QString(), hint);
    b->setIcon(QIcon::fromTheme(theme, style()->standardIcon(fallback)));
    b->setIconSize(QSize(16, 16));
    return b;
  };
  sbNew = standard(row1, "sbNew", QStringLiteral("New File"), QStringLiteral("document-new"), QStyle::SP_FileIcon);
  sbOpen = standard(row1, "sbOpen", QStringLiteral("Open File"), QStringLiteral("document-open"),
                    QStyle::SP_DialogOpenButton);
  sbClose = standard(row1, "sbClose", QStringLiteral("Close Current File"), QStringLiteral("document-close"),
                     QStyle::SP_DialogCloseButton);
  sbSave = standard(row1, "sbSave", QStringLiteral("Save Current File"), QStringLiteral("document-save"),
                    QStyle::SP_DialogSaveButton);
  // Save starts greyed. Memo1Change lights it on the first edit, and it is greyed again by a save,
  // by undoing back to the saved text, or by switching to an unmodified page.
  sbSave->setEnabled(false);
  sbPrint = standard(row1, "sbPrint", QStringLiteral("Print Current File"), QStringLiteral("document-print"),
                     QStyle::SP_FileDialogDetailedView);
  sbBrowser = standard(row1, "sbBrowser", QStringLiteral("View Current File In Default Browser"),
                       QStringLiteral("web-browser"), QStyle::SP_ComputerIcon);
  // The style's stock pictures for these mean something else (a bin, a folder, one picture
  // for two commands): they have pictures of their own.
  auto own = [&](const char* name, const QString& hint) {
    // The picture is looked up by the button's name, e.g. "sbCut" loads ":/icons/sbCut.svg".
    return addSpeedButton(row2, name, QString(), hint, QStringLiteral(":/icons/%1.svg").arg(QLatin1String(name)));
  };
  sbCut = own("sbCut", QStringLiteral("Cut to Clipboard"));
  sbCopy = own("sbCopy", QStringLiteral("Copy to Clipboard"));
  sbPaste = own("sbPaste", QStringLiteral("Paste from Clipboard."));
  sbFind = own("sbFind", QStringLiteral("Find Text"));
  sbReplace = standard(row2, "sbReplace", QStringLiteral("Replace Text"), QStringLiteral("edit-find-replace"),
                       QStyle::SP_BrowserReload);
  sbLists = standard(row2, "sbLists", QStringLiteral("Tag, Attribute, and Special Character Lists"),
                     QStringLiteral("format-justify-fill"), QStyle::SP_FileDialogListView);
}

// Each page is an empty horizontal row for the areas to fill. Its object name is the key
// buildAreas uses to hand the first five pages to QuickTagsArea.
void TForm1::buildToolbarPages() {
  auto* layout = new QVBoxLayout(pnlToolBar);
  layout->setContentsMargins(0, 0, 0, 0);
  pgcToolbar = new QTabWidget(pnlToolBar);
  pgcToolbar->setObjectName(QStringLiteral("pgcToolbar"));
  layout->addWidget(pgcToolbar);
  auto page = [&](const char* name, const QString& caption) {
    auto* w = new QWidget(pgcToolbar);
    w->setObjectName(QLatin1String(name));
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(1);
    pgcToolbar->addTab(w, caption);
    return w;
  };
  tsStandard = page("tsStandard", QStringLiteral("Standard"));
  tsFonts = page("tsFonts", QStringLiteral("Fonts"));
  tsLists = page("tsLists", QStringLiteral("Lists"));
  tsTables = page("tsTables", QStringLiteral("Tables"));
  tsFrames = page("tsFrames", QStringLiteral("Frames"));
  tsAdvanced = page("tsAdvanced", QStringLiteral("Advanced"));
  tsTagList = page("tsTagList", QStringLiteral("Tag List"));
  tsStyleSheets = page("tsStyleSheets", QStringLiteral("Style Sheets"));
  tsCustom = page("tsCustom", QStringLiteral("Custom"));
}

// The directory list takes the spare height. The four controls are chained in the order drive,
// directory, filter, file list.
void TForm1::buildFilePane() {
  auto* column = new QVBoxLayout(pnlLeft);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);
  DriveComboBox1 = new DriveComboBox(pnlLeft);
  DriveComboBox1->setObjectName(QStringLiteral("DriveComboBox1"));
  DirectoryListBox1 = new DirectoryListBox(pnlLeft);
  DirectoryListBox1->setObjectName(QStringLiteral("DirectoryListBox1"));
  FilterComboBox1 = new FilterComboBox(pnlLeft);
  FilterComboBox1->setObjectName(QStringLiteral("FilterComboBox1"));
  FilterComboBox1->setFilter(QString::fromLatin1(kFilePaneFilter));
  FileListBox1 = new FileListBox(pnlLeft);
  FileListBox1->setObjectName(QStringLiteral("FileListBox1"));
  column->addWidget(DriveComboBox1);
  column->addWidget(DirectoryListBox1, 1);
  column->addWidget(FilterComboBox1);
  column->addWidget(FileListBox1);
  chainFileControls(DriveComboBox1, DirectoryListBox1, FilterComboBox1, FileListBox1);
}

// Widget names count from 1 (ts1, Memo1, Edit1 belong to index 0), while the ts, Memo and Edit
// arrays count from 0.
void TForm1::buildDocumentSlots() {
  for (int i = 0; i < SlotCount; ++i) {
    const QString n = QString::number(i + 1);
    auto* page = new QWidget(pgcEdit);
    page->setObjectName(QStringLiteral("ts") + n);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* memo = new TPlusMemo(page);
    memo->setObjectName(QStringLiteral("Memo") + n);
    auto* edit = new QLineEdit(page);
    edit->setObjectName(QStringLiteral("Edit") + n);
    // The path box is never shown. Its text holds the slot's path and keeps it in step with the
    // model in both directions.
    edit->setVisible(false);
    layout->addWidget(memo);
    pgcEdit->addTab(page, kUntitled);
    ts[i] = page;
    Memo[i] = memo;
    Edit[i] = edit;
    connect(memo, &TPlusMemo::changed, this, &TForm1::Memo1Change);
    // The path box is the slot's path as the user's tools see it: what is written there is
    // the model's path too.
    connect(edit, &QLineEdit::textChanged, this, [this, i](const QString& path) { m_documents->setPath(i, path); });
    // Undo back to the saved text clears the flag: the Save button goes with it. (It is
    // lit by changes alone, so a flag the program sets leaves it as it is.)
    connect(memo, &TPlusMemo::modifiedFlagChanged, this, [this, memo](bool modified) {
      // A memo in a background slot has no effect on the button, which always follows the active
      // document.
      if (!modified && memo == ActiveMemo) sbSave->setEnabled(false);
    });
  }
}

void TForm1::buildMenus() {
  auto* bar = menuBar();
  bar->setObjectName(QStringLiteral("MainMenu1"));
  mmFile = bar->addMenu(QStringLiteral("&File"));
  mmEdit = bar->addMenu(QStringLiteral("&Edit"));
  mmSearch = bar->addMenu(QStringLiteral("&Search"));
  mmView = bar->addMenu(QStringLiteral("&View"));
  mmBrowse = bar->addMenu(QStringLiteral("&Browse"));
  mmTools = bar->addMenu(QStringLiteral("&Tools"));
  mmHelp = bar->addMenu(QStringLiteral("&Help"));
  mmFile->setObjectName(QStringLiteral("mmiFile"));
  mmEdit->setObjectName(QStringLiteral("mmiEdit"));
  mmSearch->setObjectName(QStringLiteral("mmiSearch"));
  mmView->setObjectName(QStringLiteral("mmiView"));
  mmBrowse->setObjectName(QStringLiteral("mmiBrowse"));
  mmTools->setObjectName(QStringLiteral("mmiTools"));
  mmHelp->setObjectName(QStringLiteral("mmiHelp"));

  // Every item made by this helper goes into the File menu, in the order of the calls.
  auto item = [&](const char* name, const QString& caption) {
    QAction* a = mmFile->addAction(caption);
    a->setObjectName(QLatin1String(name));
    return a;
  };
  mmiNew = item("mmiNew", QStringLiteral("&New"));
  mmiOpen = item("mmiOpen", QStringLiteral("&Open"));
  mmFile->addSeparator();
  mmiSave = item("mmiSave", QStringLiteral("&Save"));
  mmiSaveAs = item("mmiSaveAs", QStringLiteral("Save &As"));
  mmiPrint = item("mmiPrint", QStringLiteral("&Print"));
  mmFile->addSeparator();
  mmiClose = item("mmiClose", QStringLiteral("&Close"));
  Exit1 = item("Exit1", QStringLiteral("E&xit"));
}

// The construction order is load-bearing. QuickTagsArea must come before the two areas that take
// its buttons. EditCommandsArea must come before IntegrationArea, which needs its Highlighter
// menu, and before shareWindowKeys, which needs its search dialogs. AdvancedArea must exist before
// the drop lambda captures it. Items that several areas add to the Tools and View menus appear in
// the order those areas are built.
void TForm1::buildAreas() {
  const QHash<QString, QWidget*> quickTagPages = {{QStringLiteral("tsStandard"), tsStandard},
                                                  {QStringLiteral("tsFonts"), tsFonts},
                                                  {QStringLiteral("tsLists"), tsLists},
                                                  {QStringLiteral("tsTables"), tsTables},
                                                  {QStringLiteral("tsFrames"), tsFrames}};
  m_quickTags = new QuickTagsArea(*this, quickTagPages);
  const QHash<QString, QToolButton*> panelButtons = {
      {QStringLiteral("sbCut"), sbCut},         {QStringLiteral("sbCopy"), sbCopy},
      {QStringLiteral("sbPaste"), sbPaste},     {QStringLiteral("sbFind"), sbFind},
      {QStringLiteral("sbReplace"), sbReplace}, {QStringLiteral("sbPrint"), sbPrint}};
  m_editCommands = new EditCommandsArea(*this, mmEdit, mmSearch, mmiPrint, panelButtons);
  m_newPage = new NewPageArea(*this, sbNew, mmiNew);
  m_tablesFramesLists = new TablesFramesListsArea(*this, m_quickTags->buttons());
  m_elementDialogs = new ElementDialogsArea(*this, m_quickTags->buttons());
  m_advanced = new AdvancedArea(*this, tsAdvanced, pnlToolBar);
  m_styleSheets = new StyleSheetsArea(*this, tsStyleSheets);
  m_customButtons = new CustomButtonsArea(*this, tsCustom);
  m_tagList = new TagListArea(*this, tsTagList, sbLists);

  IntegrationArea::Controls integration;
  integration.mmBrowse = mmBrowse;
  integration.mmTools = mmTools;
  integration.mmHelp = mmHelp;
  integration.sbBrowser = sbBrowser;
  integration.highlighterMenu = m_editCommands->mmiHighlighter;
  integration.memos = Memo;
  integration.filePane = FileListBox1;
  // Captures the AdvancedArea pointer by value and asks it for the form only when a drop happens,
  // not now.
  integration.dropAudioForm = [advanced = m_advanced] { return advanced->dropAudioForm(); };
  m_integration = new IntegrationArea(*this, integration);
  statusBar()->setObjectName(QStringLiteral("StatusBar1"));
  m_view = new ViewArea(*this, mmView, statusBar());
  PreviewArea::Controls preview;
  preview.mmView = mmView;
  preview.splitter = splPreview;
  preview.pages = pgcEdit;
  // The preview opens links through openOrShowFile, so a file that is already open gets its tab
  // shown instead of a second copy.
  preview.openFile = [this](const QString& path) { openOrShowFile(path); };
  m_preview = new PreviewArea(*this, preview);
  ProblemsArea::Controls problems;
  problems.mmTools = mmTools;
  problems.pgcEdit = pgcEdit;
  problems.documentSplitter = splDocuments;
  m_problems = new ProblemsArea(*this, problems);
  m_writing = new WritingArea(*this, mmTools);
  // The tab keys are added before shareWindowKeys runs, so the search dialogs receive them too.
  buildTabKeys();
  shareWindowKeys();
}

void TForm1::shareWindowKeys() {
  // Window keys, not application keys: a modal dialog (the open dialog, a wizard) keeps its
  // keys to itself. The modeless search dialogs are windows of their own, so each key is
  // given to them too.
  for (QAction* action : actions()) {
    action->setShortcutContext(Qt::WindowShortcut);
    m_editCommands->FindDialog1->addAction(action);
    m_editCommands->ReplaceDialog1->addAction(action);
  }
}

void TForm1::buildTabKeys() {
  mmView->addSeparator();
  auto item = [&](const char* name, const QString& caption, const QList<QKeySequence>& keys) {
    QAction* a = mmView->addAction(caption);
    a->setObjectName(QLatin1String(name));
    a->setShortcuts(keys);
    addAction(a);
    return a;
  };
  // Ctrl+PageDown and Ctrl+Tab both move to the next visible tab.
  mmiNextTab = item("mmiNextTab", QStringLiteral("&Next Tab"),
                    {QKeySequence(Qt::CTRL | Qt::Key_PageDown), QKeySequence(Qt::CTRL | Qt::Key_Tab)});
  mmiPreviousTab = item("mmiPreviousTab", QStringLiteral("&Previous Tab"),
                        // One form of Ctrl+Shift+Tab only: X11 reports it as Backtab as well, and two
                        // sequences of one action matching the same key make Qt call it ambiguous.
                        {QKeySequence(Qt::CTRL | Qt::Key_PageUp), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab)});
  connect(mmiNextTab, &QAction::triggered, this, [this] { showNeighbourTab(+1); });
  connect(mmiPreviousTab, &QAction::triggered, this, [this] { showNeighbourTab(-1); });
  // Alt+1 ... Alt+9: the first ... ninth visible tab.
  for (int n = 1; n <= SlotCount; ++n) {
    auto* action = new QAction(this);
    action->setObjectName(QStringLiteral("actShowTab%1").arg(n));
    // Key_0 to Key_9 are consecutive codes, so n from 1 to 9 gives Alt+1 to Alt+9.
    action->setShortcut(QKeySequence(Qt::ALT | (Qt::Key_0 + n)));
    addAction(action);
    connect(action, &QAction::triggered, this, [this, n] { showVisibleTab(n); });
  }
}

// Steps away from the active slot in the given direction, wrapping round and skipping hidden
// slots. The double modulo keeps negative steps in range: with slot 0 active and step -1, the
// first index tried is ((-1 % 9) + 9) % 9 = 8. The active slot itself is never reached, so with no
// other visible tab nothing happens.
void TForm1::showNeighbourTab(int step) {
  const int current = activeSlotIndex();
  for (int i = 1; i < SlotCount; ++i) {
    const int index = ((current + step * i) % SlotCount + SlotCount) % SlotCount;
    if (!m_documents->isVisible(index)) continue;
    m_documents->setActive(index);
    return;
  }
}

void TForm1::showVisibleTab(int n) {
  for (int i = 0; i < SlotCount; ++i) {
    // Thanks to short-circuiting, n is only counted down on visible slots, and the slot where it
    // reaches 0 is the nth visible one. With slots 0, 3 and 5 visible, n = 2 passes slot 0 (n
    // becomes 1) and stops at slot 3. If fewer than n slots are visible, nothing changes.
    if (!m_documents->isVisible(i) || --n > 0) continue;
    m_documents->setActive(i);
    return;
  }
}

// The message clears itself after 5000 ms.
void TForm1::showStatusMessage(const QString& text) { statusBar()->showMessage(text, 5000); }

void TForm1::setSlotCaption(int index, const QString& caption) { pgcEdit->setTabText(index, caption); }

void TForm1::setSlotMark(int index, const QIcon& mark) { pgcEdit->setTabIcon(index, mark); }

void TForm1::enableSave(bool enabled) { sbSave->setEnabled(enabled); }

// Inserts the action before whatever follows Open, which puts it directly after Open. For example,
// with New, Open, a separator and so on, afterOpen is 2 and the action lands before the separator.
// Every new call lands right after Open again, ahead of commands added earlier. If Open is missing
// (afterOpen 0) or last, the action goes to the end of the menu.
void TForm1::addOpeningCommand(QAction* action) {
  const QList<QAction*> items = mmFile->actions();
  const qsizetype afterOpen = items.indexOf(mmiOpen) + 1;
  mmFile->insertAction(afterOpen > 0 && afterOpen < items.size() ? items.at(afterOpen) : nullptr, action);
}

QList<QAction*> TForm1::highlighterChoices() const {
  // The order must match TPlusMemo::Highlighter, because a choice's position in this list is how
  // it maps to a highlighter.
  return {m_editCommands->mmiHighlightNone, m_editCommands->mmiHighlighterHTML, m_editCommands->mmiHIghlightOOP};
}

void TForm1::refreshTabCaptions() {
  QStringList paths;
  // Hidden slots contribute an empty path, so the captions are worked out from the visible
  // documents alone.
  for (int i = 0; i < SlotCount; ++i) paths << (pgcEdit->isTabVisible(i) ? m_documents->path(i) : QString());
  const QStringList captions = tabCaptions(paths);
  for (int i = 0; i < SlotCount; ++i)
    if (pgcEdit->isTabVisible(i)) pgcEdit->setTabText(i, captions.at(i).isEmpty() ? kUntitled : captions.at(i));
}

void TForm1::connectSpineCommands() {
  connectGuarded(sbOpen, &QToolButton::clicked, this, &TForm1::mmiOpenClick);
  connectGuarded(mmiOpen, &QAction::triggered, this, &TForm1::mmiOpenClick);
  connectGuarded(sbSave, &QToolButton::clicked, this, &TForm1::mmiSaveClick);
  connectGuarded(mmiSave, &QAction::triggered, this, &TForm1::mmiSaveClick);
  connectGuarded(mmiSaveAs, &QAction::triggered, this, &TForm1::mmiSaveAsClick);
  connectGuarded(sbClose, &QToolButton::clicked, this, &TForm1::mmiCloseClick);
  connectGuarded(mmiClose, &QAction::triggered, this, &TForm1::mmiCloseClick);
  connectGuarded(Exit1, &QAction::triggered, this, &TForm1::Exit1Click);
  // A tab the user picks becomes the model's active slot. Tab changes the window makes itself,
  // whether on hiding a tab or on following the model, are ignored so they don't loop back into
  // setActive.
  connect(pgcEdit, &QTabWidget::currentChanged, this, [this](int) {
    if (m_switchingTabsItself) return;
    const int index = slotIndexOf(pgcEdit->currentWidget());
    if (index >= 0) m_documents->setActive(index);
  });
  connectGuarded(FileListBox1, &QListWidget::itemDoubleClicked, this, &TForm1::FileListBox1DblClick);
}

// ---------------------------------------------------------------- window events

void TForm1::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // showEvent also runs when a minimised window is restored; FormShow must run only once.
  if (!m_shownOnce) {
    m_shownOnce = true;
    runGuarded([this] { FormShow(); });
  }
}

void TForm1::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // Each time the window becomes active again, the active document gets the keyboard focus.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

void TForm1::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  FormResize();
}

void TForm1::closeEvent(QCloseEvent* event) {
  // closeEvent refuses the close when FormCloseQuery returns false, or when it never returns true
  // because runGuarded caught a failure.
  bool allowed = false;
  runGuarded([&] { allowed = FormCloseQuery(); });
  if (!allowed) {
    event->ignore();
    return;
  }
  event->accept();
  // Settings are written only for a close that actually goes ahead.
  runGuarded([this] { writeSettings(); });
}

void TForm1::FormShow() {
  openCommandLineFile(m_commandLineFile);
  // The file pane starts beside the document the program was started on.
  const QString folder = folderPart(m_documents->activePath());
  // An untitled page gives no absolute folder, and in that case the pane stays where it is.
  if (QDir::isAbsolutePath(folder)) DirectoryListBox1->setDirectory(folder);
}

void TForm1::openCommandLineFile(const QString& arg) {
  if (arg.isEmpty()) return;
  // POSIX names have no short form: the name the file system reports for this exact path
  // is the argument's own name, bytes that are not UTF-8 included. (A directory listing
  // filtered by that name would read "[", "?" and "*" as a pattern and could find another
  // file.)
  if (!isNamedRegularFile(arg)) return;
  // A file that is already open only has its tab shown; otherwise it is opened in a slot.
  openOrShowFile(arg);
}

void TForm1::openOrShowFile(const QString& path) {
  if (!AlreadyOpen(path)) OpenNewFile(path);
}

void TForm1::FormActivate() {
  if (ActiveMemo) ActiveMemo->setFocus();
}

void TForm1::FormResize() {
  // A preferred height, not a fixed one: the window can still be made lower than the list.
  if (FileListBox1) FileListBox1->setPreferredHeight(qMax(40, frameGeometry().height() - 290));
}

void TForm1::Memo1Change() {
  // The first change in any memo lights Save; undoing back to the saved text greys it again,
  // through buildDocumentSlots.
  if (!sbSave->isEnabled()) sbSave->setEnabled(true);
}

// ---------------------------------------------------------------- slots

void TForm1::showDocumentsModel() {
  // The model works on the same memos the tabs show, and every change to it reaches the tabs
  // through the signals connected below.
  m_documents = new DocumentSlots(Memo, this);
  connect(m_documents, &DocumentSlots::visibilityChanged, this, &TForm1::showSlotVisibility);
  connect(m_documents, &DocumentSlots::pathChanged, this, &TForm1::showSlotPath);
  connect(m_documents, &DocumentSlots::activeChanged, this, &TForm1::showActiveSlot);
  connect(m_documents, &DocumentSlots::documentSaved, this, [this](int index, const QString&, bool created) {
    // A saved background document leaves the button alone. A save that created a new file makes
    // the file pane reread, so the new file appears there.
    if (index == m_documents->activeIndex()) sbSave->setEnabled(false);
    if (created) FileListBox1->reread();
  });
  // The Save As dialog starts in saveDialogDir, and the folder chosen in it is written back there
  // for next time.
  m_documents->saveDialogFolder = [this] { return saveDialogDir; };
  connect(m_documents, &DocumentSlots::saveFolderChosen, this,
          [this](const QString& folder) { saveDialogDir = folder; });
}

void TForm1::showSlotVisibility(int index, bool visible) {
  {
    // The flag is true only inside this block, and its previous value comes back at the block's
    // end. Hiding the current tab moves the current index, and that change must not reach the
    // model as a user click.
    const QScopedValueRollback quiet(m_switchingTabsItself, true);
    if (!visible) pgcEdit->setTabText(index, kUntitled);
    pgcEdit->setTabVisible(index, visible);
  }
  // Captions are refreshed outside the guarded block, over the new set of visible slots.
  refreshTabCaptions();
}

void TForm1::showSlotPath(int index, const QString& path) {
  // A path written into the path box itself is the document's path at once; its caption
  // follows when the document is next placed, saved or closed.
  if (Edit[index]->text() == path) return;
  // setText fires textChanged, which passes this same path back to the model's setPath.
  Edit[index]->setText(path);
  refreshTabCaptions();
}

void TForm1::showActiveSlot(int index) {
  // Every command that uses ActiveMemo or ActiveEdit follows the model from here on.
  ActiveMemo = Memo[index];
  ActiveEdit = Edit[index];
  showSlotQuietly(index);
  pgcEditChange();
}

void TForm1::showSlotQuietly(int index) {
  const QScopedValueRollback quiet(m_switchingTabsItself, true);
  pgcEdit->setCurrentIndex(index);
}

int TForm1::slotIndexOf(const QWidget* page) const {
  for (int i = 0; i < SlotCount; ++i)
    if (ts[i] == page) return i;
  // Any page that is not one of the slot pages gives -1.
  return -1;
}

int TForm1::activeSlotIndex() const { return m_documents->activeIndex(); }

void TForm1::pgcEditChange() {
  ActiveMemo->setFocus();
  // The Save button reflects the newly active document's own modified flag.
  sbSave->setEnabled(ActiveMemo->modifiedFlag());
  // m_view stays null until buildAreas creates it, and activeChanged can fire before then.
  if (m_view) m_view->showCaretPosition();
}

int TForm1::NumberTabsVisible() const { return m_documents->visibleCount(); }

// Returns true if the path is already open in a slot; that slot's tab is then shown.
bool TForm1::AlreadyOpen(const QString& path) { return m_documents->showIfOpen(path); }

int TForm1::freeSlotForPlacement() const { return m_documents->freeSlot(); }

void TForm1::refuseTenthDocument() { m_documents->refuseTenthDocument(); }

void TForm1::placeDocument(int index, const QString& path) { m_documents->place(index, path); }

void TForm1::OpenNewFile(const QString& path) { m_documents->open(path); }

void TForm1::mmiOpenClick() {
  FileDialogSpec spec;
  spec.filter = QString::fromLatin1(kOpenFilter);
  spec.initialDir = dialogStartFolder(openDialogDir);
  const auto choice = ui().openFile(spec);
  if (!choice) return;
  // A file that is already open is only shown, and the remembered Open folder is left as it was.
  if (AlreadyOpen(choice->path)) return;
  OpenNewFile(choice->path);
  // Only a file that was really opened moves the Open dialog's remembered folder.
  openDialogDir = folderPart(choice->path);
}

QString TForm1::dialogStartFolder(const QString& lastUsed) const {
  const QString folder = folderPart(m_documents->activePath());
  // The active document's folder is preferred when it is absolute and exists as a directory.
  // Otherwise the dialog starts in the last folder used.
  return QDir::isAbsolutePath(folder) && QFileInfo(folder).isDir() ? folder : lastUsed;
}

bool TForm1::SaveActiveFile() { return m_documents->saveActive(); }

bool TForm1::SaveActiveFileAs() { return m_documents->saveActiveAs(); }

void TForm1::CloseActiveFile() {
  // A close the model refuses clears CloseAllowed.
  if (!m_documents->closeActive()) CloseAllowed = false;
}

void TForm1::mmiSaveClick() { SaveActiveFile(); }
void TForm1::mmiSaveAsClick() { SaveActiveFileAs(); }
void TForm1::mmiCloseClick() { CloseActiveFile(); }
void TForm1::Exit1Click() { close(); }

bool TForm1::FormCloseQuery() {
  // Closing every document decides whether the window may close. The result is kept in
  // CloseAllowed and also returned.
  CloseAllowed = m_documents->closeAll();
  return CloseAllowed;
}

void TForm1::FileListBox1DblClick() {
  const QString path = FileListBox1->fileName();
  if (path.isEmpty()) return;
  // The extension is compared lower-cased, with its dot, against the two lists below. Any
  // extension on neither list is ignored.
  const QString ext = extensionPart(path).toLower();
  static const QStringList documents = {".html", ".htm", ".shtml", ".pl", ".pas", ".dpr", ".js", ".txt"};
  static const QStringList media = {".jpg", ".gif", ".png", ".mid", ".wav", ".au", ".bmp"};
  if (documents.contains(ext)) {
    openOrShowFile(path);
  } else if (media.contains(ext)) {
    // Pictures and sounds are handed to the desktop's own program for the file's URL instead of
    // being opened as text.
    shell().openUrl(fileUrl(path));
  }
}

QString TForm1::activeDocumentFolder() const {
  // m_documents is checked because this can be asked before showDocumentsModel has run.
  const QString path = m_documents ? m_documents->activePath() : QString();
  const QString folder = folderPart(path);
  if (!folder.isEmpty()) return folder;
  // An untitled page falls back to the file pane's folder, with a trailing separator added.
  return withTrailingSeparator(FileListBox1->directory());
}

QString TForm1::activeFileName() const { return m_documents ? m_documents->activePath() : QString(); }

QSize TForm1::documentAreaSize() const { return pgcEdit->size(); }

QString TForm1::filePaneFolder() const { return FileListBox1->directory(); }

void TForm1::html1(const QString& text) {
  // The text is given the memo's line ends before it goes in. The focus then returns to the
  // editor, so the author can go on typing after a button or dialog.
  insertBeforeSelection(*ActiveMemo, ActiveMemo->withOwnLineEnds(text));
  ActiveMemo->setFocus();
}

void TForm1::html2(const QString& openText, const QString& closeText) {
  // Both halves are passed through the active memo's withOwnLineEnds before they wrap the
  // selection. The editor then gets the focus back, as in html1.
  wrapSelection(*ActiveMemo, ActiveMemo->withOwnLineEnds(openText), ActiveMemo->withOwnLineEnds(closeText));
  ActiveMemo->setFocus();
}

}  // namespace orvane
