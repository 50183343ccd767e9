#pragma once
// Pelko's FTP's main window: the button bar, the local panel on the left, the remote panel
// on the right and the status area at the bottom. The FTP engine NMFTP1 belongs to it.
// The local panel's commands live in cftp_local.cpp, the remote operations and transfers in
// cftp_remote.cpp; each fills its part from one set-up hook called at creation.
#include <QPointer>
#include <QString>
#include <QWidget>
#include <exception>
#include <functional>

#include "ftp/TransferMeter.h"
#include "platform/AppPlaces.h"
#include "platform/ftp/FtpClient.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace platform {
class DriveComboBox;
class DirectoryListBox;
class FilterComboBox;
class FileListBox;
}  // namespace platform

namespace pelftp {

using namespace ::platform;

class TDlgConnect;
class TAboutBox;

// Where a remote file's entry keeps the size the listing showed (-1: none).
inline constexpr int kListedSizeRole = Qt::UserRole + 1;

class TForm1 : public QWidget {
  Q_OBJECT
public:
  // `appPath` is the folder of "ftpcon.ini", "pelftp.ini" and "pelkoftp.hlp"; empty means
  // the places worked out from the program file's folder (see AppPlaces: the folder itself
  // while it is writable, else the user's config folder and the installed data folder).
  explicit TForm1(const QString& appPath = QString(), QWidget* parent = nullptr);
  ~TForm1() override;

  QString AppPath;   // ends in a separator
  AppPlaces Places;  // where the settings and the help file are
  FtpClient* NMFTP1 = nullptr;

  // ---- button bar
  QPushButton* BtnConnect = nullptr;
  QPushButton* BtnDisconnect = nullptr;
  QPushButton* btnHelp = nullptr;
  QPushButton* btnAbout = nullptr;
  QPushButton* btnQuit = nullptr;

  // ---- local panel (its commands: cftp_local.cpp)
  DriveComboBox* DriveComboBox1 = nullptr;
  DirectoryListBox* DirectoryListBox1 = nullptr;
  FilterComboBox* FilterComboBox1 = nullptr;
  FileListBox* FileListBox1 = nullptr;
  QPushButton* BtnChDirLocal = nullptr;
  QPushButton* BtnMakeDirLocal = nullptr;
  QPushButton* BtnDeleteLocal = nullptr;
  QPushButton* BtnRenameLocal = nullptr;
  QPushButton* btnRefreshLocal = nullptr;
  QPushButton* BtnXferLocal = nullptr;

  // ---- remote panel
  QPushButton* BtnChDirRemote = nullptr;
  QPushButton* btnMakeDirRemote = nullptr;
  QPushButton* btnDeleteRemote = nullptr;
  QPushButton* btnRenameRemote = nullptr;
  QPushButton* BtnRefreshRemote = nullptr;
  QPushButton* btnXferRemote = nullptr;
  QLineEdit* EditCurrentDir = nullptr;
  QListWidget* LbDirRemote = nullptr;
  QListWidget* LbFileRemote = nullptr;

  // ---- status area
  QPlainTextEdit* Memo1 = nullptr;
  // Percent, speed and time left of the file being transferred, under the status lines.
  QProgressBar* pbTransfer = nullptr;
  // Stops the transfer in progress (also Esc); the session stays. Enabled only during one.
  QPushButton* btnCancelTransfer = nullptr;

  TDlgConnect* DlgConnect() const { return m_dlgConnect; }
  TAboutBox* AboutBox() const { return m_aboutBox; }

  // ---- shared by every area
  // Appends one line to the status area.
  void appendStatus(const QString& text);
  // The button states of the two connection states (Connect, Disconnect, the five remote
  // buttons; both transfer buttons are disabled either way, a click on a file enables one).
  void setConnectedState(bool connected);
  bool isConnected() const;
  // When the engine still waits for the server, writes a status line and returns true: the
  // caller must not start another exchange.
  bool refuseWhileBusy();
  // Reads the remote folder into EditCurrentDir, LbDirRemote and LbFileRemote.
  void readRemoteFolder();
  // Asks whether to go on in passive mode after the server refused an active data
  // connection; true when passive mode is now on (the refused step may be tried again).
  bool offerPassiveMode(const FtpActiveModeRefused& refusal);
  // Wires a button to a handler: errors go to the error box, a cancelled operation shows none.
  void connectClick(QPushButton* button, void (TForm1::*handler)());
  // Runs one command with that error handling; false when it stopped on an error.
  // A refused command (busy) shows its status line instead of a box.
  bool runCommand(const std::function<void()>& command);

  // ---- window commands
  void FormCreate();
  void FormActivate();
  void BtnConnectClick();
  void BtnDisconnectClick();
  void btnQuitClick();
  void btnHelpClick();
  void btnAboutClick();
  void BtnRefreshRemoteClick();
  void BtnChDirRemoteClick();
  void LbDirRemoteDblClick();

  // ---- engine events
  void NMFTP1Status(const QString& text);
  void NMFTP1Connect();
  void NMFTP1Disconnect();
  void NMFTP1Success(FtpOperation kind);
  void NMFTP1Failure(FtpOperation kind);
  void NMFTP1ConnectionFailed();
  void NMFTP1InvalidHost();
  void NMFTP1PacketSent(qint64 done, qint64 total);
  void NMFTP1PacketRecvd(qint64 done, qint64 total);

  // ---- set-up hooks of the other areas (cftp_local.cpp, cftp_remote.cpp)
  void setupLocalPanel();
  void setupRemoteOperations();
  // Opens `folder` in the local panel (connect step 4); empty leaves the panel as it is.
  void openLocalFolder(const QString& folder);

  // ---- local panel commands (cftp_local.cpp)
  void DirectoryListBox1Click();
  void FileListBox1Click();
  void DriveComboBox1Click();
  void BtnChDirLocalClick();
  void BtnMakeDirLocalClick();
  void BtnRenameLocalClick();
  void BtnDeleteLocalClick();
  void btnRefreshLocalClick();
  // Runs `handler` when the user chooses in `list`, by mouse or by keyboard (not when the
  // program changes the list's choice itself).
  void connectChoice(QListWidget* list, void (TForm1::*handler)());
  // The folder list's chosen entry (0 is the root), -1 when none is chosen.
  int chosenLocalFolderEntry() const;
  // The panel's folder.
  QString localFolder() const;
  // Re-reads the local file list with no file chosen.
  void rereadLocalFiles();

  // ---- remote operations and transfers (cftp_remote.cpp)
  void LbDirRemoteClick();
  void LbFileRemoteClick();
  void btnMakeDirRemoteClick();
  void btnDeleteRemoteClick();
  void btnRenameRemoteClick();
  void btnXferRemoteClick();
  void BtnXferLocalClick();
  void btnCancelTransferClick();
  // Runs one file's transfer with the Cancel button enabled; one that does not complete
  // leaves an empty bar behind, and one refused in active mode may go again in passive mode.
  void runTransfer(const std::function<void()>& transfer);
  // The bar as before any transfer: no percent, speed or time left.
  void resetTransferBar();

  // The help window opened by btnHelpClick (null before).
  QWidget* helpWindow() const { return m_helpWindow; }

protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  void createControls();
  void wireEngine();
  void runConnectSteps();
  // ---- connection options, certificates and transfer progress (cftp_secure.cpp)
  QWidget* createTransferRow();
  FtpListing listRemoteFolder();
  // Deletes the temporary files that uploads stopped by a lost connection left on this
  // host, saying what became of each.
  void removeLeftoverUploads();
  void wireSecurityAndProgress();
  void applyConnectionOptions();
  void showTransferProgress(qint64 done, qint64 total);
  bool askTrustCertificate(const FtpCertificateQuestion& question);
  TransferMeter m_meter;
  QString m_remoteFolder;  // the server's own name of the folder last listed
  struct LeftoverUpload {
    QString host;
    QString path;  // full path on the server
  };
  QList<LeftoverUpload> m_leftoverUploads;

  TDlgConnect* m_dlgConnect = nullptr;
  TAboutBox* m_aboutBox = nullptr;
  QPointer<QWidget> m_helpWindow;
  bool m_activated = false;
  std::exception_ptr m_connectError;  // an error of the connected handler, raised after connect
};

}  // namespace pelftp
