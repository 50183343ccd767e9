#pragma once
// The editor's main window: nine document slots on the tabs of pgcEdit, the top-left button
// panel, the file pane and the menus. The toolbar pages and their commands belong to the
// areas (quick tags, composition commands, custom buttons, ...), which the window composes
// and which see it only through the Workspace interface.
#include <QMainWindow>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>

#include "editor/control/TPlusMemo.h"
#include "editor/window/Workspace.h"
#include "editor/workspace/DocumentSlots.h"
#include "platform/AppPlaces.h"
#include "platform/PathParts.h"
#include "platform/TColor.h"

class QAction;
class QLineEdit;
class QMenu;
class QSplitter;
class QTabWidget;
class QToolButton;
class QWidget;

namespace platform {
class DriveComboBox;
class DirectoryListBox;
class FilterComboBox;
class FileListBox;
}  // namespace platform

namespace orvane {

class QuickTagsArea;
class EditCommandsArea;
class NewPageArea;
class TablesFramesListsArea;
class ElementDialogsArea;
class AdvancedArea;
class StyleSheetsArea;
class CustomButtonsArea;
class TagListArea;
class IntegrationArea;
class ViewArea;
class PreviewArea;
class ProblemsArea;
class WritingArea;

class TForm1 : public QMainWindow, public Workspace {
  Q_OBJECT
public:
  static constexpr int SlotCount = DocumentSlots::SlotCount;

  // `appPath` is the folder holding the settings and list files; empty means the places
  // worked out from the program file's folder (AppPlaces: that folder while it is writable,
  // else the user's config folder and the installed data folder). Tests give a folder.
  explicit TForm1(const QString& appPath = QString(), QWidget* parent = nullptr);
  ~TForm1() override;

  // The file named on the command line, opened when the window is first shown.
  void setCommandLineFile(const QString& path) { m_commandLineFile = path; }
  // Opens a file named on a command line (this start's, or a later start's that handed it
  // over); a name that is no existing file is passed over.
  void openCommandLineFile(const QString& path);
  // Opens `path` into a free slot, or shows the slot that holds a file of that name.
  void openOrShowFile(const QString& path);

  // ---------------------------------------------------------------- the areas
  QuickTagsArea& quickTags() const { return *m_quickTags; }
  EditCommandsArea& editCommands() const { return *m_editCommands; }
  NewPageArea& newPage() const { return *m_newPage; }
  TablesFramesListsArea& tablesFramesLists() const { return *m_tablesFramesLists; }
  ElementDialogsArea& elementDialogs() const { return *m_elementDialogs; }
  AdvancedArea& advanced() const { return *m_advanced; }
  StyleSheetsArea& styleSheets() const { return *m_styleSheets; }
  CustomButtonsArea& customButtons() const { return *m_customButtons; }
  TagListArea& tagList() const { return *m_tagList; }
  IntegrationArea& integration() const { return *m_integration; }
  ViewArea& view() const { return *m_view; }
  PreviewArea& preview() const { return *m_preview; }
  ProblemsArea& problems() const { return *m_problems; }
  WritingArea& writing() const { return *m_writing; }

  // ---------------------------------------------------------------- tag insertion
  void html1(const QString& text) override;
  void html2(const QString& openText, const QString& closeText) override;

  // ---------------------------------------------------------------- document slots
  // The open documents; the tabs, the path boxes and ActiveMemo/ActiveEdit show them.
  DocumentSlots& documents() const override { return *m_documents; }
  TPlusMemo* ActiveMemo = nullptr;
  QLineEdit* ActiveEdit = nullptr;
  QString AppPath;
  // Where orvane.ini is written and the list and help files are read.
  platform::AppPlaces Places;
  QString CRLF;
  bool CloseAllowed = false;

  std::array<QWidget*, SlotCount> ts{};      // ts1..ts9
  std::array<TPlusMemo*, SlotCount> Memo{};  // Memo1..Memo9
  std::array<QLineEdit*, SlotCount> Edit{};  // Edit1..Edit9

  void pgcEditChange();
  bool AlreadyOpen(const QString& path);
  void OpenNewFile(const QString& path);
  // Both tell whether the document was written (false: the dialog was cancelled or the
  // overwrite declined).
  bool SaveActiveFile();
  bool SaveActiveFileAs();
  void CloseActiveFile();
  int NumberTabsVisible() const;
  int freeSlotForPlacement() const;
  void refuseTenthDocument();
  void placeDocument(int index, const QString& path);
  int activeSlotIndex() const;
  // Tab keys: the visible tab `step` places to the right (wrapping round), and the n-th
  // visible tab (counted from 1; none when fewer are shown).
  void showNeighbourTab(int step);
  void showVisibleTab(int n);
  // Captions of the visible tabs: the file name, with as much of the folder as tells two
  // documents of the same name apart.
  void refreshTabCaptions();
  // Makes every key of the window's own actions work in the window and in its search
  // dialogs, and in no other window (call again after adding actions).
  void shareWindowKeys();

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
  QSplitter* splPreview = nullptr;  // the document pages and, right of them, the live preview
  QSplitter* splDocuments = nullptr;
  platform::DriveComboBox* DriveComboBox1 = nullptr;
  platform::DirectoryListBox* DirectoryListBox1 = nullptr;
  platform::FilterComboBox* FilterComboBox1 = nullptr;
  platform::FileListBox* FileListBox1 = nullptr;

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
  QMenu* mmView = nullptr;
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
  QAction* mmiNextTab = nullptr;
  QAction* mmiPreviousTab = nullptr;

  // The shared colour chooser: every command that picks a colour uses it, so it opens on
  // the colour last picked anywhere in the program.
  platform::SharedColorChooser ColorDialog1;

  // Starting folders of the open and save dialogs (the open one comes from the settings).
  QString openDialogDir;
  QString saveDialogDir;

  // ---------------------------------------------------------------- settings (Settings.cpp)
  void readSettings();
  void writeSettings();
  // "orvane.ini" in the settings folder (AppPath while it is writable): the one place the
  // settings file's name is made.
  QString settingsFileName() const override;

protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  // ---- Workspace, for the areas
  QWidget* mainWindow() override { return this; }
  TPlusMemo* activeMemo() const override { return ActiveMemo; }
  QString activeFileName() const override;
  QString activeDocumentFolder() const override;
  QSize documentAreaSize() const override;
  QString filePaneFolder() const override;
  platform::SharedColorChooser& colorChooser() override { return ColorDialog1; }
  const platform::AppPlaces& places() const override { return Places; }
  void showStatusMessage(const QString& text) override;
  void setSlotCaption(int index, const QString& caption) override;
  void setSlotMark(int index, const QIcon& mark) override;
  void enableSave(bool enabled) override;
  void addOpeningCommand(QAction* action) override;
  QList<QAction*> highlighterChoices() const override;
  Dialect dialect() const override;
  QString pageLanguage() const override;

  void FormCreate();
  void buildLayout();
  void buildMainButtons();
  void buildFilePane();
  void buildDocumentSlots();
  void buildToolbarPages();
  void buildMenus();
  void buildAreas();
  void buildTabKeys();
  void connectSpineCommands();
  // The tabs, path boxes and active editor follow the documents model.
  void showDocumentsModel();
  void showSlotVisibility(int index, bool visible);
  void showSlotPath(int index, const QString& path);
  void showActiveSlot(int index);
  int slotIndexOf(const QWidget* page) const;
  // Shows slot `index`'s page without the tab change moving the focus or touching sbSave.
  void showSlotQuietly(int index);
  // Where the open and save dialogs start: the active document's folder, else `lastUsed`.
  QString dialogStartFolder(const QString& lastUsed) const;

  DocumentSlots* m_documents = nullptr;
  QString m_commandLineFile;
  bool m_shownOnce = false;
  // Set while the window itself switches tabs (placing, closing, asking about a slot): the
  // tab bar's change then must not run pgcEditChange on its own.
  bool m_switchingTabsItself = false;

  QuickTagsArea* m_quickTags = nullptr;
  EditCommandsArea* m_editCommands = nullptr;
  NewPageArea* m_newPage = nullptr;
  TablesFramesListsArea* m_tablesFramesLists = nullptr;
  ElementDialogsArea* m_elementDialogs = nullptr;
  AdvancedArea* m_advanced = nullptr;
  StyleSheetsArea* m_styleSheets = nullptr;
  CustomButtonsArea* m_customButtons = nullptr;
  TagListArea* m_tagList = nullptr;
  IntegrationArea* m_integration = nullptr;
  ViewArea* m_view = nullptr;
  PreviewArea* m_preview = nullptr;
  ProblemsArea* m_problems = nullptr;
  WritingArea* m_writing = nullptr;
};

}  // namespace orvane
