#pragma once
// The editor's main window: nine document slots on the tabs of pgcEdit, the toolbar pages,
// the file pane and the menus. Its member functions are spread over the modules of their
// areas (tag insertion in core/, the composition commands in dialogs/, ...); each area
// fills its own toolbar page and menu items from one of the set-up hooks below.
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <array>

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

class TForm1 : public QMainWindow {
  Q_OBJECT
public:
  static constexpr int SlotCount = 9;

  // `appPath` is the folder holding the settings and list files; empty means the folder of
  // the program file (tests give a folder of their own).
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
  QString CRLF;
  bool CloseAllowed = false;

  std::array<QWidget*, SlotCount> ts{};         // ts1..ts9
  std::array<TPlusMemo*, SlotCount> Memo{};     // Memo1..Memo9
  std::array<QLineEdit*, SlotCount> Edit{};     // Edit1..Edit9

  void pgcEditChange();
  bool AlreadyOpen(const QString& path);
  void OpenNewFile(const QString& path);
  void SaveActiveFile();
  void SaveActiveFileAs();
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

  // ---------------------------------------------------------------- edit, search, print, highlighter (workspace/)

  // ---------------------------------------------------------------- new page (workspace/NewPageCommand.cpp)

  // ---------------------------------------------------------------- tables, frames, lists (dialogs/)

  // ---------------------------------------------------------------- rule, colour, image, link, e-mail, font (dialogs/)

  // ---------------------------------------------------------------- advanced page (dialogs/AdvancedPage.cpp)

  // ---------------------------------------------------------------- style sheets (dialogs/StyleSheetsPage.cpp)

  // ---------------------------------------------------------------- custom buttons and lists (custom/)

  // ---------------------------------------------------------------- drops, previews, launching (integration/)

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
