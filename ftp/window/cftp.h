#pragma once
// Pelko's FTP's main window: the button bar, the local panel on the left, the remote panel
// on the right, the status area and the transfer row at the bottom. The window makes the
// session (NMFTP1) from the Connect dialog's profile and reacts to its events; the panels
// and the transfers work on it through the remote-folder interface.
#include <QPointer>
#include <QString>
#include <QWidget>
#include <exception>
#include <functional>
#include <memory>

#include "ftp/engine/RemoteFolder.h"
#include "ftp/engine/SiteTransfers.h"
#include "ftp/window/ConnectionProfile.h"
#include "ftp/window/LocalPanel.h"
#include "ftp/window/PanelHost.h"
#include "ftp/window/RemotePanel.h"
#include "ftp/window/Transfers.h"
#include "platform/AppPlaces.h"

class QPlainTextEdit;
class QPushButton;

namespace pelftp {

class TDlgConnect;
class TAboutBox;

class TForm1 : public QWidget, public PanelHost {
  Q_OBJECT
public:
  // `appPath` is the folder of "ftpcon.ini", "pelftp.ini" and "pelkoftp.hlp"; empty means
  // the places worked out from the program file's folder (see AppPlaces: the folder itself
  // while it is writable, else the user's config folder and the installed data folder).
  explicit TForm1(const QString& appPath = QString(), QWidget* parent = nullptr);
  ~TForm1() override;

  QString AppPath;             // ends in a separator
  platform::AppPlaces Places;  // where the settings and the help file are

  // ---- button bar
  QPushButton* BtnConnect = nullptr;
  QPushButton* BtnDisconnect = nullptr;
  QPushButton* btnHelp = nullptr;
  QPushButton* btnAbout = nullptr;
  QPushButton* btnQuit = nullptr;
  // Compares a local folder with a server folder and sends what changed (also Ctrl+S).
  QPushButton* btnSynchronize = nullptr;
  // ---- status area
  QPlainTextEdit* Memo1 = nullptr;

  LocalPanel& localPanel() const { return *m_local; }
  RemotePanel& remotePanel() const { return *m_remote; }
  Transfers& transfers() const { return *m_transfers; }
  TDlgConnect* DlgConnect() const { return m_dlgConnect; }
  TAboutBox* AboutBox() const { return m_aboutBox; }
  // The help window opened by btnHelpClick (null before).
  QWidget* helpWindow() const { return m_helpWindow; }

  // The host of the last session as the profile names it ("name" or "name:port").
  QString sessionHost() const { return m_sessionHost; }
  // Time-outs of the sessions made from now on.
  void setSessionTimeouts(const SessionTimeouts& timeouts) { m_timeouts = timeouts; }

  // ---- what the panels see (PanelHost)
  void appendStatus(const QString& text) override;
  void clearStatus() override;
  engine::RemoteFolder* session() const override { return m_session; }
  bool isConnected() const override;
  bool refuseWhileBusy() override;
  bool runCommand(const std::function<void()>& command) override;
  bool uploadsViaTemporaryName() const override;

  // The button states of the two connection states (Connect, Disconnect, the five remote
  // buttons; both transfer buttons are disabled either way, a click on a file enables one).
  void setConnectedState(bool connected);

  // ---- window commands
  void FormCreate();
  void FormActivate();
  void BtnConnectClick();
  void BtnDisconnectClick();
  void btnQuitClick();
  void btnHelpClick();
  void btnAboutClick();
  void btnSynchronizeClick();

  // Started as `pelftp --synchronize FOLDER`: the Connect dialog offers the profile last used
  // with the folder (or the one whose local folder holds it), and once connected the
  // Synchronize dialog opens on the folder and the server folder last used with it.
  void synchronizeOnStart(const QString& localFolder);
  // The profile name of the session of the moment (the Connect dialog's, when it connected).
  QString sessionProfile() const { return m_sessionProfile; }

  // ---- session events
  void NMFTP1Status(const QString& text);
  void NMFTP1Connect();
  void NMFTP1Disconnect();
  void NMFTP1Success(engine::RemoteOperation kind);
  void NMFTP1Failure(engine::RemoteOperation kind);
  void NMFTP1ConnectionFailed();
  void NMFTP1PacketSent(qint64 done, qint64 total);
  void NMFTP1PacketRecvd(qint64 done, qint64 total);

signals:
  // A session was made for a Connect, before it connects (its events are wired).
  void sessionCreated(pelftp::engine::RemoteFolder* session);

protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  void createControls();
  void runConnectSteps();
  // Makes the session for `profile` in place of the last one and wires its events.
  void openSession(const ConnectionProfile& profile);
  void wireSession();
  // The Synchronize dialog on `localFolder` and `remoteFolder` (the server's bytes), then
  // the run it confirms.
  void runSynchronize(const QString& localFolder, const QString& remoteFolder);
  // Prepares the Connect dialog for the folder given at start.
  void offerProfileFor(const QString& localFolder);

  LocalPanel* m_local = nullptr;
  RemotePanel* m_remote = nullptr;
  Transfers* m_transfers = nullptr;
  QPointer<engine::RemoteFolder> m_session;
  SessionTimeouts m_timeouts;
  QString m_sessionHost;
  QString m_sessionProfile;
  bool m_comparing = false;                              // the Synchronize dialog lists both trees
  QString m_synchronizeOnStart;                          // the folder of `--synchronize`, until the dialog opened
  std::unique_ptr<engine::UploadRecord> m_uploadRecord;  // of the session's profile
  TDlgConnect* m_dlgConnect = nullptr;
  TAboutBox* m_aboutBox = nullptr;
  QPointer<QWidget> m_helpWindow;
  bool m_activated = false;
  std::exception_ptr m_connectError;  // an error of the connected handler, raised after connect
};

}  // namespace pelftp
