#pragma once
// The editor's main window: nine document slots on the tabs of pgcEdit, the toolbar pages,
// the file pane and the menus. Its member functions are spread over the modules of their
// areas (tag insertion in core/, the composition commands in dialogs/, ...); each area
// fills its own toolbar page and menu items from one of the set-up hooks below.
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <array>
#include <memory>

#include "platform/AppPlaces.h"
#include "platform/PathParts.h"
#include "platform/TColor.h"
#include "platform/TPlusMemo.h"

class QAbstractButton;
class QAction;
class QLineEdit;
class QMenu;
class QTabWidget;
class QToolButton;
class QWidget;
class QComboBox;
class QFrame;
class DriveComboBox;
class RadioGroup;
class DirectoryListBox;
class FilterComboBox;
class FileListBox;
class TDlgTagandAttrib;
struct ListInsertion;
class THelpWindow;
class QMimeData;
class TFindDialog;
class TReplaceDialog;
class TPlusMemoPrinter;
class TdlgNew;
struct SearchOptions;

class TForm1 : public QMainWindow {
  Q_OBJECT
public:
  static constexpr int SlotCount = 9;

  // `appPath` is the folder holding the settings and list files; empty means the places
  // worked out from the program file's folder (AppPlaces: that folder while it is writable,
  // else the user's config folder and the installed data folder). Tests give a folder.
  explicit TForm1(const QString& appPath = QString(), QWidget* parent = nullptr);
  ~TForm1() override;

  // The file named on the command line, opened when the window is first shown.
  void setCommandLineFile(const QString& path) { m_commandLineFile = path; }

  // ---------------------------------------------------------------- tag insertion
  void html1(const QString& text);
  void html2(const QString& openText, const QString& closeText);

  // ---------------------------------------------------------------- document slots
  TPlusMemo* ActiveMemo = nullptr;
  QLineEdit* ActiveEdit = nullptr;
  QString AppPath;
  // Where orvane.ini is written and the list and help files are read.
  AppPlaces Places;
  QString CRLF;
  bool CloseAllowed = false;

  std::array<QWidget*, SlotCount> ts{};         // ts1..ts9
  std::array<TPlusMemo*, SlotCount> Memo{};     // Memo1..Memo9
  std::array<QLineEdit*, SlotCount> Edit{};     // Edit1..Edit9

  void pgcEditChange();
  bool AlreadyOpen(const QString& path);
  void OpenNewFile(const QString& path);
  // Both tell whether the document was written (false: the dialog was cancelled or the
  // overwrite declined).
  bool SaveActiveFile();
  bool SaveActiveFileAs();
  void CloseActiveFile();
  int NumberTabsVisible() const;
  // The slot a new document goes to (0-based), or -1 when all nine are in use.
  int freeSlotForPlacement() const;
  // Shows "Sorry, Only 9 files open at a time." with a beep.
  void refuseTenthDocument();
  // Puts a document into slot `index`: text, path, caption, visible tab, active page.
  void placeDocument(int index, const QString& path);
  int activeSlotIndex() const;
  int slotIndexOf(const QWidget* page) const;

  void mmiOpenClick();
  void mmiSaveClick();
  void mmiSaveAsClick();
  void mmiCloseClick();
  void Exit1Click();
  void FileListBox1DblClick();
  void FormShow();
  void FormActivate();
  void FormResize();
  bool FormCloseQuery();
  void Memo1Change();

  // ---------------------------------------------------------------- layout
  QWidget* pnlMain = nullptr;
  QWidget* pnlToolBar = nullptr;
  QTabWidget* pgcToolbar = nullptr;
  QWidget* tsStandard = nullptr;
  QWidget* tsFonts = nullptr;
  QWidget* tsLists = nullptr;
  QWidget* tsTables = nullptr;
  QWidget* tsFrames = nullptr;
  QWidget* tsAdvanced = nullptr;
  QWidget* tsTagList = nullptr;
  QWidget* tsStyleSheets = nullptr;
  QWidget* tsCustom = nullptr;
  QWidget* pnlLeft = nullptr;
  QTabWidget* pgcEdit = nullptr;
  DriveComboBox* DriveComboBox1 = nullptr;
  DirectoryListBox* DirectoryListBox1 = nullptr;
  FilterComboBox* FilterComboBox1 = nullptr;
  FileListBox* FileListBox1 = nullptr;

  QToolButton* sbNew = nullptr;
  QToolButton* sbOpen = nullptr;
  QToolButton* sbClose = nullptr;
  QToolButton* sbSave = nullptr;
  QToolButton* sbPrint = nullptr;
  QToolButton* sbBrowser = nullptr;
  QToolButton* sbCut = nullptr;
  QToolButton* sbCopy = nullptr;
  QToolButton* sbPaste = nullptr;
  QToolButton* sbFind = nullptr;
  QToolButton* sbReplace = nullptr;
  QToolButton* sbLists = nullptr;

  QMenu* mmFile = nullptr;
  QMenu* mmEdit = nullptr;
  QMenu* mmSearch = nullptr;
  QMenu* mmBrowse = nullptr;
  QMenu* mmTools = nullptr;
  QMenu* mmHelp = nullptr;
  QAction* mmiNew = nullptr;
  QAction* mmiOpen = nullptr;
  QAction* mmiSave = nullptr;
  QAction* mmiSaveAs = nullptr;
  QAction* mmiPrint = nullptr;
  QAction* mmiClose = nullptr;
  QAction* Exit1 = nullptr;

  // The shared colour chooser: every command that picks a colour uses it, so it opens on
  // the colour last picked anywhere in the program.
  SharedColorChooser ColorDialog1;

  // Starting folders of the open and save dialogs (the open one comes from the settings).
  QString openDialogDir;
  QString saveDialogDir;

  // ---------------------------------------------------------------- shared helpers
  // Connects a click to a handler; an error the handler raises is shown in the error box.
  void connectClick(QAbstractButton* button, void (TForm1::*handler)());
  void connectClick(QAction* action, void (TForm1::*handler)());
  // A flat toolbar button on `page` (caption text or icon, hint as tool tip).
  QToolButton* addSpeedButton(QWidget* page, const char* name, const QString& caption, const QString& hint,
                              const QString& iconName = QString());
  // The folder of the active document, or the file pane's folder for an untitled page.
  QString activeDocumentFolder() const;

  // ---------------------------------------------------------------- set-up hooks
  // Each area builds its page and menu items and connects its handlers here. They run in
  // this order from FormCreate, after the slots, pages and the six menus exist.
  void setupQuickTagPages();        // core/      Standard, Fonts, Lists, Tables, Frames
  void setupEditCommands();         // workspace/ Edit and Search menus, print, highlighter
  void setupNewPageCommand();       // workspace/ File > New
  void setupTableFrameListCommands();  // dialogs/ table and frame wizards, lists
  void setupElementDialogCommands();   // dialogs/ rule, colour, image, link, e-mail, font
  void setupAdvancedPage();            // dialogs/ marquee, sound, forms
  void setupStyleSheetsPage();         // dialogs/ style sheets
  void setupCustomPage();              // custom/  custom buttons
  void setupTagListPage();             // custom/  tag list page and lists dialog
  void setupIntegration();             // integration/ drops, Browse/Tools/Help menus

  // ---------------------------------------------------------------- settings (workspace/Settings.cpp)
  void readSettings();
  void writeSettings();
  // "orvane.ini" in the settings folder (AppPath while it is writable).
  QString settingsFileName() const;
  // Kept between runs in orvane.ini.
  QString NetscapeLocation;
  std::array<QString, 10> CustomOpen;
  std::array<QString, 10> CustomClose;

  // ---------------------------------------------------------------- controls shared between areas
  std::array<QToolButton*, 10> sbC{};      // sbC1..sbC10, Custom page (custom/)
  RadioGroup* rgDandDAudio = nullptr;       // Advanced page (dialogs/), read by drops and settings
  QComboBox* cbTagList1 = nullptr;          // Tag List page (custom/)
  QComboBox* cbTagList2 = nullptr;
  QMenu* mmiHighlighter = nullptr;          // "Highlighter" submenu (workspace/EditCommands.cpp), placed in Tools

  // ---------------------------------------------------------------- quick tags (core/QuickTags.cpp)
  // The buttons themselves are found by objectName; the rows are in core/QuickTags.h.
  QMenu* pmClear = nullptr;
  QMenu* pmAlign = nullptr;
  QMenu* pmTarget = nullptr;
  void sbClearClick();
  void sbAlignClick();
  void sbTargetClick();
  // Runs the text command of one quick-tag row (html1 or html2 with its texts).
  void quickTagClick(const struct QuickTagRow& row);
  // Opens a popup menu with its top left corner just below `button`.
  void popupBelow(QMenu* menu, const QWidget* button);

  // ---------------------------------------------------------------- edit, search, print, highlighter (workspace/)
  QAction* mmiUndo = nullptr;
  QAction* mmiRedo = nullptr;
  QAction* mmiCut = nullptr;
  QAction* mmiCopy = nullptr;
  QAction* mmiPaste = nullptr;
  QAction* mmiSelectAll = nullptr;
  QAction* mmiFind = nullptr;
  QAction* mmiFindAgain = nullptr;
  QAction* mmiReplace = nullptr;
  QAction* mmiHighlightNone = nullptr;
  QAction* mmiHighlighterHTML = nullptr;
  QAction* mmiHIghlightOOP = nullptr;
  TFindDialog* FindDialog1 = nullptr;
  TReplaceDialog* ReplaceDialog1 = nullptr;
  // The printing component; an output file name set on it sends the pages to a PDF file.
  std::shared_ptr<TPlusMemoPrinter> pmpPrint;

  void mmiEditClick();
  void mmiUndoClick();
  void mmiRedoClick();
  void mmiCutClick();
  void mmiCopyClick();
  void mmiPasteClick();
  void mmiSelectAllClick();
  void sbFindClick();
  void FindDialog1Find();
  void sbReplaceClick();
  void ReplaceDialog1Find();
  // Replace (`all` false) or Replace All (`all` true) of the replace dialog.
  void ReplaceDialog1Replace(bool all);
  // Both return how many matches they replaced.
  int DoReplace(const QByteArray& findText, const QByteArray& replaceText);
  int DoReplaceAll(const QByteArray& findText, const QByteArray& replaceText, const SearchOptions& options);
  void sbPrintClick();
  void mmiHighlightNoneClick();
  void mmiHighlighterHTMLClick();
  void mmiHIghlightOOPClick();
  // Searches the active document from its selection start; a match is selected, else the
  // not-found message. True when found.
  bool searchActiveDocument(const QByteArray& findText, const SearchOptions& options);
  void setActiveHighlighter(TPlusMemo::Highlighter kind);

  // ---------------------------------------------------------------- new page (workspace/NewPageCommand.cpp)
  void mmiNewClick();
  // Adds the page skeleton of the dialog's answers to the active document.
  void addPageSkeleton(const TdlgNew& dialog);

  // ---------------------------------------------------------------- tables, frames, lists (dialogs/)
  void sbTableWizClick();
  void sbFrameWizardClick();
  void sbOrderedListClick();
  void sbUnorderedListClick();
  void sbDefinitionListClick();
  // Inserts a builder's pieces with html1, one call each, then raises the error that
  // stopped the build, if any.
  void insertPieces(const struct Pieces& pieces);
  // Asks before a table or list of many lines goes in and refuses an absurd one.
  bool confirmLargeInsert(qint64 lines, const QString& what);

  // ---------------------------------------------------------------- rule, colour, image, link, e-mail, font (dialogs/)
  void sbHRClick();
  void sbColorClick();
  void sbImageClick();
  void sbLinkClick();
  void sbEMailClick();
  void sbFontSelectClick();
  // Wraps the selection in `link` and puts `description` in front of the old selection.
  void insertLinkWithDescription(const struct TagPair& link, const QString& description);

  // ---------------------------------------------------------------- advanced page (dialogs/AdvancedPage.cpp)
  QToolButton* sbBGSound = nullptr;
  QToolButton* sbMarquee = nullptr;
  QToolButton* sbJavaScript = nullptr;
  QToolButton* sbForm = nullptr;
  QToolButton* sbFormInput = nullptr;
  QToolButton* sbFormMenu = nullptr;
  QToolButton* sbFormMnuItm = nullptr;
  QToolButton* sbFormSubmit = nullptr;
  QToolButton* sbFormReset = nullptr;
  QToolButton* sbFormGButton = nullptr;
  QMenu* pmFormInput = nullptr;
  void sbBGSoundClick();
  void sbMarqueeClick();
  void sbJavaScriptClick();
  void sbFormClick();
  void sbFormInputClick();
  void sbFormMenuClick();
  void sbFormMnuItmClick();
  void sbFormSubmitClick();
  void sbFormResetClick();
  void sbFormGButtonClick();
  void pmiFormTextClick();
  void pmiFormPasswordClick();
  void pmiFormTextAreaClick();
  void pmiFormRadioClick();
  void pmiFormCheckboxClick();
  void pmiFormHiddenClick();
  // Writes a block piece by piece with the editor's replace-selection, leaving the caret inside it.
  void writeCaretBlock(const struct CaretBlock& block);

  // ---------------------------------------------------------------- style sheets (dialogs/StyleSheetsPage.cpp)
  QToolButton* CSS = nullptr;
  QToolButton* sbStyle = nullptr;
  QToolButton* sbStyTypeClass = nullptr;
  QToolButton* sbStyleDiv = nullptr;
  QToolButton* sbStyleSpan = nullptr;
  QToolButton* sbStyleParagraph = nullptr;
  QToolButton* sbStyleLink = nullptr;
  QToolButton* sbStyImage = nullptr;
  void CSSClick();
  void sbStyleClick();
  void sbStyTypeClassClick();
  void sbStyleDivClick();
  void sbStyleSpanClick();
  void sbStyleParagraphClick();
  void sbStyleLinkClick();
  void sbStyImageClick();
  // Asks for a class name and wraps the selection in `tag` carrying it.
  void wrapInClassElement(const QString& tag);

  // ---------------------------------------------------------------- custom buttons and lists (custom/)
  QToolButton* sbSetupCustom = nullptr;
  QToolButton* sbTagList1 = nullptr;
  QToolButton* sbTagList2 = nullptr;
  // The lists dialog, created once with the window and shown again and again.
  TDlgTagandAttrib* DlgTagandAttrib = nullptr;
  void sbSetupCustomClick();
  void sbC1Click();
  void sbC2Click();
  void sbC3Click();
  void sbC4Click();
  void sbC5Click();
  void sbC6Click();
  void sbC7Click();
  void sbC8Click();
  void sbC9Click();
  void sbC10Click();
  // Inserts custom button n's (1..10) texts.
  void customButtonClick(int n);
  void sbTagList1Click();
  void sbTagList2Click();
  void sbListsClick();
  // Inserts what a picked list entry stands for: wrapped around the selection or at its start.
  void insertListEntry(const ListInsertion& insertion);


  // ---------------------------------------------------------------- drops, previews, launching (integration/)
  QAction* mmiQuickView = nullptr;
  QAction* mmiLinkView = nullptr;
  QAction* mmiDefault = nullptr;
  QAction* mmiIE = nullptr;
  QAction* mmiNetscape = nullptr;
  QAction* mmiNetscapeLocate = nullptr;
  QAction* mmiFTP = nullptr;
  QAction* mmiSpell = nullptr;
  QAction* mmiexplore = nullptr;
  QAction* mmiHelp1 = nullptr;
  QAction* mmiAbout = nullptr;
  THelpWindow* HelpWindow1 = nullptr;  // made on first use

  // Whether an editor control takes a drag from `source` (the file list or an editor).
  bool Memo1DragOver(const QObject* source) const;
  // A drop on editor `sender`; from the file list, the dragged file (from `data`, else the
  // list's selected file) goes into the active document.
  void Memo1DragDrop(QObject* sender, const QObject* source, const QMimeData* data);
  void FileListBox1KeyPress(QChar key);
  // Inserts the tag for `file` by its extension at the active document's selection.
  void insertDroppedFile(const QString& file);
  // The chosen sound form of drops (the default when the Advanced page has none).
  int dropAudioForm() const;
  void sbBrowserClick();
  void mmiIEClick();
  void mmiNetscapeClick();
  void mmiNetscapeLocateClick();
  void mmiQuickViewClick();
  void mmiLinkViewClick();
  void mmiFTPClick();
  void mmiexploreClick();
  void mmiSpellClick();
  void mmiHelp1Click();
  void mmiAboutClick();
  // With unsaved changes in the active document: beeps, shows `message` and returns true.
  bool refuseUnsavedDocument(const QString& message);


protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  void FormCreate();
  void buildLayout();
  void buildMainButtons();
  void buildFilePane();
  void buildDocumentSlots();
  void buildToolbarPages();
  void buildMenus();
  void connectSpineCommands();
  void clearActiveSlot();
  void hideActiveTab();
  void writeActiveFile(const QString& path);

  QString m_commandLineFile;
  bool m_shownOnce = false;
  bool m_closing = false;
};
