#include "editor/dialogs/TableBuilder.h"

namespace orvane {

namespace {
const QString kCrlf = QStringLiteral("\r\n");

// " name=value" unless the value is the text that means "not set".
QString attribute(const char* name, const QString& value, const QString& unset) {
  if (value == unset) return QString();
  return QLatin1Char(' ') + QLatin1String(name) + QLatin1Char('=') + value;
}

QString cellText(const TableValues& v, int column, int row) {
  if (row >= v.cells.size()) return QString();
  return v.cells[row].value(column);
}
}  // namespace

QString tableTag(const TableValues& v) {
  const QString zero = QStringLiteral("0");
  QString tag = QStringLiteral("<TABLE");
  tag += attribute("cellpadding", v.cellPadding, zero);
  tag += attribute("cellspacing", v.cellSpacing, zero);
  if (v.width != zero) tag += QStringLiteral(" width=") + v.width + (v.widthPercent ? QStringLiteral("%") : QString());
  tag += attribute("border", v.borderWidth, zero);
  tag += attribute("align", v.align, QString());
  tag += attribute("valign", v.valign, QString());
  if (v.bkgColorWanted) tag += QStringLiteral(" bgcolor=\"") + v.bkgColor + QLatin1Char('"');
  return tag + QLatin1Char('>') + kCrlf;
}

Pieces buildTable(const TableValues& v) {
  Pieces out;
  out.texts << tableTag(v);
  if (!v.caption.isEmpty())
    out.texts << QStringLiteral("     <CAPTION>") + v.caption + QStringLiteral("</CAPTION>") + kCrlf;
  int rows = 0;
  if (!toCount(v.rows, rows, out)) return out;
  for (int r = 0; r < rows; ++r) {
    out.texts << QStringLiteral("<TR>\r\n");
    int columns = 0;
    if (!toCount(v.columns, columns, out)) return out;
    for (int c = 0; c < columns; ++c) {
      out.texts << QStringLiteral("\t<TD>") << cellText(v, c, r) << QStringLiteral("</TD>\r\n");
    }
    out.texts << QStringLiteral("</TR>\r\n");
  }
  out.texts << QStringLiteral("</TABLE>\r\n");
  return out;
}

}  // namespace orvane
