#include "ftp/window/cftp.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>
#include <optional>
#include <utility>

#include "ftp/engine/RemoteStepDeclined.h"
#include "ftp/window/LocalPanel.h"
#include "ftp/window/RemotePanel.h"
#include "ftp/window/RemoteSessionFactory.h"
#include "ftp/window/SiteMemory.h"
#include "ftp/window/Transfers.h"
#include "ftp/window/cabout.h"
#include "ftp/window/cdlgConnect.h"
#include "ftp/window/cdlgSynchronize.h"
#include "platform/DialogParts.h"
#include "platform/DialogRunner.h"
#include "platform/PathParts.h"
#include "platform/ScreenPlacement.h"
#include "platform/UiServices.h"

namespace pelftp {

using namespace ::platform;
using engine::RemoteOperation;

TForm1::TForm1(const QString& appPath, QWidget* parent) : QWidget(parent) {
  Places = appPath.isEmpty() ? resolveAppPlaces(QCoreApplication::applicationDirPath()) : placesInFolder(appPath);
  AppPath = Places.programFolder;
  createControls();
  FormCreate();
  m_aboutBox = new TAboutBox(this);
  setConnectedState(false);
}

TForm1::~TForm1() {
  // The dialog writes the last connection; the session says goodbye to a server still connected.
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
  btnSynchronize = named<QPushButton>(bar, "btnSynchronize", QStringLiteral("S&ynchronize\u2026"));
  btnSynchronize->setToolTip(
      QStringLiteral("Compare a local folder with a server folder and send what changed (Ctrl+S)"));
  barRow->addWidget(btnSynchronize);

  m_local = new LocalPanel(*this, this);
  m_remote = new RemotePanel(*this, this);

  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setReadOnly(true);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setStyleSheet(QStringLiteral("QPlainTextEdit { background: silver; }"));
  Memo1->setFixedHeight(49);
  m_transfers = new Transfers(*this, *m_local, *m_remote, this);

  auto* panels = new QHBoxLayout;
  panels->addWidget(m_local, 1);
  panels->addWidget(m_remote, 1);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  outer->addWidget(bar);
  outer->addLayout(panels, 1);
  outer->addWidget(m_transfers);
  outer->addWidget(Memo1);
  // Fixed border: the classic size, or larger when the fonts need it.
  const QSize wanted = sizeHint().expandedTo(QSize(452, 394));
  setFixedSize(wanted);

  connectClick(*this, BtnConnect, this, &TForm1::BtnConnectClick);
  connectClick(*this, BtnDisconnect, this, &TForm1::BtnDisconnectClick);
  connectClick(*this, btnHelp, this, &TForm1::btnHelpClick);
  connectClick(*this, btnAbout, this, &TForm1::btnAboutClick);
  connectClick(*this, btnQuit, this, &TForm1::btnQuitClick);
  connectClick(*this, btnSynchronize, this, &TForm1::btnSynchronizeClick);
}

// ---------------------------------------------------------------- what the panels see

void TForm1::appendStatus(const QString& text) { Memo1->appendPlainText(text); }

void TForm1::clearStatus() { Memo1->clear(); }

void TForm1::setConnectedState(bool connected) {
  BtnConnect->setEnabled(!connected);
  BtnDisconnect->setEnabled(connected);
  btnSynchronize->setEnabled(connected);
  m_remote->setConnectedState(connected);
  m_local->BtnXferLocal->setEnabled(false);
}

bool TForm1::isConnected() const { return m_session && m_session->connected(); }

bool TForm1::refuseWhileBusy() {
  // Between two files of the queue the session waits for nothing, yet the queue still runs.
  if (!m_transfers->running() && (!m_session || !m_session->busy())) return false;
  appendStatus(QStringLiteral("Busy: wait for the current command to finish"));
  return true;
}

bool TForm1::runCommand(const std::function<void()>& command) {
  try {
    command();
    return true;
  } catch (const engine::RemoteCancelled&) {
    // Stopped on purpose (Disconnect, Quit): nothing to report.
  } catch (const engine::RemoteBusy& e) {
    appendStatus(e.message());
  } catch (const AppError& e) {
    ui().showError(e.message());
  } catch (const std::exception& e) {
    ui().showError(QString::fromLocal8Bit(e.what()));
  }
  return false;
}

bool TForm1::uploadsViaTemporaryName() const { return m_dlgConnect && m_dlgConnect->CheckTempUpload->isChecked(); }

// ---------------------------------------------------------------- connection

void TForm1::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (m_activated) return;
  m_activated = true;
  centreOnScreen(*this);
  // Once the window is on the screen, so the dialog stands in front of it.
  QTimer::singleShot(0, this, [this] { runCommand([this] { FormActivate(); }); });
}

void TForm1::FormActivate() {
  if (!m_dlgConnect) m_dlgConnect = new TDlgConnect(Places.settingsFolder, this);
  const QString folder = std::exchange(m_synchronizeOnStart, QString());
  if (folder.isEmpty()) return runConnectSteps();
  offerProfileFor(folder);
  runConnectSteps();
  if (!isConnected()) return;
  const std::optional<SiteChoice> last = SiteMemory(Places.settingsFolder).remembered(folder);
  // The server folder last used with this folder, when it was with this profile.
  const bool sameProfile = last && last->profile == m_sessionProfile && !last->remoteFolder.isEmpty();
  runSynchronize(folder, sameProfile ? last->remoteFolder : m_remote->currentFolder());
}

void TForm1::synchronizeOnStart(const QString& localFolder) { m_synchronizeOnStart = localFolder; }

void TForm1::offerProfileFor(const QString& localFolder) {
  const std::optional<SiteChoice> choice = SiteMemory(Places.settingsFolder).choiceFor(localFolder);
  if (choice) {
    m_dlgConnect->CBProfile->setCurrentText(choice->profile);
    m_dlgConnect->CBProfileClick();
  }
  // The panel opens on the folder itself, which may lie below the profile's.
  m_dlgConnect->DirectoryEdit1->setText(localFolder);
}

void TForm1::BtnConnectClick() {
  if (refuseWhileBusy()) return;
  if (!m_dlgConnect) m_dlgConnect = new TDlgConnect(Places.settingsFolder, this);
  runConnectSteps();
}

void TForm1::runConnectSteps() {
  if (execDialog(*m_dlgConnect) != QDialog::Accepted) {
    appendStatus(QStringLiteral("Connect cancelled"));
    return;
  }
  Memo1->clear();
  ConnectionProfile profile = m_dlgConnect->profile();
  m_sessionProfile = m_dlgConnect->CBProfile->currentText();
  profile.timeouts = m_timeouts;
  openSession(profile);
  m_local->openLocalFolder(profile.localFolder);
  appendStatus(QStringLiteral("Connecting"));
  m_connectError = nullptr;
  m_session->connectToServer();
  if (m_connectError) {
    // The connected handler failed (its first listing, say): the new session ends again,
    // unless the user chose to go on without what the session offered (passive mode).
    const std::exception_ptr error = m_connectError;
    m_connectError = nullptr;
    try {
      std::rethrow_exception(error);
    } catch (const engine::RemoteStepDeclined&) {
      throw;
    } catch (...) {
      m_session->disconnectFromServer();
      throw;
    }
  }
}

void TForm1::openSession(const ConnectionProfile& profile) {
  if (isConnected()) throw AppError(QStringLiteral("Already connected"));
  SessionHooks hooks;
  hooks.certificateFile = AppPath + QStringLiteral("pelftp.ini");
  hooks.passiveModeTaken = [this] {
    // Kept for the next connection too (and in the profile when it is saved).
    if (m_dlgConnect) m_dlgConnect->cbPassive->setChecked(true);
    appendStatus(QStringLiteral("Passive mode on"));
  };
  std::unique_ptr<engine::RemoteFolder> made = makeRemoteSession(profile, hooks, this);
  if (m_session) {
    // The last session is over; it may still be on the stack of a slot that ended it.
    m_session->disconnect(this);
    m_session->deleteLater();
  }
  m_session = made.release();
  m_sessionHost = profile.hostAndPort();
  m_transfers->setSessionHost(m_sessionHost);
  // What this profile uploaded, and the parts of its stopped transfers, kept as `pelftp
  // publish` keeps them, so the window and the command line continue each other's work.
  m_uploadRecord =
      std::make_unique<engine::UploadRecord>(engine::UploadRecord::fileFor(Places.settingsFolder, m_sessionProfile));
  m_uploadRecord->load();
  m_transfers->setSession(m_session,
                          engine::profileStateFile(Places.settingsFolder, m_sessionProfile, QStringLiteral("queue")),
                          m_uploadRecord.get());
  wireSession();
  emit sessionCreated(m_session);
}

void TForm1::wireSession() {
  connect(m_session, &engine::RemoteFolder::status, this, &TForm1::NMFTP1Status);
  connect(m_session, &engine::RemoteFolder::connectedToServer, this, &TForm1::NMFTP1Connect);
  connect(m_session, &engine::RemoteFolder::disconnected, this, &TForm1::NMFTP1Disconnect);
  connect(m_session, &engine::RemoteFolder::succeeded, this, &TForm1::NMFTP1Success);
  connect(m_session, &engine::RemoteFolder::failed, this, &TForm1::NMFTP1Failure);
  connect(m_session, &engine::RemoteFolder::progress, this, [this](qint64 done, qint64 total) {
    if (m_transfers->uploading())
      NMFTP1PacketSent(done, total);
    else
      NMFTP1PacketRecvd(done, total);
  });
}

void TForm1::BtnDisconnectClick() {
  if (!m_session) return;
  m_session->cancel();
  m_session->disconnectFromServer();
}

void TForm1::btnQuitClick() {
  if (m_session) m_session->cancel();
  close();
}

void TForm1::closeEvent(QCloseEvent* event) {
  // A command may still wait inside a nested loop: stop it so the program can end.
  if (m_session) {
    m_session->cancel();
    if (m_session->busy()) m_session->disconnectFromServer();
  }
  delete m_dlgConnect;  // writes "pelftp.ini"
  m_dlgConnect = nullptr;
  if (m_helpWindow) m_helpWindow->close();
  event->accept();
}

void TForm1::btnHelpClick() {
  const QString path = Places.dataFile(QStringLiteral("pelkoftp.hlp"));
  QFile file(path);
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
  browser->setSearchPaths({folderPart(path)});
  browser->setHtml(QString::fromUtf8(file.readAll()));
  browser->scrollToAnchor(QStringLiteral("contents"));
  browser->show();
  browser->raise();
}

void TForm1::btnAboutClick() { execDialog(*m_aboutBox); }

void TForm1::btnSynchronizeClick() {
  if (refuseWhileBusy()) return;
  if (!isConnected()) throw AppError(QStringLiteral("Not connected"));
  const QString local = m_local->localFolder();
  const std::optional<SiteChoice> last = SiteMemory(Places.settingsFolder).remembered(local);
  const bool sameProfile = last && last->profile == m_sessionProfile && !last->remoteFolder.isEmpty();
  runSynchronize(local, sameProfile ? last->remoteFolder : m_remote->currentFolder());
}

void TForm1::runSynchronize(const QString& localFolder, const QString& remoteFolder) {
  QPointer<engine::RemoteFolder> session = m_session;
  auto compare = [this, session](const QString& local, const QString& remote, const engine::SyncOptions& options) {
    if (!session || !session->connected()) throw AppError(QStringLiteral("Not connected"));
    const QScopedValueRollback comparing(m_comparing, true);
    return engine::compareSite(*session, local, remote, options, m_uploadRecord.get());
  };
  TDlgSynchronize dialog(
      compare,
      [session] {
        if (session) session->cancel();
      },
      this);
  dialog.setFolders(localFolder, remoteFolder);
  const int result = execDialog(dialog);
  // A folder compared once is remembered with this profile and server folder; a settings
  // file that cannot be written only loses that.
  if (dialog.plan())
    runCommand([&] {
      SiteMemory(Places.settingsFolder).remember(dialog.localFolder(), {m_sessionProfile, dialog.remoteFolder()});
    });

  if (result != QDialog::Accepted || !dialog.plan()) return;
  m_transfers->synchronize(*dialog.plan(), dialog.options());
}

// ---------------------------------------------------------------- engine events

void TForm1::NMFTP1Status(const QString& text) { appendStatus(text); }

void TForm1::NMFTP1Connect() {
  appendStatus(QStringLiteral("Connected"));
  // The buttons first, so Disconnect can stop a slow first listing.
  setConnectedState(true);
  try {
    m_transfers->removeLeftoverUploads();
    m_remote->readRemoteFolder();
  } catch (...) {
    m_connectError = std::current_exception();
  }
}

void TForm1::NMFTP1Disconnect() {
  appendStatus(QStringLiteral("Disconnected"));
  m_remote->clearListing();
  setConnectedState(false);
  m_transfers->resetTransferBar();
}

void TForm1::NMFTP1Success(RemoteOperation kind) {
  switch (kind) {
    case RemoteOperation::ChangeDir:
      if (m_transfers->running() || m_comparing) break;
      appendStatus(QStringLiteral("ChangeDir Successful"));
      break;
    case RemoteOperation::List:
      // The queue and a comparison list many folders of their own: only the panel's listing
      // is announced.
      if (m_transfers->running() || m_comparing) break;
      appendStatus(QStringLiteral("List Successful"));
      ui().beep();
      break;
    case RemoteOperation::Upload:
      appendStatus(QStringLiteral("Upload Successful"));
      break;
    default:
      break;
  }
}

void TForm1::NMFTP1Failure(RemoteOperation kind) {
  // A connection that fails has a handler of its own.
  if (kind == RemoteOperation::Connect) return NMFTP1ConnectionFailed();
  appendStatus(QStringLiteral("Operation Failed"));
}

void TForm1::NMFTP1ConnectionFailed() {
  appendStatus(QStringLiteral("Connection Failed"));
  m_session->cancel();
}

void TForm1::NMFTP1PacketSent(qint64 done, qint64 total) {
  Memo1->clear();
  appendStatus(QStringLiteral("%1 of %2 bytes sent").arg(done).arg(total));
}

void TForm1::NMFTP1PacketRecvd(qint64 done, qint64 total) {
  Memo1->clear();
  appendStatus(QStringLiteral("%1 of %2 bytes received").arg(done).arg(total));
}

}  // namespace pelftp
