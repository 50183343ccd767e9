/*
 * Connects the Browse, Tools and Help menus to previews, external browsers, FTP, spell check, the
 * file explorer and help. It also inserts links, pictures or audio tags when a file is dragged
 * from the file pane onto an editor, or when L is pressed in the pane. A private event filter,
 * installed on every editor viewport and on the file pane, routes drag, drop and key events to
 * Memo1DragOver, Memo1DragDrop and FileListBox1KeyPress. Commands that show the file from disk
 * refuse while the active document has unsaved changes. readSettings and writeSettings keep the
 * Netscape location in the ini file.
 */
#include "editor/window/IntegrationArea.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>

#include "editor/control/TPlusMemo.h"
#include "editor/integration/FileDrop.h"
#include "editor/integration/HelpWindow.h"
#include "editor/integration/cDlgBrowse.h"
#include "editor/integration/cabout.h"
#include "editor/integration/cdlgNetscapeLocation.h"
#include "editor/window/PreviewEngine.h"
#include "editor/window/PreviewLoader.h"
#include "platform/AppError.h"
#include "platform/AppPlaces.h"
#include "platform/BrowserLauncher.h"
#include "platform/DdeConversation.h"
#include "platform/DialogRunner.h"
#include "platform/FileSystemControls.h"
#include "platform/KeyboardInput.h"
#include "platform/PathParts.h"
#include "platform/RadioGroup.h"
#include "platform/Shell.h"
#include "platform/TIniFile.h"
#include "platform/UiServices.h"

namespace orvane {

using namespace ::platform;

namespace {
// These are the ini section and key for the Netscape location.
const QString kNetscape = QStringLiteral("Netscape");
const QString kLocation = QStringLiteral("Location");
const QString kSaveBeforeViewing = QStringLiteral("You must save changes before viewing.");
const QString kSaveFileBeforeViewing = QStringLiteral("You must save file before viewing with this option.");
// Each DDE request waits up to 10000 ms.
constexpr int kDdeTimeoutMs = 10000;

// Routes the drag events of the editors and the key presses of the file list to the
// window's handlers, before QScintilla or the list act on them.
class IntegrationFilter : public QObject {
public:
  // The filter is parented to the area, so it is deleted with it. It refers to the area's own copy
  // of the controls, which lives exactly as long.
  IntegrationFilter(IntegrationArea* area, const IntegrationArea::Controls& controls)
      : QObject(area), m_area(area), m_controls(controls) {}

  // Returning true consumes the event. Returning false lets QScintilla or the file list handle it
  // as usual.
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove:
        return dragOver(watched, static_cast<QDragMoveEvent*>(event));
      case QEvent::Drop:
        return drop(watched, static_cast<QDropEvent*>(event));
      case QEvent::KeyPress:
        // Key presses are only handled for the file pane.
        return watched == m_controls.filePane && keyPress(static_cast<QKeyEvent*>(event));
      default:
        return false;
    }
  }

private:
  // The editor whose viewport `watched` is.
  TPlusMemo* editorOf(QObject* watched) const {
    for (TPlusMemo* memo : m_controls.memos)
      if (memo->viewport() == watched) return memo;
    return nullptr;
  }
  // QScintilla moves text dragged inside one editor itself.
  bool isOwnTextDrag(QObject* watched, const QDropEvent* event) const {
    // A drag from a different editor is not treated as the editor's own drag, so it comes here
    // instead.
    return event->source() && event->source() == editorOf(watched);
  }

  // Never a move: the file list would drop the dragged item from its rows.
  static void acceptAsCopy(QDropEvent* event) {
    event->setDropAction(Qt::CopyAction);
    event->accept();
  }

  // True is returned even after ignore(), which keeps QScintilla from accepting drags that
  // Memo1DragOver refuses, such as those with no source from other programs.
  bool dragOver(QObject* watched, QDragMoveEvent* event) {
    if (!editorOf(watched) || isOwnTextDrag(watched, event)) return false;
    if (m_area->Memo1DragOver(event->source()))
      acceptAsCopy(event);
    else
      event->ignore();
    return true;
  }

  bool drop(QObject* watched, QDropEvent* event) {
    TPlusMemo* memo = editorOf(watched);
    if (!memo || isOwnTextDrag(watched, event)) return false;
    if (!m_area->Memo1DragOver(event->source())) {
      event->ignore();
      return true;
    }
    acceptAsCopy(event);
    // runGuarded reports any error raised by the insertion, for example an unreadable picture,
    // instead of letting it leave the event handler.
    runGuarded([&] { m_area->Memo1DragDrop(memo, event->source(), event->mimeData()); });
    return true;
  }

  bool keyPress(QKeyEvent* event) {
    const QString text = event->text();
    // Only a key whose text is L or l is taken; any other key goes on to the list.
    if (text != QLatin1String("L") && text != QLatin1String("l")) return false;
    runGuarded([&] { m_area->FileListBox1KeyPress(text.at(0)); });
    return true;
  }

  IntegrationArea* m_area;
  const IntegrationArea::Controls& m_controls;
};

// Opens `url` in the browser program `program` through its DDE interface: activate the
// last window, then ask it to open the page there.
void openUrlByDde(const QString& url, const QString& program) {
  // Each link is closed whether or not it opened. A failed step produces no message.
  const std::unique_ptr<DdeConversation> conversation = newDdeConversation();
  conversation->setServiceApplication(program);
  if (conversation->openLink(QStringLiteral("Netscape"), QStringLiteral("WWW_Activate")))
    conversation->requestData(QStringLiteral("0xFFFFFFFF"), kDdeTimeoutMs);
  conversation->closeLink();
  if (conversation->openLink(QStringLiteral("Netscape"), QStringLiteral("WWW_OpenURL")))
    conversation->requestData(openUrlRequestItem(url), kDdeTimeoutMs);
  conversation->closeLink();
}

// The quick view draws with the preview engine when it can be loaded.
TdlgBrowse::PageViewMaker enginePageViews(Workspace& workspace) {
  // Returns nullptr when the preview engine cannot be loaded. A pending engine note is shown in
  // the status bar before the page view is created.
  return [&workspace](QWidget* parent) -> PageView* {
    PreviewEngine* engine = previewEngine();
    if (!engine) return nullptr;
    const QString note = takePreviewEngineNote();
    if (!note.isEmpty()) workspace.showStatusMessage(note);
    return engine->createPageView(parent);
  };
}

// Gives the new action an objectName as well as its caption.
QAction* addMenuItem(QMenu* menu, const char* name, const QString& caption) {
  QAction* action = menu->addAction(caption);
  action->setObjectName(QLatin1String(name));
  return action;
}
}  // namespace

IntegrationArea::IntegrationArea(Workspace& workspace, const Controls& controls)
    : Area(workspace), m_controls(controls) {
  QMenu* mmBrowse = controls.mmBrowse;
  QMenu* mmTools = controls.mmTools;
  QMenu* mmHelp = controls.mmHelp;
  auto* filter = new IntegrationFilter(this, m_controls);
  // The filter goes on the viewports because that is where the editors receive their drag and drop
  // events.
  for (TPlusMemo* memo : m_controls.memos) memo->viewport()->installEventFilter(filter);
  m_controls.filePane->installEventFilter(filter);

  mmiQuickView = addMenuItem(mmBrowse, "mmiQuickView", QStringLiteral("Quick View (Unsaved File)"));
  mmiLinkView = addMenuItem(mmBrowse, "mmiLinkView", QStringLiteral("Quick View (From disk)"));
  mmBrowse->addSeparator();
  mmiDefault = addMenuItem(mmBrowse, "mmiDefault", QStringLiteral("&Default Browser"));
  mmBrowse->addSeparator();
  mmiIE = addMenuItem(mmBrowse, "mmiIE", QStringLiteral("Internet Explorer"));
  mmBrowse->addSeparator();
  mmiNetscape = addMenuItem(mmBrowse, "mmiNetscape", QStringLiteral("Netscape"));
  mmiNetscapeLocate = addMenuItem(mmBrowse, "mmiNetscapeLocate", QStringLiteral("Set Netscape Location"));

  mmiFTP = addMenuItem(mmTools, "mmiFTP", QStringLiteral("FTP"));
  mmiPublish = addMenuItem(mmTools, "mmiPublish", QStringLiteral("Publish site\u2026"));
  mmTools->addSeparator();
  mmiSpell = addMenuItem(mmTools, "mmiSpell", QStringLiteral("Spell Check"));
  mmTools->addSeparator();
  mmiexplore = addMenuItem(mmTools, "mmiexplore", QStringLiteral("Launch Explorer"));
  mmTools->addSeparator();
  // The highlighter submenu, when one is given, goes at the end of the Tools menu after a
  // separator.
  if (controls.highlighterMenu) mmTools->addMenu(controls.highlighterMenu);

  mmiHelp1 = addMenuItem(mmHelp, "mmiHelp1", QStringLiteral("&Contents"));
  mmiAbout = addMenuItem(mmHelp, "mmiAbout", QStringLiteral("&About"));

  connectClick(mmiQuickView, &IntegrationArea::mmiQuickViewClick);
  connectClick(mmiLinkView, &IntegrationArea::mmiLinkViewClick);
  // The Default Browser item and the toolbar browser button run the same handler.
  connectClick(mmiDefault, &IntegrationArea::sbBrowserClick);
  connectClick(controls.sbBrowser, &IntegrationArea::sbBrowserClick);
  connectClick(mmiIE, &IntegrationArea::mmiIEClick);
  connectClick(mmiNetscape, &IntegrationArea::mmiNetscapeClick);
  connectClick(mmiNetscapeLocate, &IntegrationArea::mmiNetscapeLocateClick);
  connectClick(mmiFTP, &IntegrationArea::mmiFTPClick);
  connectClick(mmiPublish, &IntegrationArea::mmiPublishClick);
  connectClick(mmiSpell, &IntegrationArea::mmiSpellClick);
  connectClick(mmiexplore, &IntegrationArea::mmiexploreClick);
  connectClick(mmiHelp1, &IntegrationArea::mmiHelp1Click);
  connectClick(mmiAbout, &IntegrationArea::mmiAboutClick);
}

// ---------------------------------------------------------------- drops and the L key

bool IntegrationArea::Memo1DragOver(const QObject* source) const {
  // Accepts only drags that started in the file pane or in one of the editors. A drag with no
  // source, from another program, is refused.
  if (!source) return false;
  if (source == m_controls.filePane) return true;
  for (const TPlusMemo* memo : m_controls.memos)
    if (source == memo) return true;
  return false;
}

void IntegrationArea::Memo1DragDrop(QObject* sender, const QObject* source, const QMimeData* data) {
  // `sender` is the editor that received the drop. Only a drop from the file pane inserts
  // anything; any other accepted source only gets the focus back.
  const bool fromEditor = std::find(m_controls.memos.begin(), m_controls.memos.end(), sender) != m_controls.memos.end();
  if (fromEditor && source == m_controls.filePane) {
    // The dragged item; the list selects it when the drag begins.
    QString file;
    // The file comes from the drag's first local URL when there is one, otherwise from the pane's
    // current file name.
    if (data && data->hasUrls() && !data->urls().isEmpty() && data->urls().first().isLocalFile())
      file = data->urls().first().toLocalFile();
    else
      file = m_controls.filePane->fileName();
    insertDroppedFile(file);
  }
  activeMemo()->setFocus();
}

void IntegrationArea::insertDroppedFile(const QString& file) {
  const QString extension = extensionPart(fileNamePart(file)).toLower();
  // An empty name or an unknown extension inserts nothing. The extension is lower-cased first, so
  // "Logo.GIF" is handled like ".gif".
  const DropKind kind = file.isEmpty() ? DropKind::Nothing : dropKindOf(extension);
  if (kind == DropKind::Nothing) return;
  // Paths are written relative to the active document's file.
  const QString path = dropRelativePath(workspace().activeFileName(), file);
  switch (kind) {
    case DropKind::Link:
      html2(dropLinkOpen(path), dropLinkClose());
      break;
    case DropKind::Picture:
      // The picture's size is read from the file, which may raise an error. The drop handler
      // catches it through runGuarded.
      html1(dropPictureTag(path, pictureSizeOf(file, extension)));
      break;
    case DropKind::Audio:
      html1(dropAudioTag(path, m_controls.dropAudioForm()));
      break;
    case DropKind::Nothing:
      break;
  }
}

void IntegrationArea::FileListBox1KeyPress(QChar key) {
  // The key is checked again because this handler can also be called directly, not only through
  // the filter.
  if (key != QLatin1Char('L') && key != QLatin1Char('l')) return;
  const QString file = m_controls.filePane->fileName();
  html2(fileListLinkOpen(dropRelativePath(workspace().activeFileName(), file)), dropLinkClose());
  activeMemo()->setFocus();
}

// ---------------------------------------------------------------- previews and browsers

bool IntegrationArea::refuseUnsavedDocument(const QString& message) {
  // Returns true after beeping and showing the message when the active document has unsaved
  // changes. Callers then return without doing anything.
  if (!activeMemo()->modifiedFlag()) return false;
  ui().beep();
  ui().showMessage(message);
  return true;
}

void IntegrationArea::sbBrowserClick() {
  if (refuseUnsavedDocument(kSaveBeforeViewing)) return;
  const QString fileName = workspace().activeFileName();
  // An untitled document has no file to show, so nothing happens.
  if (fileName.isEmpty()) return;
  shell().openUrl(browserUrl(fileName, true));
}

void IntegrationArea::mmiIEClick() {
  if (refuseUnsavedDocument(kSaveBeforeViewing)) return;
  QString error;
  // The launcher fills in the error text that is then shown.
  if (!browserLauncher().openInNewWindow(browserUrl(workspace().activeFileName(), false), &error))
    ui().showError(error);
}

void IntegrationArea::mmiNetscapeClick() {
  // The missing-location check comes before the unsaved check, so the setup message wins.
  if (NetscapeLocation.isEmpty()) {
    ui().beep();
    ui().showMessage(QStringLiteral("You must Setup a Netscape Location"));
    return;
  }
  if (refuseUnsavedDocument(kSaveBeforeViewing)) return;
  openUrlByDde(browserUrl(workspace().activeFileName(), false), NetscapeLocation);
}

void IntegrationArea::mmiNetscapeLocateClick() {
  TdlgNetscapeLocation dialog(dialogParent());
  // The new location is kept only when the dialog is accepted. writeSettings saves it.
  if (execDialog(dialog) == QDialog::Accepted) NetscapeLocation = dialog.edtNetscapeLocation->text();
}

void IntegrationArea::mmiQuickViewClick() {
  TdlgBrowse dialog(dialogParent(), enginePageViews(workspace()));
  const QString fileName = workspace().activeFileName();
  // Renders the editor's current bytes, unsaved edits included, with the file's folder passed in
  // for resolving relative references. That is why this view needs no save.
  dialog.loadFromText(activeMemo()->bytes(), folderPart(fileName));
  dialog.setWindowTitle(fileName);
  dialog.resize(workspace().documentAreaSize());
  // The Back button is hidden for this view.
  dialog.sbBack->setVisible(false);
  execDialog(dialog);
}

void IntegrationArea::mmiLinkViewClick() {
  if (refuseUnsavedDocument(kSaveFileBeforeViewing)) return;
  TdlgBrowse dialog(dialogParent(), enginePageViews(workspace()));
  const QString fileName = workspace().activeFileName();
  // Reads the page from disk, which is why unsaved changes are refused first.
  dialog.loadFromFile(fileName);
  dialog.setWindowTitle(fileName);
  dialog.resize(workspace().documentAreaSize());
  execDialog(dialog);
}

// ---------------------------------------------------------------- tools and help

QString IntegrationArea::ftpProgram() const {
#ifdef Q_OS_WIN
  // The executable name depends on the platform and is appended to the program folder.
  return workspace().places().programFolder + QStringLiteral("pelftp.exe");
#else
  return workspace().places().programFolder + QStringLiteral("pelftp");
#endif
}

// The program is started without arguments, and any start failure is not reported.
void IntegrationArea::mmiFTPClick() { shell().startProgram(ftpProgram(), {}); }

void IntegrationArea::mmiPublishClick() {
  // What goes up is the saved files: a page never saved has no folder, one with changes
  // would go up without them.
  const QString fileName = workspace().activeFileName();
  // Publishing needs a titled document with no unsaved changes.
  if (fileName.isEmpty() || activeMemo()->modifiedFlag()) {
    ui().beep();
    ui().showMessage(kSaveBeforeViewing);
    return;
  }
  // The folder of the active file is passed in native separator form after --synchronize.
  const QString folder = QDir::toNativeSeparators(QFileInfo(fileName).absolutePath());
  QString error;
  if (!shell().startProgram(ftpProgram(), {QStringLiteral("--synchronize"), folder}, &error))
    ui().showError(QStringLiteral("Pelko's FTP could not be started: %1").arg(error));
}

void IntegrationArea::mmiexploreClick() {
  if (!shell().openFolder(m_controls.filePane->directory()))
    ui().showError(QStringLiteral("Explorer failed to execute!"));
}

void IntegrationArea::mmiSpellClick() {
  // The clipboard is emptied before the keys are sent.
  QGuiApplication::clipboard()->clear();
  QList<SyntheticKey> keys;
  // With no selection, Ctrl+Home and then Ctrl+Shift+End select the whole document first.
  if (activeMemo()->selLength() == 0) {
    // Caret to the start, then everything selected to the end.
    keys << SyntheticKey{Qt::Key_Control, true} << SyntheticKey{Qt::Key_Home, true} << SyntheticKey{Qt::Key_Home, false}
         << SyntheticKey{Qt::Key_Shift, true} << SyntheticKey{Qt::Key_End, true} << SyntheticKey{Qt::Key_End, false}
         << SyntheticKey{Qt::Key_Shift, false} << SyntheticKey{Qt::Key_Control, false};
  }
  // Then Ctrl+Alt+F12 is pressed and released, with the modifier keys released in reverse order.
  keys << SyntheticKey{Qt::Key_Control, true} << SyntheticKey{Qt::Key_Alt, true} << SyntheticKey{Qt::Key_F12, true}
       << SyntheticKey{Qt::Key_F12, false} << SyntheticKey{Qt::Key_Alt, false} << SyntheticKey{Qt::Key_Control, false};
  keyboardInput().send(keys);
}

void IntegrationArea::mmiHelp1Click() {
  // The help window is created on first use and reused afterwards.
  if (!HelpWindow1) HelpWindow1 = new THelpWindow(dialogParent());
  HelpWindow1->showContents(workspace().places().dataFile(QStringLiteral("orvane.hlp")));
}

void IntegrationArea::mmiAboutClick() {
  TAboutBox box(dialogParent());
  execDialog(box);
}

void IntegrationArea::readSettings(const TIniFile& ini) {
  // With no stored value the location is empty, so the Netscape command asks for setup until one
  // is set.
  NetscapeLocation = ini.ReadString(kNetscape, kLocation, QString());
}

void IntegrationArea::writeSettings(TIniFile& ini) const { ini.WriteString(kNetscape, kLocation, NetscapeLocation); }

}  // namespace orvane
