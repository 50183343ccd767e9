/*
 * A QTableWidget whose counts are bounded to 1..Limit. Texts of cells removed by a shrink are
 * stashed in m_kept under (row, column) and put back when a later grow brings their position back.
 * setRows and setColumns use the same order: record the request, stash if shrinking, resize,
 * restore, update the note. cell and setCell take the column before the row.
 */
#include "editor/dialogs/StringGrid.h"

#include <QHeaderView>
#include <QLabel>

namespace orvane {

StringGrid::StringGrid(QWidget* parent) : QTableWidget(1, 1, parent) {
  // No fixed row or column: the headers are not shown.
  horizontalHeader()->setVisible(false);
  verticalHeader()->setVisible(false);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  horizontalHeader()->setDefaultSectionSize(64);
  // Any edit trigger starts editing, so typing into a cell begins at once.
  setEditTriggers(QAbstractItemView::AllEditTriggers);
  // The note gets the grid's parent, not the grid, so it can sit in a layout beside the grid.
  m_note = new QLabel(parent);
  m_note->setObjectName(QStringLiteral("LabelGridLimit"));
  m_note->setWordWrap(true);
  m_note->setVisible(false);
}

void StringGrid::setRows(int rows) {
  m_requestedRows = rows;
  const int shown = qBound(1, rows, Limit);
  // Stashing must come before setRowCount, because shrinking deletes the items. Going from 5 rows
  // to 1 stashes the texts of rows 2 to 5.
  if (shown < rowCount()) keepCells(shown, columnCount());
  setRowCount(shown);
  // Restore runs after every resize. A text put back leaves m_kept, so it returns once.
  restoreCells();
  updateNote();
}

void StringGrid::setColumns(int columns) {
  m_requestedColumns = columns;
  const int shown = qBound(1, columns, Limit);
  if (shown < columnCount()) keepCells(rowCount(), shown);
  setColumnCount(shown);
  restoreCells();
  updateNote();
}

void StringGrid::keepCells(int fromRow, int fromColumn) {
  for (int r = 0; r < rowCount(); ++r)
    for (int c = 0; c < columnCount(); ++c) {
      // Only cells outside the kept rectangle are stashed, and empty ones are skipped. insert
      // overwrites an earlier stash at the same position.
      if (r < fromRow && c < fromColumn) continue;
      const QString text = cell(c, r);
      if (!text.isEmpty()) m_kept.insert({r, c}, text);
    }
}

void StringGrid::restoreCells() {
  for (auto it = m_kept.begin(); it != m_kept.end();) {
    // Keys are (row, column), the reverse of setCell's argument order.
    const auto [r, c] = it.key();
    if (r < rowCount() && c < columnCount()) {
      setCell(c, r, it.value());
      // erase returns the next iterator, so the loop goes on without skipping an entry.
      it = m_kept.erase(it);
    } else {
      ++it;
    }
  }
}

void StringGrid::updateNote() {
  QStringList over;
  // Checks the requested counts, not the shown ones. Asking for 1500 rows shows 1000 and the note
  // "The grid shows the first 1000 rows; ...".
  if (m_requestedRows > Limit) over << QStringLiteral("rows");
  if (m_requestedColumns > Limit) over << QStringLiteral("columns");
  m_note->setVisible(!over.isEmpty());
  if (!over.isEmpty())
    m_note->setText(QStringLiteral("The grid shows the first %1 %2; cells beyond are written empty.")
                        .arg(Limit)
                        .arg(over.join(QStringLiteral(" and "))));
}

QString StringGrid::cell(int column, int row) const {
  const QTableWidgetItem* it = item(row, column);
  return it ? it->text() : QString();
}

void StringGrid::setCell(int column, int row, const QString& text) {
  if (QTableWidgetItem* it = item(row, column)) {
    it->setText(text);
  } else {
    setItem(row, column, new QTableWidgetItem(text));
  }
}

QList<QStringList> StringGrid::texts() const {
  QList<QStringList> rows;
  // Rows "a", "", "b", "" give ["a"], [], ["b"]: inner empty rows stay, trailing ones are dropped.
  QList<QStringList> pending;  // empty rows, kept only if a later row holds text
  for (int r = 0; r < rowCount(); ++r) {
    int last = -1;
    for (int c = 0; c < columnCount(); ++c)
      if (!cell(c, r).isEmpty()) last = c;
    QStringList row;
    // Each row stops at its last non-empty cell; empty cells before it stay as "".
    for (int c = 0; c <= last; ++c) row << cell(c, r);
    pending << row;
    if (last >= 0) {
      rows << pending;
      pending.clear();
    }
  }
  return rows;
}

QStringList StringGrid::firstColumn() const {
  QStringList column;
  // An empty row gives "", so a blank row between items stays an empty item.
  for (const QStringList& row : texts()) column << row.value(0);
  return column;
}

}  // namespace orvane
