/*
 * Builds the "Tags and Attributes" dialog: a tab widget with one list page per list file, and a
 * Cancel button. The constructor fills each list from its file through fillFromFile and wires
 * double-clicks to the three handlers. Each handler takes the list's selected entry from
 * selectedEntry and converts it with the matching ListFiles helper. It then hands the result to
 * the inserter given at construction.
 */
#include "editor/custom/cDlgTagandAttrib.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "editor/custom/ListFiles.h"
#include "platform/AppError.h"

TDlgTagandAttrib::TDlgTagandAttrib(const AppPlaces& places, Inserter inserter, QWidget* parent)
    : QDialog(parent, Qt::Tool), m_inserter(std::move(inserter)) {
  setObjectName(QStringLiteral("TDlgTagandAttrib"));
  setWindowTitle(QStringLiteral("Tags and Attributes"));
  resize(300, 340);
  auto* outer = new QVBoxLayout(this);
  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  PageControl1->setToolTip(
      QStringLiteral("Double Click on the Tag or Attribute to enter on form.  Cancel when finished."));
  outer->addWidget(PageControl1, 1);
  // Tabs appear in call order: tags, attributes, special characters.
  ListBoxTags = addListPage(TabSheet1, "TabSheet1", QStringLiteral("HTML Tags"), "ListBoxTags");
  ListBoxAttrib = addListPage(TabSheet2, "TabSheet2", QStringLiteral("Attributes"), "ListBoxAttrib");
  ListBoxSC = addListPage(TabSheet3, "TabSheet3", QStringLiteral("Special Characters"), "ListBoxSC");
  // All three captions show whole: the tab row neither cuts a caption nor scrolls, so the
  // dialog is at least as wide as the row.
  PageControl1->tabBar()->setElideMode(Qt::ElideNone);
  PageControl1->setUsesScrollButtons(false);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  buttons->addWidget(CancelBtn);
  outer->addLayout(buttons);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  // Each list's double-click goes through connectGuarded to that list's own handler.
  connectGuarded(ListBoxTags, &QListWidget::itemDoubleClicked, this, &TDlgTagandAttrib::ListBoxTagsDblClick);
  connectGuarded(ListBoxAttrib, &QListWidget::itemDoubleClicked, this, &TDlgTagandAttrib::ListBoxAttribDblClick);
  connectGuarded(ListBoxSC, &QListWidget::itemDoubleClicked, this, &TDlgTagandAttrib::ListBoxSCDblClick);

  fillFromFile(ListBoxTags, places.dataFile(QStringLiteral("tag.lst")));
  fillFromFile(ListBoxAttrib, places.dataFile(QStringLiteral("attrib.lst")));
  fillFromFile(ListBoxSC, places.dataFile(QStringLiteral("spc.lst")));
  PageControl1->setCurrentWidget(TabSheet1);
  // The width grows to at least the minimum size hint, which includes the whole tab row because it
  // neither elides nor scrolls. The height stays at 340.
  resize(qMax(width(), minimumSizeHint().width()), height());
}

QListWidget* TDlgTagandAttrib::addListPage(QWidget*& page, const char* pageName, const QString& caption,
                                           const char* listName) {
  // page is a reference, so the TabSheet member passed in is set here.
  page = new QWidget(PageControl1);
  page->setObjectName(QLatin1String(pageName));
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(2, 2, 2, 2);
  auto* list = new QListWidget(page);
  list->setObjectName(QLatin1String(listName));
  layout->addWidget(list);
  PageControl1->addTab(page, caption);
  return list;
}

void TDlgTagandAttrib::fillFromFile(QListWidget* list, const QString& path) {
  // When readListFile throws, addItems is never called and the list stays empty.
  runGuarded([&] { list->addItems(readListFile(path)); });
}

std::optional<QString> TDlgTagandAttrib::selectedEntry(const QListWidget* list) {
  const QListWidgetItem* item = list->currentItem();
  // A current item that is not selected counts as no entry, so nothing is inserted.
  if (!item || !item->isSelected()) return std::nullopt;
  return item->text();
}

void TDlgTagandAttrib::ListBoxTagsDblClick() {
  const auto entry = selectedEntry(ListBoxTags);
  if (!entry) return;
  // Only tag entries can wrap. The attribute and character handlers always pass wraps false and no
  // closing text.
  m_inserter(tagEntryInsertion(*entry));
}

void TDlgTagandAttrib::ListBoxAttribDblClick() {
  // "async" goes in as " async".
  if (const auto entry = selectedEntry(ListBoxAttrib)) m_inserter({false, attributeEntryInsertion(*entry), QString()});
}

void TDlgTagandAttrib::ListBoxSCDblClick() {
  // "&amp; ampersand" gives "&amp;". An entry without a blank still calls the inserter, with an
  // empty text.
  if (const auto entry = selectedEntry(ListBoxSC)) m_inserter({false, characterEntryInsertion(*entry), QString()});
}
