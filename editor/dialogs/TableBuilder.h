#pragma once
// The table wizard's builder: the dialog's values in, the pieces html1 inserts out. Only
// the row and column counts are converted; every other value is text, compared with "0"
// or the empty text and otherwise written as it stands.
#include <QList>
#include <QString>
#include <QStringList>

#include "editor/core/Dialect.h"
#include "editor/dialogs/Pieces.h"

namespace orvane {

struct TableValues {
  QString caption;
  QString rows = QStringLiteral("1");
  QString columns = QStringLiteral("1");
  QString width = QStringLiteral("0");
  bool widthPercent = false;
  QString borderWidth = QStringLiteral("0");
  QString cellPadding = QStringLiteral("0");
  QString cellSpacing = QStringLiteral("0");
  QString align;
  QString valign;
  bool bkgColorWanted = false;
  QString bkgColor;  // the colour box's colour as HTML text
  // cells[row][column]; a cell beyond the lists is empty.
  QList<QStringList> cells;
};

// The opening "<TABLE ...>" line. In HTML5 the table's looks are CSS on the table and on
// its cells (padding, cell borders and vertical alignment belong to the cells there).
QString tableTag(const TableValues& v, Dialect dialect = Dialect::Html32);
// The table tag, the caption line, one piece per row tag and per cell part, "</TABLE>".
// A rows text that is not a whole number stops it after the caption, a columns text after
// the first "<TR>".
Pieces buildTable(const TableValues& v, Dialect dialect = Dialect::Html32);

}  // namespace orvane
