#pragma once
// The remote half of the FTP window: the server's current folder, its sub-folders and files,
// and the commands that change them (ChDir, MakeDir, Delete, Rename, Refresh). It speaks
// only the remote-folder interface, so it serves every protocol alike.
#include <QList>
#include <QString>
#include <QWidget>

#include "ftp/engine/RemoteFolder.h"

class QLineEdit;
class QListWidget;
class QPushButton;

namespace pelftp {

class PanelHost;

// Where a remote file's entry keeps the size the listing showed (-1: none).
inline constexpr int kListedSizeRole = Qt::UserRole + 1;
// And its kind (a RemoteKind).
inline constexpr int kListedKindRole = Qt::UserRole + 2;

// A chosen remote file: the server's own name and the size its listing showed (-1: none).
struct ChosenRemoteFile {
  QString name;
  qint64 listedSize = -1;
};

class RemotePanel : public QWidget {
  Q_OBJECT
public:
  RemotePanel(PanelHost& host, QWidget* parent);

  QPushButton* BtnChDirRemote = nullptr;
  QPushButton* btnMakeDirRemote = nullptr;
  QPushButton* btnDeleteRemote = nullptr;
  QPushButton* btnRenameRemote = nullptr;
  QPushButton* BtnRefreshRemote = nullptr;
  QPushButton* btnXferRemote = nullptr;
  QLineEdit* EditCurrentDir = nullptr;
  QListWidget* LbDirRemote = nullptr;
  QListWidget* LbFileRemote = nullptr;

  void BtnRefreshRemoteClick();
  void BtnChDirRemoteClick();
  void LbDirRemoteDblClick();
  void LbDirRemoteClick();
  void LbFileRemoteClick();
  void btnMakeDirRemoteClick();
  void btnDeleteRemoteClick();
  void btnRenameRemoteClick();

  // Reads the remote folder into EditCurrentDir, LbDirRemote and LbFileRemote.
  void readRemoteFolder();
  // The five remote buttons follow the connection; the download button waits for a choice.
  void setConnectedState(bool connected);
  // Empties the folder box and both lists (the session ended).
  void clearListing();
  // The chosen files in list order.
  QList<ChosenRemoteFile> chosenFiles() const;
  // The chosen folders (never "..") and then the chosen files, each in list order, as the
  // listing gave them: what a download takes.
  QList<engine::RemoteEntry> chosenEntries() const;
  // The server's own name of the folder last listed.
  QString currentFolder() const { return m_remoteFolder; }

private:
  void createControls();
  // "<----" on while connected with anything to download chosen.
  void updateDownloadButton();
  // The session to work on; "Not connected" when there is none.
  engine::RemoteFolder& session() const;

  PanelHost& m_host;
  QString m_remoteFolder;
};

}  // namespace pelftp
