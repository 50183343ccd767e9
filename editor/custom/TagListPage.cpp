// The "Tag List" toolbar page and the lists dialog of the top-left button panel.
#include <QComboBox>
#include <QToolButton>

#include "editor/custom/ListFiles.h"
#include "editor/custom/cDlgTagandAttrib.h"
#include "editor/workspace/corvane.h"
#include "platform/AppError.h"
#include "platform/DialogRunner.h"
#include "platform/EditableComboBox.h"

namespace {
// An editable box with no preset items, at least 18 characters wide, added to the page's row.
QComboBox* newTagListBox(QWidget* page, const char* name) {
  // Typed text is inserted as typed, never added to the list.
  auto* box = new EditableComboBox(page, QLatin1String(name), {});
  box->setMinimumContentsLength(18);
  box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  page->layout()->addWidget(box);
  return box;
}
}  // namespace

void TForm1::setupTagListPage() {
  const QString insertHint = QStringLiteral("Click to insert Tag in Document");
  cbTagList1 = newTagListBox(tsTagList, "cbTagList1");
  sbTagList1 = addSpeedButton(tsTagList, "sbTagList1", QString(), insertHint, QStringLiteral(":/icons/insert-tag.svg"));
  cbTagList2 = newTagListBox(tsTagList, "cbTagList2");
  sbTagList2 = addSpeedButton(tsTagList, "sbTagList2", QString(), insertHint, QStringLiteral(":/icons/insert-tag.svg"));
  // The stretch keeps both box-and-button pairs at the start of the row.
  if (auto* row = qobject_cast<QBoxLayout*>(tsTagList->layout())) row->addStretch(1);
  connectClick(sbTagList1, &TForm1::sbTagList1Click);
  connectClick(sbTagList2, &TForm1::sbTagList2Click);
  connectClick(sbLists, &TForm1::sbListsClick);

  // readListFile throws before either box is touched, so an unreadable tag.lst leaves both boxes
  // empty.
  runGuarded([this] {
    const QStringList tags = readListFile(Places.dataFile(QStringLiteral("tag.lst")));
    for (QComboBox* box : {cbTagList1, cbTagList2}) {
      box->addItems(tags);
      // Index -1 shows no entry until the user picks or types one.
      box->setCurrentIndex(-1);
    }
  });

  // The dialog is built once here and reused by sbListsClick. Its picks are routed to
  // insertListEntry, like the toolbar buttons.
  DlgTagandAttrib =
      new TDlgTagandAttrib(Places, [this](const ListInsertion& insertion) { insertListEntry(insertion); }, this);
}

// wraps selects html2 with both texts. Otherwise only the opening text goes to html1.
void TForm1::insertListEntry(const ListInsertion& insertion) {
  if (insertion.wraps)
    html2(insertion.open, insertion.close);
  else
    html1(insertion.open);
}

void TForm1::sbTagList1Click() {
  // currentText includes typed text, so a typed "<i>..</i>" wraps like a listed entry. Focus then
  // returns to ActiveMemo.
  insertListEntry(tagEntryInsertion(cbTagList1->currentText()));
  ActiveMemo->setFocus();
}

void TForm1::sbTagList2Click() {
  insertListEntry(tagEntryInsertion(cbTagList2->currentText()));
  ActiveMemo->setFocus();
}

// The same dialog object runs each time, so its lists keep their contents between runs.
void TForm1::sbListsClick() { execDialog(*DlgTagandAttrib); }
