// Drops from the file pane, the L key in the file list, and the Browse, Tools and Help menus.
#include <QAction>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>

#include "editor/integration/FileDrop.h"
#include "editor/integration/HelpWindow.h"
#include "editor/integration/cDlgBrowse.h"
#include "editor/integration/cabout.h"
#include "editor/integration/cdlgNetscapeLocation.h"
#include "editor/workspace/corvane.h"
#include "platform/AppError.h"
#include "platform/BrowserLauncher.h"
#include "platform/DdeConversation.h"
#include "platform/DialogRunner.h"
#include "platform/FileSystemControls.h"
#include "platform/KeyboardInput.h"
#include "platform/RadioGroup.h"
#include "platform/Shell.h"
#include "platform/UiServices.h"

namespace {
const QString kSaveBeforeViewing = QStringLiteral("You must save changes before viewing.");
const QString kSaveFileBeforeViewing = QStringLiteral("You must save file before viewing with this option.");
// Milliseconds that each DDE request may wait for the browser's answer.
constexpr int kDdeTimeoutMs = 10000;

// Routes the drag events of the editors and the key presses of the file list to the
// window's handlers, before QScintilla or the list act on them.
class IntegrationFilter : public QObject {
public:
  // Parented to the form, so the form's destruction deletes the filter.
  IntegrationFilter(TForm1* form) : QObject(form), m_form(form) {}

  // Returning true consumes the event, while false lets the watched widget handle it as usual.
  // DragEnter is cast to QDragMoveEvent, which QDragEnterEvent derives from.
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove:
        return dragOver(watched, static_cast<QDragMoveEvent*>(event));
      case QEvent::Drop:
        return drop(watched, static_cast<QDropEvent*>(event));
      case QEvent::KeyPress:
        // Key presses are taken only from the file list; keyPress decides whether the key is
        // consumed.
        return watched == m_form->FileListBox1 && keyPress(static_cast<QKeyEvent*>(event));
      default:
        return false;
    }
  }

private:
  // The editor whose viewport `watched` is.
  TPlusMemo* editorOf(QObject* watched) const {
    // Linear search over the editors; a null result makes the drag handlers pass the event on
    // untouched.
    for (TPlusMemo* memo : m_form->Memo)
      if (memo->viewport() == watched) return memo;
    return nullptr;
  }
  // QScintilla moves text dragged inside one editor itself.
  bool isOwnTextDrag(QObject* watched, const QDropEvent* event) const {
    // True when the drag comes from the same editor whose viewport receives it; a drag from a
    // different editor is not its own and is handled here.
    return event->source() && event->source() == editorOf(watched);
  }

  // Never a move: the file list would drop the dragged item from its rows.
  static void acceptAsCopy(QDropEvent* event) {
    // CopyAction is set before accept() so that the accepted action is the copy.
    event->setDropAction(Qt::CopyAction);
    event->accept();
  }

  // Drags that are not over an editor viewport, or that stay inside one editor, pass through. Any
  // other drag is consumed whether it is accepted or ignored, so QScintilla does not also act on
  // it.
  bool dragOver(QObject* watched, QDragMoveEvent* event) {
    if (!editorOf(watched) || isOwnTextDrag(watched, event)) return false;
    if (m_form->Memo1DragOver(event->source()))
      acceptAsCopy(event);
    else
      event->ignore();
    return true;
  }

  // Uses the same gate as dragOver. The drop is accepted as a copy before the insertion runs.
  bool drop(QObject* watched, QDropEvent* event) {
    TPlusMemo* memo = editorOf(watched);
    if (!memo || isOwnTextDrag(watched, event)) return false;
    if (!m_form->Memo1DragOver(event->source())) {
      event->ignore();
      return true;
    }
    acceptAsCopy(event);
    runGuarded([&] { m_form->Memo1DragDrop(memo, event->source(), event->mimeData()); });
    return true;
  }

  // Only L in either case is consumed; every other key reaches the list as usual.
  bool keyPress(QKeyEvent* event) {
    const QString text = event->text();
    if (text != QLatin1String("L") && text != QLatin1String("l")) return false;
    runGuarded([&] { m_form->FileListBox1KeyPress(text.at(0)); });
    return true;
  }

  TForm1* m_form;
};

// Opens `url` in the browser program `program` through its DDE interface: activate the
// last window, then ask it to open the page there.
void openUrlByDde(const QString& url, const QString& program) {
  // Opens a new conversation on each call, with two separate links: WWW_Activate with window
  // 0xFFFFFFFF, then WWW_OpenURL with the request item. Each link is closed whether or not it
  // opened, and a link that fails to open is skipped without a message.
  const std::unique_ptr<DdeConversation> conversation = newDdeConversation();
  conversation->setServiceApplication(program);
  if (conversation->openLink(QStringLiteral("Netscape"), QStringLiteral("WWW_Activate")))
    conversation->requestData(QStringLiteral("0xFFFFFFFF"), kDdeTimeoutMs);
  conversation->closeLink();
  if (conversation->openLink(QStringLiteral("Netscape"), QStringLiteral("WWW_OpenURL")))
    conversation->requestData(openUrlRequestItem(url), kDdeTimeoutMs);
  conversation->closeLink();
}

// Names the action from the C string, so it can be found with findChild.
QAction* addMenuItem(QMenu* menu, const char* name, const QString& caption) {
  QAction* action = menu->addAction(caption);
  action->setObjectName(QLatin1String(name));
  return action;
}
}  // namespace

// Must run after the editors, the file list and the Browse, Tools and Help menus exist. It
// installs the filter on every current editor viewport and on the file list, then appends the
// items in menu order. Editors created after this call get no filter.
void TForm1::setupIntegration() {
  auto* filter = new IntegrationFilter(this);
  for (TPlusMemo* memo : Memo) memo->viewport()->installEventFilter(filter);
  FileListBox1->installEventFilter(filter);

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
  mmTools->addSeparator();
  mmiSpell = addMenuItem(mmTools, "mmiSpell", QStringLiteral("Spell Check"));
  mmTools->addSeparator();
  mmiexplore = addMenuItem(mmTools, "mmiexplore", QStringLiteral("Launch Explorer"));
  mmTools->addSeparator();
  // The highlighter submenu is optional; when it is null, the Tools menu ends with a separator.
  if (mmiHighlighter) mmTools->addMenu(mmiHighlighter);

  mmiHelp1 = addMenuItem(mmHelp, "mmiHelp1", QStringLiteral("&Contents"));
  mmiAbout = addMenuItem(mmHelp, "mmiAbout", QStringLiteral("&About"));

  connectClick(mmiQuickView, &TForm1::mmiQuickViewClick);
  connectClick(mmiLinkView, &TForm1::mmiLinkViewClick);
  // The Default Browser item and the sbBrowser button share one handler.
  connectClick(mmiDefault, &TForm1::sbBrowserClick);
  connectClick(sbBrowser, &TForm1::sbBrowserClick);
  connectClick(mmiIE, &TForm1::mmiIEClick);
  connectClick(mmiNetscape, &TForm1::mmiNetscapeClick);
  connectClick(mmiNetscapeLocate, &TForm1::mmiNetscapeLocateClick);
  connectClick(mmiFTP, &TForm1::mmiFTPClick);
  connectClick(mmiSpell, &TForm1::mmiSpellClick);
  connectClick(mmiexplore, &TForm1::mmiexploreClick);
  connectClick(mmiHelp1, &TForm1::mmiHelp1Click);
  connectClick(mmiAbout, &TForm1::mmiAboutClick);
}

// ---------------------------------------------------------------- drops and the L key

bool TForm1::Memo1DragOver(const QObject* source) const {
  // Accepts drags only from the file list or from one of the editors. A drag from another
  // application has no source and is refused.
  if (!source) return false;
  if (source == FileListBox1) return true;
  for (const TPlusMemo* memo : Memo)
    if (source == memo) return true;
  return false;
}

// Only a file-list drag onto an editor inserts anything. A drag from another editor passes the
// drag-over check but only moves the focus here.
void TForm1::Memo1DragDrop(QObject* sender, const QObject* source, const QMimeData* data) {
  const bool fromEditor = std::find(Memo.begin(), Memo.end(), sender) != Memo.end();
  if (fromEditor && source == FileListBox1) {
    // The dragged item; the list selects it when the drag begins.
    QString file;
    // The dropped URL is preferred when it is a local file; otherwise the list's current file name
    // is used.
    if (data && data->hasUrls() && !data->urls().isEmpty() && data->urls().first().isLocalFile())
      file = data->urls().first().toLocalFile();
    else
      file = FileListBox1->fileName();
    insertDroppedFile(file);
  }
  // Focus goes to the active editor in every case.
  ActiveMemo->setFocus();
}

// With no radio group, form 1 is used.
int TForm1::dropAudioForm() const { return rgDandDAudio ? rgDandDAudio->itemIndex() : 1; }

// The extension is lowered and keeps its dot, e.g. "C:/site/Photo.JPG" gives ".jpg", a picture.
// The path is made relative to the active document named in ActiveEdit. pictureSizeOf may raise
// before anything is inserted, because the arguments of html1 are evaluated first.
void TForm1::insertDroppedFile(const QString& file) {
  const QString extension = extensionPart(fileNamePart(file)).toLower();
  const DropKind kind = file.isEmpty() ? DropKind::Nothing : dropKindOf(extension);
  if (kind == DropKind::Nothing) return;
  const QString path = dropRelativePath(ActiveEdit->text(), file);
  switch (kind) {
    case DropKind::Link:
      html2(dropLinkOpen(path), dropLinkClose());
      break;
    case DropKind::Picture:
      html1(dropPictureTag(path, pictureSizeOf(file, extension)));
      break;
    case DropKind::Audio:
      html1(dropAudioTag(path, dropAudioForm()));
      break;
    case DropKind::Nothing:
      break;
  }
}

// The key is checked again, so a direct call with another key does nothing. Unlike a drop, the
// file is not filtered by extension: any file, or an empty name, becomes a link.
void TForm1::FileListBox1KeyPress(QChar key) {
  if (key != QLatin1Char('L') && key != QLatin1Char('l')) return;
  const QString file = FileListBox1->fileName();
  html2(fileListLinkOpen(dropRelativePath(ActiveEdit->text(), file)), dropLinkClose());
  ActiveMemo->setFocus();
}

// ---------------------------------------------------------------- previews and browsers

bool TForm1::refuseUnsavedDocument(const QString& message) {
  // When the active editor has unsaved changes, it beeps, shows `message` and returns true, so the
  // caller stops.
  if (!ActiveMemo->modifiedFlag()) return false;
  ui().beep();
  ui().showMessage(message);
  return true;
}

void TForm1::sbBrowserClick() {
  if (refuseUnsavedDocument(kSaveBeforeViewing)) return;
  const QString fileName = ActiveEdit->text();
  if (fileName.isEmpty()) return;
  shell().openUrl(browserUrl(fileName, true));
}

void TForm1::mmiIEClick() {
  if (refuseUnsavedDocument(kSaveBeforeViewing)) return;
  QString error;
  if (!browserLauncher().openInNewWindow(browserUrl(ActiveEdit->text(), false), &error)) ui().showError(error);
}

void TForm1::mmiNetscapeClick() {
  // The location check comes before the save check, so a missing location is reported even for a
  // modified document.
  if (NetscapeLocation.isEmpty()) {
    ui().beep();
    ui().showMessage(QStringLiteral("You must Setup a Netscape Location"));
    return;
  }
  if (refuseUnsavedDocument(kSaveBeforeViewing)) return;
  openUrlByDde(browserUrl(ActiveEdit->text(), false), NetscapeLocation);
}

void TForm1::mmiNetscapeLocateClick() {
  TdlgNetscapeLocation dialog(this);
  // The location changes only on OK. An empty text is stored too, and then the Netscape item
  // refuses again.
  if (execDialog(dialog) == QDialog::Accepted) NetscapeLocation = dialog.edtNetscapeLocation->text();
}

// Shows the editor's current bytes, saved or not, so there is no save check. References resolve
// against the document's folder, and the Back button is hidden here but left shown by
// mmiLinkViewClick.
void TForm1::mmiQuickViewClick() {
  TdlgBrowse dialog(this);
  const QString fileName = ActiveEdit->text();
  dialog.loadFromText(ActiveMemo->bytes(), folderPart(fileName));
  dialog.setWindowTitle(fileName);
  dialog.resize(pgcEdit->width(), pgcEdit->height());
  dialog.sbBack->setVisible(false);
  execDialog(dialog);
}

// Reads the file from disk, where unsaved edits are absent; hence the save check first.
void TForm1::mmiLinkViewClick() {
  if (refuseUnsavedDocument(kSaveFileBeforeViewing)) return;
  TdlgBrowse dialog(this);
  const QString fileName = ActiveEdit->text();
  dialog.loadFromFile(fileName);
  dialog.setWindowTitle(fileName);
  dialog.resize(pgcEdit->width(), pgcEdit->height());
  execDialog(dialog);
}

// ---------------------------------------------------------------- tools and help

void TForm1::mmiFTPClick() {
#ifdef Q_OS_WIN
  // AppPath is joined directly, so it must end with a separator; the program is started with no
  // arguments.
  const QString program = AppPath + QStringLiteral("pelftp.exe");
#else
  const QString program = AppPath + QStringLiteral("pelftp");
#endif
  shell().startProgram(program, {});
}

void TForm1::mmiexploreClick() {
  // Opens the file list's current folder; only a failure is reported.
  if (!shell().openFolder(FileListBox1->directory())) ui().showError(QStringLiteral("Explorer failed to execute!"));
}

// Clears the clipboard, then sends keystrokes to the focused window. With no selection, Ctrl+Home
// and Ctrl+Shift+End first select the whole text. Ctrl+Alt+F12 is then pressed and released. Each
// press has a matching release, with modifiers released in reverse order.
void TForm1::mmiSpellClick() {
  QGuiApplication::clipboard()->clear();
  QList<SyntheticKey> keys;
  if (ActiveMemo->selLength() == 0) {
    // Caret to the start, then everything selected to the end.
    keys << SyntheticKey{Qt::Key_Control, true} << SyntheticKey{Qt::Key_Home, true}
         << SyntheticKey{Qt::Key_Home, false} << SyntheticKey{Qt::Key_Shift, true} << SyntheticKey{Qt::Key_End, true}
         << SyntheticKey{Qt::Key_End, false} << SyntheticKey{Qt::Key_Shift, false}
         << SyntheticKey{Qt::Key_Control, false};
  }
  keys << SyntheticKey{Qt::Key_Control, true} << SyntheticKey{Qt::Key_Alt, true} << SyntheticKey{Qt::Key_F12, true}
       << SyntheticKey{Qt::Key_F12, false} << SyntheticKey{Qt::Key_Alt, false} << SyntheticKey{Qt::Key_Control, false};
  keyboardInput().send(keys);
}

void TForm1::mmiHelp1Click() {
  // Created once, parented to the form and reused. showContents raises when the help file is
  // missing, by which time the window already exists.
  if (!HelpWindow1) HelpWindow1 = new THelpWindow(this);
  HelpWindow1->showContents(Places.dataFile(QStringLiteral("orvane.hlp")));
}

void TForm1::mmiAboutClick() {
  // Modal About box on the stack, destroyed when the handler returns.
  TAboutBox box(this);
  execDialog(box);
}
