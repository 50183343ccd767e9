/*
 * Turns the list dialogs' values into Pieces: the opening tag, a line and break for each item,
 * then the closing tag. Tags are upper case with bare attributes in the classic dialects, lower
 * case with quoted or CSS attributes in HTML5. The count is converted only after the opening piece
 * is added, so a bad count returns that piece and the error. The definition list is a CaretBlock
 * instead of Pieces.
 */
#include "editor/dialogs/ListBuilder.h"

#include <array>

namespace orvane {

namespace {
// An item line without its line break: HTML5 closes every item, the classic lists do not.
QString itemText(const QString& item, Dialect dialect) {
  // Only Html5 gets closed lower-case items; every other dialect takes the classic form.
  if (dialect == Dialect::Html5) return QStringLiteral("\t<li>") + item + QStringLiteral("</li>");
  return QStringLiteral("\t<LI>") + item;
}
}  // namespace

Pieces buildOrderedList(int type, const QString& count, const QStringList& items, Dialect dialect) {
  // Index 0 stands for "1", the default numbering, so it adds no attribute.
  static const std::array<const char*, 5> kTypes = {">", " type=A>", " type=a>", " type=I>", " type=i>"};
  static const std::array<const char*, 5> kHtml5Types = {">", " type=\"A\">", " type=\"a\">", " type=\"I\">",
                                                         " type=\"i\">"};
  const bool html5 = dialect == Dialect::Html5;
  // A type out of range is clamped: 7 gives index 4 (" type=i>"), and -1 gives the bare tag.
  const int index = qBound(0, type, 4);
  Pieces out;
  out.texts << (html5 ? QStringLiteral("<ol") + QLatin1String(kHtml5Types[index])
                      : QStringLiteral("<OL") + QLatin1String(kTypes[index]))
            << QStringLiteral("\r\n");
  int n = 0;
  // On failure `out` holds only the opening tag, its "\r\n" and the error.
  if (!toCount(count, n, out)) return out;
  // items.value gives "" past the grid's rows: a count of 5 with 2 items writes three empty items.
  // Each item and its break are two pieces here, but one joined piece in the unordered list.
  for (int i = 0; i < n; ++i) out.texts << itemText(items.value(i), dialect) << QStringLiteral("\r\n");
  out.texts << (html5 ? QStringLiteral("</ol>\r\n") : QStringLiteral("</OL>\r\n"));
  return out;
}

Pieces buildUnorderedList(BulletType type, const QString& count, const QStringList& items, Dialect dialect) {
  const bool html5 = dialect == Dialect::Html5;
  Pieces out;
  switch (type) {
    case BulletType::Disc:
      out.texts << (html5 ? QStringLiteral("<ul>\r\n") : QStringLiteral("<UL>\r\n"));
      break;
    case BulletType::Circle:
      // In HTML5, circle and square are written as list-style-type in a style attribute.
      out.texts << (html5 ? QStringLiteral("<ul style=\"list-style-type:circle\">\r\n")
                          : QStringLiteral("<UL type=circle>\r\n"));
      break;
    case BulletType::Square:
      out.texts << (html5 ? QStringLiteral("<ul style=\"list-style-type:square\">\r\n")
                          : QStringLiteral("<UL type=square>\r\n"));
      break;
  }
  int n = 0;
  if (!toCount(count, n, out)) return out;
  for (int i = 0; i < n; ++i) out.texts << itemText(items.value(i), dialect) + QStringLiteral("\r\n");
  out.texts << (html5 ? QStringLiteral("</ul>\r\n") : QStringLiteral("</UL>\r\n"));
  return out;
}

CaretBlock definitionListBlock(Dialect dialect) {
  // The caret is left after the term tag. `before` writes the list's opening tag and "\t<dt>", and
  // `after` writes the break, the definition line and the closing tag below it.
  if (dialect == Dialect::Html5)
    return {{QStringLiteral("<dl>\r\n"), QStringLiteral("\t<dt>")},
            {QStringLiteral("\r\n"), QStringLiteral("\t<dd>\r\n"), QStringLiteral("</dl>")}};
  return {{QStringLiteral("<DL>\r\n"), QStringLiteral("\t<DT>")},
          {QStringLiteral("\r\n"), QStringLiteral("\t<DD>\r\n"), QStringLiteral("</DL>")}};
}

}  // namespace orvane
