/*
 * Builds and runs the FTP main window: a local panel of chained drive, folder, filter and file
 * controls, a remote panel of current folder, sub-folders and files, a status memo and a transfer
 * row. Each button click goes through connectClick into runCommand, which turns exceptions into
 * status lines or error boxes. The FtpClient NMFTP1 reports through the signals wired in
 * wireEngine; the connected handler stores any failure in m_connectError so that runConnectSteps,
 * which started the connection, can rethrow it once connectToServer returns. The connect dialog is
 * made on first show or first Connect and deleted on close or destruction.
 */
#include "ftp/cftp.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>

#include "ftp/cabout.h"
#include "ftp/cdlgConnect.h"
#include "platform/DialogParts.h"
#include "platform/DialogRunner.h"
#include "platform/FileSystemControls.h"
#include "platform/NameBytes.h"
#include "platform/PathParts.h"
#include "platform/ScreenPlacement.h"
#include "platform/UiServices.h"
#include "platform/WaitCursor.h"

namespace pelftp {

using namespace ::platform;

namespace {

// A panel button with the hint that says what it does.
QPushButton* hintedButton(QWidget* parent, const char* name, const char* caption, const char* hint) {
  auto* button = named<QPushButton>(parent, name, QString::fromLatin1(caption));
  button->setToolTip(QString::fromLatin1(hint));
  return button;
}

// The remote lists keep themselves sorted, names compared without regard to case as the
// classic sorted list box did; equal names keep their arrival order.
// Fills `list` with `items` sorted without regard to case, equal names in the order given.
// One sort and one insertion: a listing of 100,000 names stays a matter of a second.
void fillSorted(QListWidget* list, QList<QListWidgetItem*> items) {
  // stable_sort keeps names that are equal apart from case, such as "Readme" and "README", in the
  // order the server listed them.
  std::stable_sort(items.begin(), items.end(), [](const QListWidgetItem* a, const QListWidgetItem* b) {
    return a->text().compare(b->text(), Qt::CaseInsensitive) < 0;
  });
  // Repaints are suspended while the items go in, so the list is drawn once rather than once per
  // item.
  list->setUpdatesEnabled(false);
  for (QListWidgetItem* item : items) list->addItem(item);
  list->setUpdatesEnabled(true);
}

// The size and date of a listed file as one line ("1234 bytes, Jan 1 12:00").
QString sizeAndDate(const QString& size, const QString& date) {
  // A file with no listed size gets an empty tool tip, even when a date is listed.
  if (size.isEmpty()) return QString();
  return QStringLiteral("%1 bytes, %2").arg(size, date);
}

QWidget* group(QWidget* parent, const char* title, QWidget* content) {
  auto* box = new QGroupBox(QString::fromLatin1(title), parent);
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(4, 2, 4, 4);
  // The content is reparented into the box, so callers may create it without a parent, as they do
  // with EditCurrentDir and the two remote lists.
  content->setParent(box);
  layout->addWidget(content);
  return box;
}

}  // namespace

TForm1::TForm1(const QString& appPath, QWidget* parent) : QWidget(parent) {
  // An empty appPath resolves the places from the program's own folder; a given folder is used for
  // everything.
  Places = appPath.isEmpty() ? resolveAppPlaces(QCoreApplication::applicationDirPath()) : placesInFolder(appPath);
  AppPath = Places.programFolder;
  // The engine exists before wireEngine connects its signals and before any handler can reach it.
  NMFTP1 = new FtpClient(this);
  NMFTP1->setObjectName(QStringLiteral("NMFTP1"));
  createControls();
  wireEngine();
  wireSecurityAndProgress();
  FormCreate();
  m_aboutBox = new TAboutBox(this);
  setupLocalPanel();
  setupRemoteOperations();
  // Runs last, after every button it touches exists; the window starts disconnected with both
  // transfer buttons off.
  setConnectedState(false);
}

TForm1::~TForm1() {
  // The dialog writes the last connection; the engine says QUIT to a server still connected.
  delete m_dlgConnect;
  m_dlgConnect = nullptr;
}

void TForm1::FormCreate() {
  // AppPath and Places are fixed by the constructor.
}

// ---------------------------------------------------------------- layout

void TForm1::createControls() {
  setObjectName(QStringLiteral("TForm1"));
  setWindowTitle(QStringLiteral("Pelko's FTP"));
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

  auto* bar = new QWidget(this);
  bar->setFixedHeight(41);
  auto* barRow = new QHBoxLayout(bar);
  barRow->setContentsMargins(4, 4, 4, 4);
  BtnConnect = named<QPushButton>(bar, "BtnConnect", QStringLiteral("&Connect"));
  BtnDisconnect = named<QPushButton>(bar, "BtnDisconnect", QStringLiteral("&Disconnect"));
  btnHelp = named<QPushButton>(bar, "btnHelp", QStringLiteral("Help"));
  btnAbout = named<QPushButton>(bar, "btnAbout", QStringLiteral("About"));
  btnQuit = named<QPushButton>(bar, "btnQuit", QStringLiteral("&Quit"));
  for (QPushButton* b : {BtnConnect, BtnDisconnect, btnHelp, btnAbout, btnQuit}) barRow->addWidget(b);
  barRow->addStretch();

  // Local panel: lists on the left, buttons on the right.
  auto* local = new QWidget(this);
  local->setObjectName(QStringLiteral("pnlLocal"));
  local->setMinimumWidth(225);
  auto* localOuter = new QVBoxLayout(local);
  localOuter->setContentsMargins(2, 2, 2, 2);
  localOuter->addWidget(new QLabel(QStringLiteral("Local"), local));
  auto* localRow = new QHBoxLayout;
  auto* localLists = new QVBoxLayout;
  DriveComboBox1 = new DriveComboBox(local);
  DriveComboBox1->setObjectName(QStringLiteral("DriveComboBox1"));
  DirectoryListBox1 = new DirectoryListBox(local);
  DirectoryListBox1->setObjectName(QStringLiteral("DirectoryListBox1"));
  FilterComboBox1 = new FilterComboBox(local);
  FilterComboBox1->setObjectName(QStringLiteral("FilterComboBox1"));
  FileListBox1 = new FileListBox(local);
  FileListBox1->setObjectName(QStringLiteral("FileListBox1"));
  localLists->addWidget(DriveComboBox1);
  localLists->addWidget(DirectoryListBox1, 1);
  localLists->addWidget(FilterComboBox1);
  localLists->addWidget(FileListBox1, 1);
  auto* localButtons = new QVBoxLayout;
  BtnChDirLocal = hintedButton(local, "BtnChDirLocal", "ChDir", "Change local directory");
  BtnMakeDirLocal = hintedButton(local, "BtnMakeDirLocal", "MakeDir", "Create local directory");
  BtnDeleteLocal = hintedButton(local, "BtnDeleteLocal", "Delete", "Delete local file or directory");
  BtnRenameLocal = hintedButton(local, "BtnRenameLocal", "Rename", "Rename local file or directory");
  btnRefreshLocal = hintedButton(local, "btnRefreshLocal", "Refresh", "Refresh local file and directory lists");
  BtnXferLocal = hintedButton(local, "BtnXferLocal", "---->", "Upload file to remote.");
  for (QPushButton* b : {BtnChDirLocal, BtnMakeDirLocal, BtnDeleteLocal, BtnRenameLocal, btnRefreshLocal, BtnXferLocal})
    localButtons->addWidget(b);
  localButtons->addStretch();
  localRow->addLayout(localLists, 1);
  localRow->addLayout(localButtons);
  localOuter->addLayout(localRow, 1);
  chainFileControls(DriveComboBox1, DirectoryListBox1, FilterComboBox1, FileListBox1);

  // Remote panel: buttons on the left, the folder, sub-folders and files on the right.
  auto* remote = new QWidget(this);
  remote->setObjectName(QStringLiteral("pnlRemote"));
  remote->setMinimumWidth(225);
  auto* remoteOuter = new QVBoxLayout(remote);
  remoteOuter->setContentsMargins(2, 2, 2, 2);
  remoteOuter->addWidget(new QLabel(QStringLiteral("Remote"), remote));
  auto* remoteRow = new QHBoxLayout;
  auto* remoteButtons = new QVBoxLayout;
  BtnChDirRemote = hintedButton(remote, "BtnChDirRemote", "ChDir", "Change Remote Directory");
  btnMakeDirRemote = hintedButton(remote, "btnMakeDirRemote", "MakeDir", "Create Remote Directory");
  btnDeleteRemote = hintedButton(remote, "btnDeleteRemote", "Delete", "Delete Remote directory or Files");
  btnRenameRemote = hintedButton(remote, "btnRenameRemote", "Rename", "Rename Remote File or directory");
  BtnRefreshRemote = hintedButton(remote, "BtnRefreshRemote", "Refresh", "Refresh Remote File List");
  btnXferRemote = hintedButton(remote, "btnXferRemote", "<----", "Download from Remote");
  for (QPushButton* b :
       {BtnChDirRemote, btnMakeDirRemote, btnDeleteRemote, btnRenameRemote, BtnRefreshRemote, btnXferRemote})
    remoteButtons->addWidget(b);
  remoteButtons->addStretch();
  auto* remoteLists = new QVBoxLayout;
  EditCurrentDir = new QLineEdit;
  EditCurrentDir->setObjectName(QStringLiteral("EditCurrentDir"));
  EditCurrentDir->setReadOnly(true);
  LbDirRemote = new QListWidget;
  LbDirRemote->setObjectName(QStringLiteral("LbDirRemote"));
  // One folder at a time, since ChDir uses only the first chosen item; the file list allows
  // several to be chosen.
  LbDirRemote->setSelectionMode(QAbstractItemView::SingleSelection);
  LbFileRemote = new QListWidget;
  LbFileRemote->setObjectName(QStringLiteral("LbFileRemote"));
  LbFileRemote->setSelectionMode(QAbstractItemView::ExtendedSelection);
  for (QListWidget* list : {LbDirRemote, LbFileRemote}) list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  remoteLists->addWidget(group(remote, "Current Directory", EditCurrentDir));
  remoteLists->addWidget(group(remote, "Sub Directories", LbDirRemote), 1);
  remoteLists->addWidget(group(remote, "Files", LbFileRemote), 1);
  remoteRow->addLayout(remoteButtons);
  remoteRow->addLayout(remoteLists, 1);
  remoteOuter->addLayout(remoteRow, 1);

  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setReadOnly(true);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setStyleSheet(QStringLiteral("QPlainTextEdit { background: silver; }"));
  Memo1->setFixedHeight(49);

  auto* panels = new QHBoxLayout;
  panels->addWidget(local, 1);
  panels->addWidget(remote, 1);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  outer->addWidget(bar);
  outer->addLayout(panels, 1);
  outer->addWidget(Memo1);
  outer->addWidget(createTransferRow());
  // Fixed border: the classic size, or larger when the fonts need it.
  const QSize wanted = sizeHint().expandedTo(QSize(452, 394));
  setFixedSize(wanted);

  connectClick(BtnConnect, &TForm1::BtnConnectClick);
  connectClick(BtnDisconnect, &TForm1::BtnDisconnectClick);
  connectClick(btnHelp, &TForm1::btnHelpClick);
  connectClick(btnAbout, &TForm1::btnAboutClick);
  connectClick(btnQuit, &TForm1::btnQuitClick);
  connectClick(BtnRefreshRemote, &TForm1::BtnRefreshRemoteClick);
  connectClick(BtnChDirRemote, &TForm1::BtnChDirRemoteClick);
  // The double-click goes through runCommand like the buttons, so an error while changing folder
  // is reported instead of escaping the signal.
  connect(LbDirRemote, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem*) { runCommand([this] { LbDirRemoteDblClick(); }); });
}

void TForm1::wireEngine() {
  connect(NMFTP1, &FtpClient::status, this, &TForm1::NMFTP1Status);
  connect(NMFTP1, &FtpClient::connectedToServer, this, &TForm1::NMFTP1Connect);
  connect(NMFTP1, &FtpClient::disconnected, this, &TForm1::NMFTP1Disconnect);
  connect(NMFTP1, &FtpClient::success, this, &TForm1::NMFTP1Success);
  connect(NMFTP1, &FtpClient::failure, this, &TForm1::NMFTP1Failure);
  connect(NMFTP1, &FtpClient::connectionFailed, this, &TForm1::NMFTP1ConnectionFailed);
  connect(NMFTP1, &FtpClient::invalidHost, this, &TForm1::NMFTP1InvalidHost);
  connect(NMFTP1, &FtpClient::packetSent, this, &TForm1::NMFTP1PacketSent);
  connect(NMFTP1, &FtpClient::packetReceived, this, &TForm1::NMFTP1PacketRecvd);
}

// ---------------------------------------------------------------- shared helpers

void TForm1::appendStatus(const QString& text) { Memo1->appendPlainText(text); }

void TForm1::setConnectedState(bool connected) {
  // Connect and Disconnect are always opposite; the remote folder commands follow the connection.
  BtnConnect->setEnabled(!connected);
  BtnDisconnect->setEnabled(connected);
  for (QPushButton* b : {BtnChDirRemote, BtnRefreshRemote, btnMakeDirRemote, btnDeleteRemote, btnRenameRemote})
    b->setEnabled(connected);
  // Either state starts without a chosen file: a click on one enables its transfer button.
  btnXferRemote->setEnabled(false);
  BtnXferLocal->setEnabled(false);
}

bool TForm1::isConnected() const { return NMFTP1->connected(); }

// Handlers check this first, so a click during a running command gives a status line instead of a
// second command.
bool TForm1::refuseWhileBusy() {
  if (!NMFTP1->busy()) return false;
  appendStatus(QStringLiteral("Busy: wait for the current command to finish"));
  return true;
}

void TForm1::connectClick(QPushButton* button, void (TForm1::*handler)()) {
  connect(button, &QPushButton::clicked, this,
          [this, handler] { runCommand([this, handler] { (this->*handler)(); }); });
}

bool TForm1::runCommand(const std::function<void()>& command) {
  // Returns true only when the command ran to the end; every caught failure returns false after
  // being reported in its own way. Handlers are tried in order, so the narrower types come first.
  try {
    command();
    return true;
  } catch (const FtpCancelled&) {
    // Stopped on purpose (Disconnect, Quit): nothing to report.
  } catch (const FtpBusy& e) {
    appendStatus(e.message());
  } catch (const AppError& e) {
    ui().showError(e.message());
  } catch (const std::exception& e) {
    // what() gives bytes in the local encoding, hence fromLocal8Bit.
    ui().showError(QString::fromLocal8Bit(e.what()));
  }
  return false;
}

// ---------------------------------------------------------------- remote folder

void TForm1::readRemoteFolder() {
  // Without a session nothing is cleared or read.
  if (!isConnected()) return;
  WaitCursor hourglass;
  appendStatus(QStringLiteral("Reading Remote Directory"));
  // The server's own name is kept in m_remoteFolder; the edit shows its visible form.
  m_remoteFolder = NMFTP1->currentDir();
  EditCurrentDir->setText(visibleName(m_remoteFolder));
  // Both lists are emptied before the listing, so a listing that fails leaves them empty rather
  // than stale.
  LbDirRemote->clear();
  LbFileRemote->clear();
  const FtpListing listing = listRemoteFolder();
  // mid(1) drops the first character of the temporary name built for an empty name, leaving the
  // ending that the leftover-upload test below looks for.
  const QString temporaryEnd = FtpClient::temporaryUploadName(QString()).mid(1);
  QList<QListWidgetItem*> folders;
  QList<QListWidgetItem*> files;
  // The root has no parent to go up to.
  if (EditCurrentDir->text() != QStringLiteral("/")) folders << new QListWidgetItem(QStringLiteral(".."));
  for (qsizetype i = 0; i < listing.names.size(); ++i) {
    // Shown in visible form; the server's own name is kept for the commands that use it.
    QListWidgetItem* item = newNamedItem(listing.names.at(i));
    // A leading 'd' in the attribute text marks a folder; every other entry, links included, goes
    // to the file list.
    if (listing.attributes.at(i).startsWith(u'd')) {
      folders << item;
    } else {
      // value(i) yields an empty string when the listing has fewer sizes or dates than names,
      // which gives no tool tip.
      item->setToolTip(sizeAndDate(listing.sizes.value(i), listing.dates.value(i)));
      // A link's listed size is that of the link, not of the file it leads to.
      bool sized = !listing.attributes.at(i).startsWith(u'l');
      // -1 marks an unknown size: a link, or size text that is not a number, since toLongLong
      // clears `sized`. For example "1234" stores 1234, while "" or "n/a" stores -1.
      const qint64 size = sized ? listing.sizes.value(i).toLongLong(&sized) : -1;
      item->setData(kListedSizeRole, sized ? size : qint64(-1));
      files << item;
      const QString& name = listing.names.at(i);
      if (name.startsWith(u'.') && name.endsWith(temporaryEnd))
        appendStatus(QStringLiteral("\"%1\" is an incomplete upload left on the server").arg(visibleName(name)));
    }
  }
  fillSorted(LbDirRemote, folders);
  fillSorted(LbFileRemote, files);
}

FtpListing TForm1::listRemoteFolder() {
  try {
    // At most one retry: when the server refuses an active data connection and the user accepts
    // passive mode, the listing is asked for again; otherwise the refusal is rethrown.
    return NMFTP1->list();
  } catch (const FtpActiveModeRefused& refusal) {
    if (!offerPassiveMode(refusal)) throw;
    return NMFTP1->list();
  }
}

bool TForm1::offerPassiveMode(const FtpActiveModeRefused& refusal) {
  // Offered only in active mode with a session, because an engine that is already passive has no
  // other mode to switch to.
  if (NMFTP1->passive() || !isConnected()) return false;
  const QString question =
      refusal.message() + QStringLiteral(
                              "\n\nSwitch to passive mode? The data connections are then opened by this "
                              "program, as nearly every host expects.");
  if (ui().askYesNo(question) != Answer::Yes) return false;
  NMFTP1->setPassive(true);
  // Kept for the next connection too (and in the profile when it is saved).
  if (m_dlgConnect) m_dlgConnect->cbPassive->setChecked(true);
  appendStatus(QStringLiteral("Passive mode on"));
  return true;
}

void TForm1::BtnRefreshRemoteClick() {
  if (refuseWhileBusy()) return;
  readRemoteFolder();
}

void TForm1::BtnChDirRemoteClick() {
  if (refuseWhileBusy()) return;
  const QList<QListWidgetItem*> chosen = LbDirRemote->selectedItems();
  // With no folder chosen, ChDir does nothing.
  if (chosen.isEmpty()) return;
  // nameOfItem gives the server's own name, which the command needs; the status line shows the
  // visible form.
  const QString name = nameOfItem(chosen.first());
  appendStatus(QStringLiteral("Changing Directory to \"") + visibleName(name) + QStringLiteral(" \""));
  // If changeDir throws, the folder is not reread and runCommand reports the error.
  NMFTP1->changeDir(name);
  readRemoteFolder();
}

void TForm1::LbDirRemoteDblClick() { BtnChDirRemoteClick(); }

// ---------------------------------------------------------------- connection

void TForm1::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Only the first show centres the window and opens the connect dialog; later shows do nothing
  // more.
  if (m_activated) return;
  m_activated = true;
  centreOnScreen(*this);
  // Once the window is on the screen, so the dialog stands in front of it.
  QTimer::singleShot(0, this, [this] { runCommand([this] { FormActivate(); }); });
}

void TForm1::FormActivate() {
  // Created once and reused, so the dialog keeps the values of the last connection.
  if (!m_dlgConnect) m_dlgConnect = new TDlgConnect(Places.settingsFolder, this);
  runConnectSteps();
}

void TForm1::BtnConnectClick() {
  if (refuseWhileBusy()) return;
  if (!m_dlgConnect) m_dlgConnect = new TDlgConnect(Places.settingsFolder, this);
  runConnectSteps();
}

void TForm1::runConnectSteps() {
  // Cancel leaves any current session as it was.
  if (execDialog(*m_dlgConnect) != QDialog::Accepted) {
    appendStatus(QStringLiteral("Connect cancelled"));
    return;
  }
  // The memo is cleared so that it shows only this connection's messages.
  Memo1->clear();
  NMFTP1->setHost(m_dlgConnect->EditHostName->text());
  NMFTP1->setUserId(m_dlgConnect->EditUserID->text());
  NMFTP1->setPassword(m_dlgConnect->EditPassword->text());
  // Options and the local folder are set before connecting, so the first listing already uses
  // them.
  applyConnectionOptions();
  openLocalFolder(m_dlgConnect->DirectoryEdit1->text());
  appendStatus(QStringLiteral("Connecting"));
  // Reset before connecting, so that only an error stored during this call is seen below.
  m_connectError = nullptr;
  NMFTP1->connectToServer();
  if (m_connectError) {
    // The connected handler failed (its first listing, say): the new session ends again,
    // unless only the active data connection was refused and the user chose to stay so.
    const std::exception_ptr error = m_connectError;
    m_connectError = nullptr;
    try {
      std::rethrow_exception(error);
    } catch (const FtpActiveModeRefused&) {
      // The user already declined passive mode, so the session is kept and only the refusal is
      // reported.
      throw;
    } catch (...) {
      // The session is ended before runCommand reports the error.
      NMFTP1->disconnectFromServer();
      throw;
    }
  }
}

void TForm1::BtnDisconnectClick() {
  // Cancelling first stops a command that is still running; it then ends with FtpCancelled, which
  // runCommand does not report.
  NMFTP1->cancel();
  NMFTP1->disconnectFromServer();
}

void TForm1::btnQuitClick() {
  NMFTP1->cancel();
  close();
}

void TForm1::closeEvent(QCloseEvent* event) {
  // A command may still wait inside a nested loop: stop it so the program can end.
  NMFTP1->cancel();
  // Only a busy engine is disconnected here; an idle session is left to the engine's own teardown.
  if (NMFTP1->busy()) NMFTP1->disconnectFromServer();
  delete m_dlgConnect;  // writes "pelftp.ini"
  m_dlgConnect = nullptr;
  // The help window has this window as its parent but is a window of its own, so it is closed
  // explicitly.
  if (m_helpWindow) m_helpWindow->close();
  event->accept();
}

void TForm1::btnHelpClick() {
  const QString path = Places.dataFile(QStringLiteral("pelkoftp.hlp"));
  QFile file(path);
  // The help file is read anew on each click, so a missing file throws AppError before any window
  // is made.
  if (!file.open(QIODevice::ReadOnly)) throw AppError::cannotOpen(path);
  if (!m_helpWindow) {
    auto* browser = new QTextBrowser(this);
    browser->setWindowFlags(Qt::Window);
    browser->setObjectName(QStringLiteral("HelpWindow"));
    browser->setWindowTitle(QStringLiteral("Pelko's FTP Help"));
    browser->resize(560, 480);
    m_helpWindow = browser;
  }
  auto* browser = static_cast<QTextBrowser*>(m_helpWindow.data());
  // The search path is the help file's folder, so relative images and links in it resolve.
  browser->setSearchPaths({folderPart(path)});
  browser->setHtml(QString::fromUtf8(file.readAll()));
  // Each showing starts at the "contents" anchor, whatever the previous scroll position.
  browser->scrollToAnchor(QStringLiteral("contents"));
  browser->show();
  browser->raise();
}

void TForm1::btnAboutClick() { execDialog(*m_aboutBox); }

// ---------------------------------------------------------------- engine events

void TForm1::NMFTP1Status(const QString& text) { appendStatus(text); }

void TForm1::NMFTP1Connect() {
  appendStatus(QStringLiteral("Connected"));
  // The buttons first, so Disconnect can stop a slow first listing.
  setConnectedState(true);
  try {
    removeLeftoverUploads();
    readRemoteFolder();
  } catch (...) {
    // Nothing is thrown out of a signal handler; the exception is stored for runConnectSteps to
    // rethrow after connectToServer returns.
    m_connectError = std::current_exception();
  }
}

void TForm1::NMFTP1Disconnect() {
  appendStatus(QStringLiteral("Disconnected"));
  // Clears every remote list and returns the buttons and the transfer bar to the disconnected
  // state.
  EditCurrentDir->clear();
  LbDirRemote->clear();
  LbFileRemote->clear();
  setConnectedState(false);
  resetTransferBar();
}

void TForm1::NMFTP1Success(FtpOperation kind) {
  switch (kind) {
    case FtpOperation::ChangeDir:
      appendStatus(QStringLiteral("ChangeDir Successful"));
      break;
    case FtpOperation::List:
      appendStatus(QStringLiteral("List Successful"));
      // A finished listing also beeps; every other operation, besides the three named, adds no
      // line.
      ui().beep();
      break;
    case FtpOperation::Upload:
      appendStatus(QStringLiteral("Upload Successful"));
      break;
    default:
      break;
  }
}

void TForm1::NMFTP1Failure(FtpOperation) { appendStatus(QStringLiteral("Operation Failed")); }

void TForm1::NMFTP1ConnectionFailed() {
  appendStatus(QStringLiteral("Connection Failed"));
  // A failed connection also cancels whatever command the engine still holds.
  NMFTP1->cancel();
}

void TForm1::NMFTP1InvalidHost() { appendStatus(QStringLiteral("Invalid Host")); }

void TForm1::NMFTP1PacketSent(qint64 done, qint64 total) {
  // The memo is cleared on each packet, so the progress is a single line that is replaced each
  // time, for example "4096 of 10000 bytes sent".
  Memo1->clear();
  appendStatus(QStringLiteral("%1 of %2 bytes sent").arg(done).arg(total));
}

void TForm1::NMFTP1PacketRecvd(qint64 done, qint64 total) {
  Memo1->clear();
  appendStatus(QStringLiteral("%1 of %2 bytes received").arg(done).arg(total));
}

}  // namespace pelftp
