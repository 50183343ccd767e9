#pragma once
// Drops from the file pane into the documents, the L key in the file list, and the Browse,
// Tools and Help menus: previews, browsers, the FTP program, the file manager, help.
#include <QHash>
#include <array>
#include <functional>

#include "editor/window/Area.h"

class QMenu;
class QMimeData;
class QToolButton;

namespace platform {
class FileListBox;
class TIniFile;
}  // namespace platform

namespace orvane {

class THelpWindow;

class IntegrationArea : public Area {
  Q_OBJECT
public:
  struct Controls {
    QMenu* mmBrowse = nullptr;
    QMenu* mmTools = nullptr;
    QMenu* mmHelp = nullptr;
    QToolButton* sbBrowser = nullptr;
    QMenu* highlighterMenu = nullptr;   // placed at the end of the Tools menu
    std::array<TPlusMemo*, 9> memos{};  // the editors that take drops from the file pane
    platform::FileListBox* filePane = nullptr;
    std::function<int()> dropAudioForm;  // how a dropped sound file is written
  };
  IntegrationArea(Workspace& workspace, const Controls& controls);

  void readSettings(const platform::TIniFile& ini);
  void writeSettings(platform::TIniFile& ini) const;

  // Kept between runs in the settings file.
  QString NetscapeLocation;

  QAction* mmiQuickView = nullptr;
  QAction* mmiLinkView = nullptr;
  QAction* mmiDefault = nullptr;
  QAction* mmiIE = nullptr;
  QAction* mmiNetscape = nullptr;
  QAction* mmiNetscapeLocate = nullptr;
  QAction* mmiFTP = nullptr;
  QAction* mmiPublish = nullptr;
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
  void sbBrowserClick();
  void mmiIEClick();
  void mmiNetscapeClick();
  void mmiNetscapeLocateClick();
  void mmiQuickViewClick();
  void mmiLinkViewClick();
  void mmiFTPClick();
  // Starts the FTP program on the active page's folder with its Synchronize dialog open.
  void mmiPublishClick();
  void mmiexploreClick();
  void mmiSpellClick();
  void mmiHelp1Click();
  void mmiAboutClick();

private:
  // Inserts the tag for `file` by its extension at the active document's selection.
  void insertDroppedFile(const QString& file);
  // With unsaved changes in the active document: beeps, shows `message` and returns true.
  bool refuseUnsavedDocument(const QString& message);
  // The FTP program beside the editor's own.
  QString ftpProgram() const;
  Controls m_controls;
};

}  // namespace orvane
