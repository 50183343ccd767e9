// The "Tag List" toolbar page and the lists dialog of the top-left button panel.
#include <QComboBox>
#include <QToolButton>

#include "editor/custom/ListFiles.h"
#include "editor/custom/cDlgTagandAttrib.h"
#include "editor/window/TagListArea.h"
#include "editor/window/SpeedButton.h"
#include "platform/AppError.h"
#include "platform/AppPlaces.h"
#include "platform/DialogRunner.h"
#include "platform/EditableComboBox.h"
#include "platform/TIniFile.h"

namespace {
// INI section that holds the text of both tag boxes between runs.
const QString kTagLists = QStringLiteral("TagLists");

QComboBox* newTagListBox(QWidget* page, const char* name) {
  // Typed text is inserted as typed, never added to the list.
  auto* box = new EditableComboBox(page, QLatin1String(name), {});
  // The width is set for 18 characters, so it does not depend on how long the list's entries are.
  box->setMinimumContentsLength(18);
  box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  // Unlike addSpeedButton, this needs the page to have a layout already.
  page->layout()->addWidget(box);
  return box;
}
}  // namespace

TagListArea::TagListArea(Workspace& workspace, QWidget* page, QToolButton* sbLists) : Area(workspace) {
  QWidget* tsTagList = page;
  const QString insertHint = QStringLiteral("Click to insert Tag in Document");
  cbTagList1 = newTagListBox(tsTagList, "cbTagList1");
  sbTagList1 = addSpeedButton(tsTagList, "sbTagList1", QString(), insertHint, QStringLiteral(":/icons/insert-tag.svg"));
  cbTagList2 = newTagListBox(tsTagList, "cbTagList2");
  sbTagList2 = addSpeedButton(tsTagList, "sbTagList2", QString(), insertHint, QStringLiteral(":/icons/insert-tag.svg"));
  // The stretch is added only when the layout is a box layout; otherwise the widgets stay as
  // placed.
  if (auto* row = qobject_cast<QBoxLayout*>(tsTagList->layout())) row->addStretch(1);
  connectClick(sbTagList1, &TagListArea::sbTagList1Click);
  connectClick(sbTagList2, &TagListArea::sbTagList2Click);
  connectClick(sbLists, &TagListArea::sbListsClick);

  runGuarded([&] {
    // Both boxes get the same entries from tag.lst. setCurrentIndex(-1) leaves neither with a
    // picked entry, so their text starts empty until readSettings restores it.
    const QStringList tags = readListFile(workspace.places().dataFile(QStringLiteral("tag.lst")));
    for (QComboBox* box : {cbTagList1, cbTagList2}) {
      box->addItems(tags);
      box->setCurrentIndex(-1);
    }
  });

  // The dialog gets the main window as its parent and a callback into insertListEntry, so entries
  // picked in the dialog go in the same way as the toolbar boxes' entries.
  DlgTagandAttrib =
      new TDlgTagandAttrib(workspace.places(), [this](const ListInsertion& insertion) { insertListEntry(insertion); },
                           workspace.mainWindow());
}

void TagListArea::insertListEntry(const ListInsertion& insertion) {
  // A wrapping entry puts open and close around the selection; any other entry inserts only its
  // open text.
  if (insertion.wraps)
    html2(insertion.open, insertion.close);
  else
    html1(insertion.open);
}

void TagListArea::sbTagList1Click() {
  // currentText is whatever the box shows, typed or picked. Focus then returns to the editor so
  // typing continues there.
  insertListEntry(tagEntryInsertion(cbTagList1->currentText()));
  activeMemo()->setFocus();
}

void TagListArea::sbTagList2Click() {
  insertListEntry(tagEntryInsertion(cbTagList2->currentText()));
  activeMemo()->setFocus();
}

// The dialog's result is not used: its entries are inserted through the callback given at
// construction.
void TagListArea::sbListsClick() { execDialog(*DlgTagandAttrib); }

void TagListArea::readSettings(const TIniFile& ini) {
  // An editable box takes any stored text, even text that is not among its entries; a missing key
  // leaves it empty.
  cbTagList1->setCurrentText(ini.ReadString(kTagLists, QStringLiteral("TagList1"), QString()));
  cbTagList2->setCurrentText(ini.ReadString(kTagLists, QStringLiteral("TagList2"), QString()));
}

void TagListArea::writeSettings(TIniFile& ini) const {
  ini.WriteString(kTagLists, QStringLiteral("TagList1"), cbTagList1->currentText());
  ini.WriteString(kTagLists, QStringLiteral("TagList2"), cbTagList2->currentText());
}
