#pragma once
// The editable grid of texts of the table and list dialogs. Its row and column counts
// follow a number box. A count below 1 gives 1; the grid shows at most `Limit` rows and
// columns, because a count typed by hand (a million rows) would otherwise allocate a cell
// for every one of them; the note label says so while a count is over the limit. Texts of
// cells that a smaller count removes are kept, so typing "12" over "5" (passing through
// "1") does not lose the cells of rows 2 to 5.
#include <QHash>
#include <QList>
#include <QPair>
#include <QStringList>
#include <QTableWidget>

class QLabel;

namespace orvane {

class StringGrid : public QTableWidget {
  Q_OBJECT
public:
  static constexpr int Limit = 1000;

  explicit StringGrid(QWidget* parent = nullptr);

  // The counts the box asked for; the grid's own counts are these bounded to 1..Limit.
  void setRows(int rows);
  void setColumns(int columns);

  QString cell(int column, int row) const;
  void setCell(int column, int row, const QString& text);
  // Rows of cell texts up to the last row holding any text, each up to its last text.
  QList<QStringList> texts() const;
  // The texts of the first column, up to the last row holding one.
  QStringList firstColumn() const;

  // Shown beside the grid while a requested count is over the limit.
  QLabel* limitNote() const { return m_note; }

private:
  void keepCells(int fromRow, int fromColumn);
  void restoreCells();
  void updateNote();

  QHash<QPair<int, int>, QString> m_kept;  // (row, column) -> text of a removed cell
  int m_requestedRows = 1;
  int m_requestedColumns = 1;
  QLabel* m_note = nullptr;
};

}  // namespace orvane
