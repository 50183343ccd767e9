#include "editor/window/TablesFramesListsArea.h"

#include <QLineEdit>
#include <QToolButton>

#include "editor/dialogs/FrameBuilder.h"
#include "editor/dialogs/ListBuilder.h"
#include "editor/dialogs/StringGrid.h"
#include "editor/dialogs/TableBuilder.h"
#include "editor/dialogs/cDlgFrame.h"
#include "editor/dialogs/cDlgOL.h"
#include "editor/dialogs/cDlgTable.h"
#include "editor/dialogs/cDlgUL.h"
#include "editor/window/InsertPieces.h"
#include "platform/AppError.h"
#include "platform/DialogRunner.h"
#include "platform/FileSystemControls.h"
#include "platform/RadioGroup.h"
#include "platform/UiServices.h"

namespace orvane {

using namespace ::platform;

namespace {
// Counts the arrows cannot reach come only from typing. From this many lines on a table or
// list takes noticeable time to go in, so the user confirms it first.
constexpr qint64 kConfirmLines = 20000;
// Beyond this an insert takes seconds and hundreds of megabytes of undo history: refused.
constexpr qint64 kMaxLines = 200000;

// The count a text converts to, or 0 when it converts to none (the builder then stops on it).
qint64 countOf(const QString& text) {
  try {
    return qMax(0, strToInt(text));
  } catch (const AppError&) {
    return 0;
  }
}
}  // namespace

TablesFramesListsArea::TablesFramesListsArea(Workspace& workspace, const QHash<QString, QToolButton*>& buttons)
    : Area(workspace) {
  // The buttons live on the Tables, Frames and Lists pages built by the quick tag pages.
  const std::pair<const char*, void (TablesFramesListsArea::*)()> commands[] = {
      {"sbTableWiz", &TablesFramesListsArea::sbTableWizClick},
      {"sbFrameWizard", &TablesFramesListsArea::sbFrameWizardClick},
      {"sbOrderedList", &TablesFramesListsArea::sbOrderedListClick},
      {"sbUnorderedList", &TablesFramesListsArea::sbUnorderedListClick},
      {"sbDefinitionList", &TablesFramesListsArea::sbDefinitionListClick},
  };
  for (const auto& [name, handler] : commands)
    if (QToolButton* button = buttons.value(QLatin1String(name))) connectClick(button, handler);
}

bool TablesFramesListsArea::confirmLargeInsert(qint64 lines, const QString& what) {
  if (lines <= kConfirmLines) return true;
  if (lines > kMaxLines) {
    ui().showError(QStringLiteral("%1 would be %2 lines long; at most %3 lines can be inserted at once.")
                       .arg(what)
                       .arg(lines)
                       .arg(kMaxLines));
    return false;
  }
  return ui().askYesNo(QStringLiteral("%1 will be %2 lines long. Insert it?").arg(what).arg(lines)) == Answer::Yes;
}

void TablesFramesListsArea::sbTableWizClick() {
  TDlgTable dialog(workspace().colorChooser(), dialogParent());
  if (execDialog(dialog) != QDialog::Accepted) return;
  const TableValues values = dialog.values();
  // A row is its two row tags and one line per cell.
  const qint64 lines = countOf(values.rows) * (countOf(values.columns) + 2);
  if (!confirmLargeInsert(lines, QStringLiteral("A table of %1 rows and %2 columns").arg(values.rows, values.columns)))
    return;
  insertPieces(workspace(), buildTable(values, workspace().dialect()));
}

void TablesFramesListsArea::sbFrameWizardClick() {
  TDlgFrame dialog(workspace().activeFileName(), workspace().filePaneFolder(), dialogParent());
  if (execDialog(dialog) != QDialog::Accepted) return;
  insertPieces(workspace(), {buildFrameset(dialog.layoutText(), dialog.frames(), workspace().dialect()), QString()});
}

void TablesFramesListsArea::sbOrderedListClick() {
  TDlgOL dialog(dialogParent());
  if (execDialog(dialog) != QDialog::Accepted) return;
  const QString count = dialog.EditRow1->text();
  if (!confirmLargeInsert(countOf(count), QStringLiteral("A list of %1 items").arg(count))) return;
  insertPieces(workspace(), buildOrderedList(dialog.RadioGroupType->itemIndex(), count,
                                             dialog.StringGridOL->firstColumn(), workspace().dialect()));
}

void TablesFramesListsArea::sbUnorderedListClick() {
  TDlgUL dialog(dialogParent());
  if (execDialog(dialog) != QDialog::Accepted) return;
  const QString count = dialog.EditRow2->text();
  if (!confirmLargeInsert(countOf(count), QStringLiteral("A list of %1 items").arg(count))) return;
  insertPieces(workspace(), buildUnorderedList(dialog.bulletType(), count, dialog.StringGridUL->firstColumn(),
                                               workspace().dialect()));
}

void TablesFramesListsArea::sbDefinitionListClick() {
  // The editor's own operations, not html1: the selected text stays where it is (not
  // selected any more), the caret waits behind "\t<DT>", and the focus is not moved.
  TPlusMemo& memo = *activeMemo();
  memo.setSelLength(0);
  const CaretBlock block = definitionListBlock(workspace().dialect());
  for (const QString& piece : block.before) memo.replaceSelection(piece);
  const int term = memo.selStart();
  for (const QString& piece : block.after) memo.replaceSelection(piece);
  memo.setSelStart(term);
}

}  // namespace orvane
