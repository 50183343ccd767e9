#include "ftp/window/LocalPanel.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "ftp/window/FileCommandTexts.h"
#include "ftp/window/PanelHost.h"
#include "ftp/window/PanelParts.h"
#include "platform/AppError.h"
#include "platform/FileSystemControls.h"
#include "platform/NameBytes.h"
#include "platform/PathParts.h"
#include "platform/UiServices.h"

namespace pelftp {

using namespace ::platform;

namespace {

const char* const kLocalFilter =
    "All files (*.*)|*.*|HTML Files (*.html;*.htm)|*.html;*.htm|Graphics Files|*.jpg;*.gif;*.png";
// The standard input box takes at most this many characters.
constexpr int kMaxInputLength = 255;

// Whether a click adds to the choice (Ctrl or Shift held): the other list's choice stays.
bool addsToChoice() { return QGuiApplication::keyboardModifiers() & (Qt::ControlModifier | Qt::ShiftModifier); }

QString systemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Raises the system's reason when `path` cannot be opened as a folder.
void ensureFolderOpens(const QString& path) {
  DIR* dir = ::opendir(nameToBytes(path).constData());
  if (!dir) throw AppError(QStringLiteral("Cannot open folder \"%1\": %2").arg(visibleName(path), systemError(errno)));
  ::closedir(dir);
}

// Renames without replacing an existing file or folder of the new name (a plain rename
// would silently destroy it). Returns false when the rename did not happen.
bool renameNoReplace(const QString& from, const QString& to) {
  const QByteArray source = nameToBytes(from);
  const QByteArray target = nameToBytes(to);
  if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // File systems without the flag: check first (a small race is acceptable here).
  struct stat existing {};
  if (::lstat(target.constData(), &existing) == 0) return false;
  return ::rename(source.constData(), target.constData()) == 0;
}

// The folder itself when it still exists, else its nearest existing parent.
QString nearestExistingFolder(QString path) {
  while (!QFileInfo(path).isDir()) {
    const QString parent = QFileInfo(path).dir().absolutePath();
    if (parent == path) break;
    path = parent;
  }
  return path;
}

// Rebuilds the folder list, which chooses the current folder's entry again. A current folder
// that no longer exists (just deleted, or removed by someone else) gives way to its nearest
// existing parent, so downloads never aim at a missing folder.
void rebuildFolders(DirectoryListBox* folders) {
  const QString here = folders->directory();
  const QString existing = nearestExistingFolder(here);
  if (existing != here)
    folders->setDirectory(existing);
  else
    folders->reread();
}

// Opens `path` in the folder list; the file list follows through the chain. Raises the
// system's error when the folder cannot be opened, leaving the lists as they were.
void openFolder(DirectoryListBox* folders, FileListBox* files, const QString& path) {
  ensureFolderOpens(path);
  // Chosen names must not carry over into the new folder.
  files->clearSelection();
  files->setCurrentItem(nullptr);
  folders->setDirectory(path);
}

}  // namespace

LocalPanel::LocalPanel(PanelHost& host, QWidget* parent) : QWidget(parent), m_host(host) {
  createControls();
  FileListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  FilterComboBox1->setFilter(QString::fromLatin1(kLocalFilter));
  connectChoice(m_host, DirectoryListBox1, this, &LocalPanel::DirectoryListBox1Click);
  connectChoice(m_host, FileListBox1, this, &LocalPanel::FileListBox1Click);
  connect(DriveComboBox1, &QComboBox::activated, this,
          [this](int) { m_host.runCommand([this] { DriveComboBox1Click(); }); });
  connectClick(m_host, BtnChDirLocal, this, &LocalPanel::BtnChDirLocalClick);
  connectClick(m_host, BtnMakeDirLocal, this, &LocalPanel::BtnMakeDirLocalClick);
  connectClick(m_host, BtnDeleteLocal, this, &LocalPanel::BtnDeleteLocalClick);
  connectClick(m_host, BtnRenameLocal, this, &LocalPanel::BtnRenameLocalClick);
  connectClick(m_host, btnRefreshLocal, this, &LocalPanel::btnRefreshLocalClick);
}

void LocalPanel::createControls() {
  // Lists on the left, buttons on the right.
  setObjectName(QStringLiteral("pnlLocal"));
  setMinimumWidth(225);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(2, 2, 2, 2);
  outer->addWidget(new QLabel(QStringLiteral("Local"), this));
  auto* row = new QHBoxLayout;
  auto* lists = new QVBoxLayout;
  DriveComboBox1 = new DriveComboBox(this);
  DriveComboBox1->setObjectName(QStringLiteral("DriveComboBox1"));
  DirectoryListBox1 = new DirectoryListBox(this);
  DirectoryListBox1->setObjectName(QStringLiteral("DirectoryListBox1"));
  FilterComboBox1 = new FilterComboBox(this);
  FilterComboBox1->setObjectName(QStringLiteral("FilterComboBox1"));
  FileListBox1 = new FileListBox(this);
  FileListBox1->setObjectName(QStringLiteral("FileListBox1"));
  lists->addWidget(DriveComboBox1);
  lists->addWidget(DirectoryListBox1, 1);
  lists->addWidget(FilterComboBox1);
  lists->addWidget(FileListBox1, 1);
  auto* buttons = new QVBoxLayout;
  BtnChDirLocal = hintedButton(this, "BtnChDirLocal", "ChDir", "Change local directory");
  BtnMakeDirLocal = hintedButton(this, "BtnMakeDirLocal", "MakeDir", "Create local directory");
  BtnDeleteLocal = hintedButton(this, "BtnDeleteLocal", "Delete", "Delete local file or directory");
  BtnRenameLocal = hintedButton(this, "BtnRenameLocal", "Rename", "Rename local file or directory");
  btnRefreshLocal = hintedButton(this, "btnRefreshLocal", "Refresh", "Refresh local file and directory lists");
  BtnXferLocal = hintedButton(this, "BtnXferLocal", "---->", "Upload file to remote.");
  for (QPushButton* b : {BtnChDirLocal, BtnMakeDirLocal, BtnDeleteLocal, BtnRenameLocal, btnRefreshLocal, BtnXferLocal})
    buttons->addWidget(b);
  buttons->addStretch();
  row->addLayout(lists, 1);
  row->addLayout(buttons);
  outer->addLayout(row, 1);
  chainFileControls(DriveComboBox1, DirectoryListBox1, FilterComboBox1, FileListBox1);
}

int LocalPanel::chosenLocalFolderEntry() const {
  // The first chosen in list order, whatever order they were chosen in.
  for (int i = 0; i < DirectoryListBox1->count(); ++i)
    if (DirectoryListBox1->item(i)->isSelected()) return i;
  return -1;
}

QStringList LocalPanel::chosenFolders() const {
  QStringList folders;
  for (int i = DirectoryListBox1->pathEntryCount(); i < DirectoryListBox1->count(); ++i)
    if (DirectoryListBox1->item(i)->isSelected()) folders << DirectoryListBox1->pathOfItem(i);
  return folders;
}

void LocalPanel::updateUploadButton() {
  BtnXferLocal->setEnabled(m_host.isConnected() && !(chosenFiles().isEmpty() && chosenFolders().isEmpty()));
}

QString LocalPanel::localFolder() const { return DirectoryListBox1->directory(); }

QStringList LocalPanel::chosenFiles() const { return FileListBox1->selectedFileNames(); }

void LocalPanel::rereadLocalFiles() {
  FileListBox1->clearSelection();
  FileListBox1->setCurrentItem(nullptr);
  FileListBox1->reread();
}

void LocalPanel::openLocalFolder(const QString& folder) {
  if (folder.isEmpty()) return;
  openFolder(DirectoryListBox1, FileListBox1, folder);
}

void LocalPanel::DirectoryListBox1Click() {
  // A plain click chooses folders only; with Ctrl or Shift the chosen files stay, so folders
  // and files go up together.
  if (!addsToChoice()) rereadLocalFiles();
  updateUploadButton();
}

void LocalPanel::FileListBox1Click() {
  if (addsToChoice()) {
    // Sub-folders chosen before stay; the entries down to the panel's folder do not, so the
    // folder rules of Delete and Rename never take the panel's own folder by surprise.
    for (int i = 0; i < DirectoryListBox1->pathEntryCount() && i < DirectoryListBox1->count(); ++i)
      DirectoryListBox1->item(i)->setSelected(false);
  } else {
    DirectoryListBox1->clearSelection();
  }
  updateUploadButton();
}

void LocalPanel::DriveComboBox1Click() {
  FileListBox1->setCurrentItem(nullptr);
  BtnXferLocal->setEnabled(false);
}

void LocalPanel::BtnChDirLocalClick() {
  const int entry = chosenLocalFolderEntry();
  if (entry < 0) return;
  openFolder(DirectoryListBox1, FileListBox1, DirectoryListBox1->pathOfItem(entry));
}

void LocalPanel::btnRefreshLocalClick() {
  rebuildFolders(DirectoryListBox1);
  rereadLocalFiles();
  BtnXferLocal->setEnabled(false);
}

void LocalPanel::BtnMakeDirLocalClick() {
  const QString folder = localFolder();
  const QString prompt = withTrailingSeparator(QDir::toNativeSeparators(folder));
  const std::optional<QString> name = ui().inputText(QStringLiteral("New directory under"), prompt, QString());
  if (!name) return;
  // An empty name names the panel's folder itself, which exists: the system's error says so.
  const QString path = joinLocalPath(folder, nameFromVisible(name->left(kMaxInputLength)));
  if (::mkdir(nameToBytes(path).constData(), 0777) != 0)
    throw AppError(QStringLiteral("Cannot create folder \"%1\": %2").arg(visibleName(path), systemError(errno)));
  rebuildFolders(DirectoryListBox1);
}

void LocalPanel::BtnRenameLocalClick() {
  const int entry = chosenLocalFolderEntry();
  if (entry == 0) return;  // never the root
  if (entry > 0) {
    const QString path = DirectoryListBox1->pathOfItem(entry);
    const std::optional<QString> typed =
        ui().inputText(QStringLiteral("Rename Directory"), localDirectoryRenamePrompt(fileNamePart(path)), QString());
    if (!typed) return;
    const QString renamed = folderPart(path) + nameFromVisible(*typed);
    renameNoReplace(path, renamed);  // on failure, opening the new name below reports it
    DirectoryListBox1->setDirectory(DirectoryListBox1->pathOfItem(0));
    DirectoryListBox1->reread();
    openFolder(DirectoryListBox1, FileListBox1, renamed);
    return;
  }
  const QString folder = localFolder();
  for (const QString& path : FileListBox1->selectedFileNames()) {
    const QString name = fileNamePart(path);
    const std::optional<QString> typed =
        ui().inputText(QStringLiteral("Rename File"), localFileRenamePrompt(name), visibleName(name));
    // A failure shows in the re-read list.
    if (typed) renameNoReplace(path, joinLocalPath(folder, nameFromVisible(*typed)));
  }
  rereadLocalFiles();
  BtnXferLocal->setEnabled(false);
}

void LocalPanel::BtnDeleteLocalClick() {
  const int entry = chosenLocalFolderEntry();
  if (entry == 0) return;  // never the root
  if (entry > 0) {
    const QString path = QDir::toNativeSeparators(DirectoryListBox1->pathOfItem(entry));
    if (ui().askYesNo(deleteDirectoryQuestion(path)) != Answer::Yes) return;
    if (QDir().rmdir(path))  // only an empty folder goes
      ui().showMessage(QStringLiteral("Directory removed"));
    else
      ui().showWarning(QStringLiteral("Cannot remove directory"));
    rebuildFolders(DirectoryListBox1);
    return;
  }
  for (const QString& path : FileListBox1->selectedFileNames()) {
    if (ui().askYesNo(deleteFileQuestion(fileNamePart(path))) != Answer::Yes) continue;
    // A file already gone, or a failure, shows in the re-read list.
    ::unlink(nameToBytes(path).constData());
  }
  rereadLocalFiles();
  BtnXferLocal->setEnabled(false);
}

}  // namespace pelftp
