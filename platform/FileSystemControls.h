#pragma once
// The file-system controls of the file panes: a drive box listing the mounted volumes, a
// folder list (the root, the path down to the folder, then its subfolders), a filter box
// taking a classic "Description|*.a;*.b|..." filter, and a file list. Chained with
// chainFileControls(), the drive sets the folder list and the folder list and the filter
// set the file list.
#include <QComboBox>
#include <QListWidget>
#include <QString>
#include <QStringList>

namespace platform {

class DriveComboBox : public QComboBox {
  Q_OBJECT
public:
  explicit DriveComboBox(QWidget* parent = nullptr);
  // The root of the chosen volume ("/" or "/media/usb/").
  QString drive() const;
  // Chooses the volume holding `path` (the longest mount point that contains it).
  void setDriveFor(const QString& path);
  void refreshVolumes();

private:
  static QString withSlash(const QString& root);
signals:
  void driveChanged(const QString& root);
};

class DirectoryListBox : public QListWidget {
  Q_OBJECT
public:
  explicit DirectoryListBox(QWidget* parent = nullptr);
  // The folder shown, without a trailing separator (except the root itself).
  QString directory() const { return m_directory; }
  // Shows `path`: the root, the folders down to it, then its subfolders sorted.
  void setDirectory(const QString& path);
  // The full path of the folder of entry `index` (0 is the root).
  QString pathOfItem(int index) const;
  // How many entries lead from the root down to the shown folder (inclusive).
  int pathEntryCount() const { return m_pathEntries; }
  // Reads the folder again (another program may have changed it).
  void reread();
signals:
  void directoryChanged(const QString& path);

private:
  void openItem(QListWidgetItem* item);
  QString m_directory;
  QStringList m_itemPaths;
  int m_pathEntries = 0;
};

class FilterComboBox : public QComboBox {
  Q_OBJECT
public:
  explicit FilterComboBox(QWidget* parent = nullptr);
  void setFilter(const QString& classicFilter);
  // The patterns of the chosen entry ("*.htm;*.html" gives two).
  QStringList mask() const;
signals:
  void filterChanged(const QStringList& patterns);

private:
  QStringList m_masks;
};

class FileListBox : public QListWidget {
  Q_OBJECT
public:
  explicit FileListBox(QWidget* parent = nullptr);
  QString directory() const { return m_directory; }
  void setDirectory(const QString& path);
  void setMask(const QStringList& patterns);
  // Reads the folder again, keeping the chosen names where they still exist.
  void reread();
  // The full path of the current file ("" when none).
  QString fileName() const;
  // Full paths of the chosen files in list order.
  QStringList selectedFileNames() const;
  QString pathOf(const QListWidgetItem* item) const;
  // Drags carry the files as URLs and start by themselves.
  void setDragEnabledFiles(bool enabled) { setDragEnabled(enabled); }
  // The height the list asks its layout for. Unlike a fixed height it does not become a
  // minimum: a smaller window squeezes the list.
  void setPreferredHeight(int height);
  QSize sizeHint() const override;

protected:
  QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;
  QStringList mimeTypes() const override;

private:
  QString m_directory;
  QStringList m_mask{QStringLiteral("*")};
  int m_preferredHeight = -1;
};

// A list entry for a file name that may hold bytes that are not UTF-8 (platform/NameBytes.h):
// it shows the visible form and keeps the name itself, which nameOfItem() gives back (the
// entry's text for an entry made otherwise).
QListWidgetItem* newNamedItem(const QString& name, QListWidget* list = nullptr);
QString nameOfItem(const QListWidgetItem* item);

// The drive sets the folder list; the folder list and the filter set the file list.
void chainFileControls(DriveComboBox* drive, DirectoryListBox* folders, FilterComboBox* filter, FileListBox* files);

}  // namespace platform
