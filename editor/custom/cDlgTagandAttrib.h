#pragma once
// "Tags and Attributes": the three list files on three pages. A double-click inserts the
// entry into the active document and the dialog stays open for the next one.
#include <QDialog>
#include <functional>
#include <optional>

#include "editor/custom/ListFiles.h"
#include "platform/AppPlaces.h"

class QListWidget;
class QPushButton;
class QTabWidget;
class QWidget;

namespace orvane {

class TDlgTagandAttrib : public QDialog {
  Q_OBJECT
public:
  // Where the dialog's insertions go (the active document).
  using Inserter = std::function<void(const ListInsertion&)>;

  // Reads "tag.lst", "attrib.lst" and "spc.lst" from the data folders of `places`; a file
  // that cannot be read is reported and leaves its list empty.
  TDlgTagandAttrib(const platform::AppPlaces& places, Inserter inserter, QWidget* parent = nullptr);

  QTabWidget* PageControl1 = nullptr;
  QWidget* TabSheet1 = nullptr;
  QWidget* TabSheet2 = nullptr;
  QWidget* TabSheet3 = nullptr;
  QListWidget* ListBoxTags = nullptr;
  QListWidget* ListBoxAttrib = nullptr;
  QListWidget* ListBoxSC = nullptr;
  QPushButton* CancelBtn = nullptr;

  void ListBoxTagsDblClick();
  void ListBoxAttribDblClick();
  void ListBoxSCDblClick();

private:
  QListWidget* addListPage(QWidget*& page, const char* pageName, const QString& caption, const char* listName);
  static void fillFromFile(QListWidget* list, const QString& path);
  // The selected entry of `list`, or nothing when none is selected.
  static std::optional<QString> selectedEntry(const QListWidget* list);

  Inserter m_inserter;
};

}  // namespace orvane
