// The local panel's commands: choosing in the folder and file lists, ChDir, MakeDir, Rename,
// Delete and Refresh on the local disk.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPushButton>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "ftp/FileCommandTexts.h"
#include "ftp/cftp.h"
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

void TForm1::setupLocalPanel() {
  FileListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  FilterComboBox1->setFilter(QString::fromLatin1(kLocalFilter));
  connectChoice(DirectoryListBox1, &TForm1::DirectoryListBox1Click);
  connectChoice(FileListBox1, &TForm1::FileListBox1Click);
  connect(DriveComboBox1, &QComboBox::activated, this, [this](int) { runCommand([this] { DriveComboBox1Click(); }); });
  connectClick(BtnChDirLocal, &TForm1::BtnChDirLocalClick);
  connectClick(BtnMakeDirLocal, &TForm1::BtnMakeDirLocalClick);
  connectClick(BtnDeleteLocal, &TForm1::BtnDeleteLocalClick);
  connectClick(BtnRenameLocal, &TForm1::BtnRenameLocalClick);
  connectClick(btnRefreshLocal, &TForm1::btnRefreshLocalClick);
}

void TForm1::connectChoice(QListWidget* list, void (TForm1::*handler)()) {
  auto run = [this, handler] { runCommand([this, handler] { (this->*handler)(); }); };
  connect(list, &QListWidget::itemClicked, this, run);
  // Keyboard choices: the list has the focus and no mouse button is down (a mouse choice
  // arrives through itemClicked). The handlers are idempotent, so an overlap does no harm.
  connect(list, &QListWidget::itemSelectionChanged, this, [list, run] {
    if (list->hasFocus() && QGuiApplication::mouseButtons() == Qt::NoButton) run();
  });
}

int TForm1::chosenLocalFolderEntry() const {
  const QList<QListWidgetItem*> chosen = DirectoryListBox1->selectedItems();
  return chosen.isEmpty() ? -1 : DirectoryListBox1->row(chosen.first());
}

QString TForm1::localFolder() const { return DirectoryListBox1->directory(); }

void TForm1::rereadLocalFiles() {
  FileListBox1->clearSelection();
  FileListBox1->setCurrentItem(nullptr);
  FileListBox1->reread();
}

void TForm1::openLocalFolder(const QString& folder) {
  if (folder.isEmpty()) return;
  openFolder(DirectoryListBox1, FileListBox1, folder);
}

void TForm1::DirectoryListBox1Click() {
  rereadLocalFiles();
  BtnXferLocal->setEnabled(false);
}

void TForm1::FileListBox1Click() {
  DirectoryListBox1->clearSelection();
  BtnXferLocal->setEnabled(isConnected() && !FileListBox1->selectedItems().isEmpty());
}

void TForm1::DriveComboBox1Click() {
  FileListBox1->setCurrentItem(nullptr);
  BtnXferLocal->setEnabled(false);
}

void TForm1::BtnChDirLocalClick() {
  const int entry = chosenLocalFolderEntry();
  if (entry < 0) return;
  openFolder(DirectoryListBox1, FileListBox1, DirectoryListBox1->pathOfItem(entry));
}

void TForm1::btnRefreshLocalClick() {
  rebuildFolders(DirectoryListBox1);
  rereadLocalFiles();
  BtnXferLocal->setEnabled(false);
}

void TForm1::BtnMakeDirLocalClick() {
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

void TForm1::BtnRenameLocalClick() {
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

void TForm1::BtnDeleteLocalClick() {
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
