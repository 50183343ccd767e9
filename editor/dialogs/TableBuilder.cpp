/*
 * Turns the table dialog's values into Pieces: the table tag, an optional caption, then for each
 * row a row tag and, for each column, a cell tag, the cell text and a cell end, then the table
 * end. The classic form puts attributes on TABLE and writes bare cells; HTML5 moves the same
 * settings into style attributes. For the numeric settings the text "0" means not set. The counts
 * go through toCount, so a bad count leaves what was already added plus the error.
 */
#include "editor/dialogs/TableBuilder.h"

namespace orvane {

namespace {
const QString kCrlf = QStringLiteral("\r\n");

// " name=value" unless the value is the text that means "not set".
QString attribute(const char* name, const QString& value, const QString& unset) {
  // cellpadding "0" gives nothing, "4" gives " cellpadding=4". For align and valign the unset text
  // is "".
  if (value == unset) return QString();
  return QLatin1Char(' ') + QLatin1String(name) + QLatin1Char('=') + value;
}

QString cellText(const TableValues& v, int column, int row) {
  // Rows past the grid, and columns past a row's last text, give empty cells.
  if (row >= v.cells.size()) return QString();
  return v.cells[row].value(column);
}
bool isSet(const QString& value) { return value != QLatin1String("0"); }

QString html5TableTag(const TableValues& v) {
  QStringList css;
  if (isSet(v.width))
    css << QStringLiteral("width:") + (v.widthPercent ? v.width + QLatin1Char('%') : cssLength(v.width));
  if (isSet(v.cellSpacing)) css << QStringLiteral("border-spacing:") + cssLength(v.cellSpacing);
  if (isSet(v.borderWidth)) css << QStringLiteral("border:") + cssLength(v.borderWidth) + QStringLiteral(" outset");
  // center becomes auto margins on both sides; any other non-empty align becomes a float.
  if (v.align == QLatin1String("center"))
    css << QStringLiteral("margin-left:auto") << QStringLiteral("margin-right:auto");
  else if (!v.align.isEmpty())
    css << QStringLiteral("float:") + v.align;
  if (v.bkgColorWanted) css << QStringLiteral("background-color:") + v.bkgColor;
  return QStringLiteral("<table") + styleAttribute(css) + QLatin1Char('>') + kCrlf;
}

QString cellTag(const TableValues& v, Dialect dialect) {
  // Every dialect but Html32 gets a styled cell here, while tableTag styles only Html5.
  if (dialect == Dialect::Html32) return QStringLiteral("\t<TD>");
  QStringList css;
  if (isSet(v.cellPadding)) css << QStringLiteral("padding:") + cssLength(v.cellPadding);
  // Whenever the table has a border, each cell gets a fixed 1px inset border, whatever the table's
  // border width.
  if (isSet(v.borderWidth)) css << QStringLiteral("border:1px inset");
  if (!v.valign.isEmpty()) css << QStringLiteral("vertical-align:") + v.valign;
  return QStringLiteral("\t<td") + styleAttribute(css) + QLatin1Char('>');
}

struct TableWords {
  const char* caption;
  const char* captionEnd;
  const char* row;
  const char* rowEnd;
  const char* cellEnd;
  const char* tableEnd;
};
const TableWords& wordsOf(Dialect dialect) {
  static const TableWords classic{"     <CAPTION>", "</CAPTION>\r\n", "<TR>\r\n",
                                  "</TR>\r\n",      "</TD>\r\n",      "</TABLE>\r\n"};
  static const TableWords html5{"     <caption>", "</caption>\r\n", "<tr>\r\n",
                                "</tr>\r\n",      "</td>\r\n",      "</table>\r\n"};
  // Every dialect other than Html5 uses the upper-case words.
  return dialect == Dialect::Html5 ? html5 : classic;
}
}  // namespace

QString tableTag(const TableValues& v, Dialect dialect) {
  if (dialect == Dialect::Html5) return html5TableTag(v);
  const QString zero = QStringLiteral("0");
  QString tag = QStringLiteral("<TABLE");
  tag += attribute("cellpadding", v.cellPadding, zero);
  tag += attribute("cellspacing", v.cellSpacing, zero);
  // The width is unquoted with an optional percent sign: "50" with widthPercent gives "
  // width=50%".
  if (v.width != zero) tag += QStringLiteral(" width=") + v.width + (v.widthPercent ? QStringLiteral("%") : QString());
  tag += attribute("border", v.borderWidth, zero);
  tag += attribute("align", v.align, QString());
  tag += attribute("valign", v.valign, QString());
  // bgcolor is the only attribute written in quotes.
  if (v.bkgColorWanted) tag += QStringLiteral(" bgcolor=\"") + v.bkgColor + QLatin1Char('"');
  return tag + QLatin1Char('>') + kCrlf;
}

Pieces buildTable(const TableValues& v, Dialect dialect) {
  const TableWords& words = wordsOf(dialect);
  // The cell tag is built once and reused for every cell.
  const QString cell = cellTag(v, dialect);
  Pieces out;
  out.texts << tableTag(v, dialect);
  if (!v.caption.isEmpty()) out.texts << QLatin1String(words.caption) + v.caption + QLatin1String(words.captionEnd);
  int rows = 0;
  // Rows are converted after the table tag and caption, so a bad row count returns those pieces
  // with the error.
  if (!toCount(v.rows, rows, out)) return out;
  for (int r = 0; r < rows; ++r) {
    out.texts << QLatin1String(words.row);
    int columns = 0;
    // Columns are converted inside the row loop, so with 0 rows a bad column count is never seen.
    // Rows "2" with columns "x" give the table tag, "<TR>\r\n" and the error.
    if (!toCount(v.columns, columns, out)) return out;
    // Each cell is three pieces: tag, text, end.
    for (int c = 0; c < columns; ++c) out.texts << cell << cellText(v, c, r) << QLatin1String(words.cellEnd);
    out.texts << QLatin1String(words.rowEnd);
  }
  out.texts << QLatin1String(words.tableEnd);
  return out;
}

}  // namespace orvane
