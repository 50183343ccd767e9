/*
 * Provides the file-picking controls: a volume drop-down, a folder path list, a filter drop-down
 * and a file list. chainFileControls wires them: a chosen drive sets the folder, a new folder
 * moves the drive and rereads the files, and a new filter sets the file mask. File names are held
 * as NameBytes strings in each item's UserRole, with visibleName's form as the shown text, so
 * names that are not UTF-8 keep their bytes. Each list is rebuilt whole on every reread.
 */
#include "platform/FileSystemControls.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QUrl>
#include <algorithm>

#include "platform/NameBytes.h"
#include "platform/UiServices.h"

namespace platform {

namespace {
// Every path yields QDir::rootPath(); the argument is not looked at.
QString rootOf(const QString&) { return QDir::rootPath(); }

QString cleanDir(const QString& path) {
  // absolutePath resolves a relative path from the current folder, and cleanPath drops ".", ".."
  // and doubled slashes: "/home/a/../b/" becomes "/home/b". An empty result falls back to the
  // root.
  QString p = QDir::cleanPath(QDir(path).absolutePath());
  return p.isEmpty() ? QDir::rootPath() : p;
}

bool lessNoCase(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; }

bool matchesAny(const QString& name, const QList<QRegularExpression>& patterns) {
  return std::any_of(patterns.begin(), patterns.end(),
                     [&](const QRegularExpression& p) { return p.match(name).hasMatch(); });
}

// The regular files of `folder` (symbolic links to them too) whose names match one of the
// wildcard `mask`s, without regard to case; names starting with "." are left out. Read with
// readdir because Qt's own folder reading drops names that are not UTF-8; each name keeps
// its bytes (platform/NameBytes.h).
QStringList regularFileNames(const QString& folder, const QStringList& mask) {
  QList<QRegularExpression> patterns;
  // wildcardToRegularExpression anchors the pattern to the whole name, so "*.txt" matches "a.TXT"
  // but not "a.txt.bak".
  for (const QString& m : mask)
    patterns << QRegularExpression(QRegularExpression::wildcardToRegularExpression(m),
                                   QRegularExpression::CaseInsensitiveOption);
  QStringList names;
  DIR* dir = ::opendir(nameToBytes(folder).constData());
  if (!dir) return names;
  while (const dirent* entry = ::readdir(dir)) {
    // This also drops the "." and ".." entries.
    if (entry->d_name[0] == '.') continue;
    bool regular = entry->d_type == DT_REG;
    // d_type is only a hint: links and file systems that report DT_UNKNOWN need a stat. fstatat
    // without AT_SYMLINK_NOFOLLOW follows a link, so a link to a regular file is kept and a
    // dangling one fails and is dropped.
    if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
      struct stat info {};
      regular = ::fstatat(::dirfd(dir), entry->d_name, &info, 0) == 0 && S_ISREG(info.st_mode);
    }
    if (!regular) continue;
    const QString name = nameFromBytes(entry->d_name);
    // Matched in the shown form: a regular expression takes no lone surrogates.
    if (matchesAny(visibleName(name), patterns)) names << name;
  }
  ::closedir(dir);
  return names;
}
}  // namespace

QListWidgetItem* newNamedItem(const QString& name, QListWidget* list) {
  // The item shows the visible form but keeps the exact name under UserRole, where nameOfItem
  // reads it back.
  auto* item = new QListWidgetItem(visibleName(name), list);
  item->setData(Qt::UserRole, name);
  return item;
}

QString nameOfItem(const QListWidgetItem* item) {
  if (!item) return QString();
  const QVariant name = item->data(Qt::UserRole);
  // An item made without newNamedItem has no UserRole data and gives its text instead; a null item
  // gives an empty name.
  return name.isValid() ? name.toString() : item->text();
}

// ---------------------------------------------------------------- DriveComboBox

DriveComboBox::DriveComboBox(QWidget* parent) : QComboBox(parent) {
  // Only activated, a choice by the user, emits driveChanged; the setCurrentIndex calls in
  // refreshVolumes and setDriveFor do not.
  refreshVolumes();
  connect(this, &QComboBox::activated, this, [this](int) { emit driveChanged(drive()); });
}

void DriveComboBox::refreshVolumes() {
  // The current root is remembered so the same volume stays chosen after the rebuild; signals are
  // blocked while the list is cleared and refilled.
  const QString current = currentIndex() >= 0 ? drive() : QString();
  blockSignals(true);
  clear();
  QStringList roots;
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    if (!volume.isValid() || !volume.isReady()) continue;
    const QByteArray type = volume.fileSystemType();
    // Pseudo file systems are no places for documents.
    if (type == "proc" || type == "sysfs" || type == "devtmpfs" || type == "devpts" || type == "cgroup" ||
        type == "cgroup2" || type == "securityfs" || type == "debugfs" || type == "tracefs" || type == "mqueue" ||
        type == "pstore" || type == "bpf" || type == "autofs" || type == "configfs" || type == "fusectl" ||
        type == "hugetlbfs" || type == "binfmt_misc" || type == "nsfs" || type == "overlay-ignored")
      continue;
    // A trailing slash makes "/media/usb" into "/media/usb/", so the prefix test in setDriveFor
    // cannot match "/media/usb2".
    roots << withSlash(volume.rootPath());
  }
  // "/" is always offered, even when no valid volume reports it. After the sort it comes first,
  // since a prefix sorts before longer strings.
  if (!roots.contains(QStringLiteral("/"))) roots.prepend(QStringLiteral("/"));
  roots.removeDuplicates();
  std::sort(roots.begin(), roots.end());
  for (const QString& root : roots) addItem(root, root);
  const int index = findData(current);
  // When the remembered root is gone, the first entry ("/") is chosen.
  setCurrentIndex(index >= 0 ? index : 0);
  blockSignals(false);
}

QString DriveComboBox::withSlash(const QString& root) { return root.endsWith('/') ? root : root + '/'; }

QString DriveComboBox::drive() const { return currentData().toString(); }

void DriveComboBox::setDriveFor(const QString& path) {
  // For example, path "/home/a" with items "/" and "/home/" becomes "/home/a/". Both prefixes
  // match and the longer "/home/" wins. The added slash lets "/home" itself match "/home/".
  const QString full = cleanDir(path) + QLatin1Char('/');
  int best = 0;
  qsizetype bestLength = -1;
  for (int i = 0; i < count(); ++i) {
    const QString root = itemData(i).toString();
    if (full.startsWith(root) && root.size() > bestLength) {
      best = i;
      bestLength = root.size();
    }
  }
  if (best != currentIndex()) setCurrentIndex(best);
}

// ---------------------------------------------------------------- DirectoryListBox

DirectoryListBox::DirectoryListBox(QWidget* parent) : QListWidget(parent) {
  // A double click and activation by keyboard (Enter) both open a folder.
  connect(this, &QListWidget::itemDoubleClicked, this, &DirectoryListBox::openItem);
  connect(this, &QListWidget::itemActivated, this, &DirectoryListBox::openItem);
  setDirectory(QDir::currentPath());
}

// QList::value gives an empty string for row -1 or any row beyond the list, so openItem ignores
// it.
QString DirectoryListBox::pathOfItem(int index) const { return m_itemPaths.value(index); }

void DirectoryListBox::openItem(QListWidgetItem* item) {
  const QString path = pathOfItem(row(item));
  // Opening the folder already shown does nothing.
  if (!path.isEmpty() && path != m_directory) setDirectory(path);
}

void DirectoryListBox::setDirectory(const QString& path) {
  const QString dir = cleanDir(path);
  // The list is reread every time, but directoryChanged is emitted only when the folder differs,
  // so a refresh does not ripple into the file list.
  const bool changedFolder = dir != m_directory;
  m_directory = dir;
  reread();
  if (changedFolder) emit directoryChanged(m_directory);
}

void DirectoryListBox::reread() {
  clear();
  m_itemPaths.clear();
  const QIcon openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
  const QIcon closedIcon = style()->standardIcon(QStyle::SP_DirClosedIcon);
  // The root, then each folder on the way down, indented by its depth.
  const QString root = rootOf(m_directory);
  // For example, "/home/ann/docs" splits into home, ann and docs. This gives "/" at depth 0, then
  // "/home", "/home/ann" and "/home/ann/docs" at depths 1 to 3. Subfolders then take depth 4,
  // indented by 8 spaces.
  QStringList parts = m_directory.mid(root.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
  QString path = root;
  auto addEntry = [&](const QString& text, const QString& full, int depth, const QIcon& icon) {
    auto* item = new QListWidgetItem(icon, QString(depth * 2, QLatin1Char(' ')) + text, this);
    item->setToolTip(full);
    m_itemPaths << full;
  };
  addEntry(root, root, 0, openIcon);
  int depth = 1;
  for (const QString& part : parts) {
    // Only the root ends in a slash, so the join never doubles one.
    path = path.endsWith(QLatin1Char('/')) ? path + part : path + QLatin1Char('/') + part;
    addEntry(part, path, depth++, openIcon);
  }
  // m_pathEntries counts the root plus each path part; the last of them is the open folder, made
  // current and bold. m_itemPaths runs parallel to the rows, which pathOfItem relies on.
  m_pathEntries = int(m_itemPaths.size());
  setCurrentRow(m_pathEntries - 1);
  // The open folder stays marked when the choice moves to the file list.
  QFont openFolderFont = font();
  openFolderFont.setBold(true);
  item(m_pathEntries - 1)->setFont(openFolderFont);
  QStringList subfolders = QDir(m_directory).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
  subfolders.erase(std::remove_if(subfolders.begin(), subfolders.end(),
                                  [](const QString& n) { return n.startsWith(QLatin1Char('.')); }),
                   subfolders.end());
  // Subfolders are sorted case-blind, so "Docs" and "docs" sit together.
  std::sort(subfolders.begin(), subfolders.end(), lessNoCase);
  for (const QString& name : subfolders) {
    const QString full = m_directory.endsWith(QLatin1Char('/')) ? m_directory + name : m_directory + '/' + name;
    addEntry(name, full, depth, closedIcon);
  }
}

// ---------------------------------------------------------------- FilterComboBox

FilterComboBox::FilterComboBox(QWidget* parent) : QComboBox(parent) {
  // currentIndexChanged fires for user and programmatic changes alike, except while signals are
  // blocked.
  connect(this, &QComboBox::currentIndexChanged, this, [this](int) { emit filterChanged(mask()); });
}

void FilterComboBox::setFilter(const QString& classicFilter) {
  blockSignals(true);
  clear();
  m_masks.clear();
  // The filter is caption|mask pairs, e.g. "Text (*.txt)|*.txt|All|*" gives two entries with masks
  // "*.txt" and "*". A trailing odd part is ignored.
  const QStringList parts = classicFilter.split(QLatin1Char('|'));
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    addItem(parts.at(i));
    m_masks << parts.at(i + 1);
  }
  setCurrentIndex(count() > 0 ? 0 : -1);
  blockSignals(false);
  // Signals were blocked during the rebuild, so exactly one filterChanged follows it, even when
  // the list came out empty.
  emit filterChanged(mask());
}

QStringList FilterComboBox::mask() const {
  // With no current row the mask is "*", and an empty pattern list also becomes "*", so the file
  // list never gets an empty mask.
  const QStringList patterns = filterPatterns(m_masks.value(currentIndex(), QStringLiteral("*")));
  return patterns.isEmpty() ? QStringList{QStringLiteral("*")} : patterns;
}

// ---------------------------------------------------------------- FileListBox

FileListBox::FileListBox(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  // Files can be dragged out as file URLs (see mimeData), but nothing can be dropped in.
  setDragDropMode(QAbstractItemView::DragOnly);
  setDragEnabled(true);
  // Only the folder is set here; the list stays empty until setDirectory or setMask rereads.
  m_directory = cleanDir(QDir::currentPath());
}

void FileListBox::setDirectory(const QString& path) {
  m_directory = cleanDir(path);
  reread();
}

void FileListBox::setMask(const QStringList& patterns) {
  m_mask = patterns.isEmpty() ? QStringList{QStringLiteral("*")} : patterns;
  reread();
}

void FileListBox::reread() {
  QStringList chosen;
  // Selection and current item are remembered by exact name, so a reread keeps them for files that
  // still exist.
  for (const QListWidgetItem* item : selectedItems()) chosen << nameOfItem(item);
  const QString current = nameOfItem(currentItem());
  clear();
  // Regular files only: a pipe, socket or device offered here would block whoever opens it.
  QStringList names = regularFileNames(m_directory, m_mask);
  // In the order of the names as shown.
  std::sort(names.begin(), names.end(),
            [](const QString& a, const QString& b) { return lessNoCase(visibleName(a), visibleName(b)); });
  const QIcon icon = style()->standardIcon(QStyle::SP_FileIcon);
  for (const QString& name : names) {
    QListWidgetItem* item = newNamedItem(name, this);
    item->setIcon(icon);
    if (chosen.contains(name)) item->setSelected(true);
    // NoUpdate makes the item current without disturbing the selection set just above.
    if (name == current) setCurrentItem(item, QItemSelectionModel::NoUpdate);
  }
}

void FileListBox::setPreferredHeight(int height) {
  // Layouts are asked to re-query sizeHint only when the height really changes.
  if (height == m_preferredHeight) return;
  m_preferredHeight = height;
  updateGeometry();
}

QSize FileListBox::sizeHint() const {
  QSize hint = QListWidget::sizeHint();
  // A negative height keeps Qt's own hint.
  if (m_preferredHeight >= 0) hint.setHeight(m_preferredHeight);
  return hint;
}

QString FileListBox::pathOf(const QListWidgetItem* item) const {
  if (!item) return QString();
  const QString name = nameOfItem(item);
  return m_directory.endsWith(QLatin1Char('/')) ? m_directory + name : m_directory + '/' + name;
}

QString FileListBox::fileName() const {
  const QListWidgetItem* item = currentItem();
  // The current item is used only while it is selected; otherwise the first selected item is used.
  // With none, pathOf(nullptr) gives an empty string.
  if (!item || !item->isSelected()) {
    const auto chosen = selectedItems();
    item = chosen.isEmpty() ? nullptr : chosen.first();
  }
  return pathOf(item);
}

QStringList FileListBox::selectedFileNames() const {
  QStringList paths;
  // Paths come in list order, not in the order they were selected.
  for (int i = 0; i < count(); ++i)
    if (item(i)->isSelected()) paths << pathOf(item(i));
  return paths;
}

QStringList FileListBox::mimeTypes() const { return {QStringLiteral("text/uri-list")}; }

QMimeData* FileListBox::mimeData(const QList<QListWidgetItem*>& items) const {
  auto* data = new QMimeData;
  QList<QUrl> urls;
  // Each dragged item becomes a local-file URL built from the folder and its exact name.
  for (const QListWidgetItem* item : items) urls << QUrl::fromLocalFile(pathOf(item));
  data->setUrls(urls);
  return data;
}

// ---------------------------------------------------------------- chaining

void chainFileControls(DriveComboBox* drive, DirectoryListBox* folders, FilterComboBox* filter, FileListBox* files) {
  // Every link is made only when both of its controls are given, so any control may be null.
  if (drive && folders)
    QObject::connect(drive, &DriveComboBox::driveChanged, folders,
                     [folders](const QString& root) { folders->setDirectory(root); });
  if (folders && files) {
    // The drive pointer is captured by value and checked on every call, so a chain without a drive
    // box still works.
    QObject::connect(folders, &DirectoryListBox::directoryChanged, files, [files, drive](const QString& path) {
      if (drive) drive->setDriveFor(path);
      files->setDirectory(path);
    });
    // The folder list already has its folder from its constructor and emits nothing again for it,
    // so the file list is set up directly.
    files->setDirectory(folders->directory());
  }
  if (filter && files) {
    QObject::connect(filter, &FilterComboBox::filterChanged, files, &FileListBox::setMask);
    // The current filter is pushed to the file list at once, not only on the next change.
    files->setMask(filter->mask());
  }
  // The drive box is moved to the volume holding the folder shown at the start.
  if (drive && folders) drive->setDriveFor(folders->directory());
}

}  // namespace platform
