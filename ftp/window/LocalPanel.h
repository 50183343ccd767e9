#pragma once
// The local half of the FTP window: drive, folder, filter and file lists and the commands
// that work on the local disk (ChDir, MakeDir, Delete, Rename, Refresh). Its upload button
// belongs to the transfers, which read the chosen files from here.
#include <QString>
#include <QStringList>
#include <QWidget>

class QListWidget;
class QPushButton;

namespace platform {
class DriveComboBox;
class DirectoryListBox;
class FilterComboBox;
class FileListBox;
}  // namespace platform

namespace pelftp {

class PanelHost;

class LocalPanel : public QWidget {
  Q_OBJECT
public:
  LocalPanel(PanelHost& host, QWidget* parent);

  platform::DriveComboBox* DriveComboBox1 = nullptr;
  platform::DirectoryListBox* DirectoryListBox1 = nullptr;
  platform::FilterComboBox* FilterComboBox1 = nullptr;
  platform::FileListBox* FileListBox1 = nullptr;
  QPushButton* BtnChDirLocal = nullptr;
  QPushButton* BtnMakeDirLocal = nullptr;
  QPushButton* BtnDeleteLocal = nullptr;
  QPushButton* BtnRenameLocal = nullptr;
  QPushButton* btnRefreshLocal = nullptr;
  QPushButton* BtnXferLocal = nullptr;

  void DirectoryListBox1Click();
  void FileListBox1Click();
  void DriveComboBox1Click();
  void BtnChDirLocalClick();
  void BtnMakeDirLocalClick();
  void BtnRenameLocalClick();
  void BtnDeleteLocalClick();
  void btnRefreshLocalClick();

  // The folder list's chosen entry (0 is the root), -1 when none is chosen.
  int chosenLocalFolderEntry() const;
  // The panel's folder.
  QString localFolder() const;
  // The chosen files' full paths, in list order.
  QStringList chosenFiles() const;
  // The chosen sub-folders' full paths, in list order: what an upload sends whole. The
  // entries from the root down to the panel's own folder are never among them (the panel's
  // folder is chosen by itself whenever it is opened).
  QStringList chosenFolders() const;
  // Re-reads the local file list with no file chosen.
  void rereadLocalFiles();
  // Opens `folder` (connect step 4); empty leaves the panel as it is.
  void openLocalFolder(const QString& folder);

private:
  void createControls();
  // "---->" on while connected with a file or a sub-folder chosen.
  void updateUploadButton();
  PanelHost& m_host;
};

}  // namespace pelftp
