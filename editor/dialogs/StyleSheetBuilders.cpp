/*
 * Builds the style-sheet page's markup: single tags and tag pairs for the link, style and class
 * elements, and rules split into pieces. The rule builders skip every empty value, so a rule with
 * nothing filled in is just its selector line and closing brace. Html5 gets lower-case names and
 * quoted attributes; every other dialect gets the classic spelling. Values are copied in as they
 * stand.
 */
#include "editor/dialogs/StyleSheetBuilders.h"

#include <utility>

namespace orvane {

using namespace ::platform;

namespace {
// Follows each declaration. Selector "H1" with color "red" gives "H1 {color: red;\r\n\t}\r\n": the
// first declaration stays on the brace's line, and the closing brace comes after a tab.
const QString kLineIndent = QStringLiteral("\r\n\t");
}  // namespace

QString buildStyleSheetLink(const QString& path, Dialect dialect) {
  if (dialect == Dialect::Html5)
    return QStringLiteral("<link rel=\"stylesheet\" href=\"") + path + QStringLiteral("\">");
  // The classic link adds TYPE and leaves REL unquoted.
  return QStringLiteral("<LINK REL=stylesheet TYPE=\"text/css\" HREF=\"") + path + QStringLiteral("\">");
}

TagPair styleElement(Dialect dialect) {
  if (dialect == Dialect::Html5) return {QStringLiteral("<style>"), QStringLiteral("</style>")};
  return {QStringLiteral("<STYLE type=\"text/css\">"), QStringLiteral("</STYLE>")};
}

TagPair buildClassElement(const QString& tag, const QString& className, Dialect dialect) {
  // Only HTML5 lower-cases the tag; the classic form keeps `tag` as passed.
  const QString name = dialect == Dialect::Html5 ? tag.toLower() : tag;
  return {QLatin1Char('<') + name + QStringLiteral(" class=\"") + className + QStringLiteral("\">"),
          QStringLiteral("</") + name + QLatin1Char('>')};
}

QStringList typeRulePieces(const TypeRuleValues& v) {
  // This array's order is the order of the declarations in the rule; it holds pointers into `v`
  // for this call only.
  const std::pair<const char*, const QString*> properties[] = {
      {"font-family: ", &v.fontFamily},         {"font-style: ", &v.fontStyle},
      {"font-weight: ", &v.fontWeight},         {"font-size: ", &v.fontSize},
      {"line-height: ", &v.lineHeight},         {"color: ", &v.color},
      {"background: ", &v.background},          {"word-spacing: ", &v.wordSpacing},
      {"letter-spacing: ", &v.letterSpacing},   {"text-indent: ", &v.textIndent},
      {"white-space: ", &v.whiteSpace},         {"text-align: ", &v.textAlign},
      {"text-decoration: ", &v.textDecoration}, {"text-transform: ", &v.textTransform},
      {"font-variant: ", &v.fontVariant},
  };
  QStringList pieces{v.selector + QStringLiteral(" {")};
  for (const auto& [name, value] : properties)
    if (!value->isEmpty()) pieces << QLatin1String(name) + *value + QLatin1Char(';') + kLineIndent;
  pieces << QStringLiteral("}\r\n");
  return pieces;
}

QStringList linkRulePieces(Dialect dialect) {
  const QString element = dialect == Dialect::Html5 ? QStringLiteral("a") : QStringLiteral("A");
  // Both dialects write the same rule texts; only the element name in the first piece differs.
  return {
      element + QStringLiteral(" {color:Blue; font-family: Verdana, Arial, sans-serif; font-size: 10pt}\r\n"),
      QStringLiteral("     :link{text-decoration: underline}\r\n"),
      QStringLiteral("     :visited{text-decoration: underline}\r\n"),
      QStringLiteral("     :active{color: Red; text-decoration: none}\r\n"),
      QStringLiteral("     :hover{text-decoration: none; background: Yellow}\r\n"),
  };
}

QStringList imageRulePieces(const ImageRuleValues& v, Dialect dialect) {
  QStringList pieces{dialect == Dialect::Html5 ? QStringLiteral("img {") : QStringLiteral("IMG {")};
  // The offsets are written only with a position, all in one piece on one line. Absolute with top
  // "10px" and left "5px" gives "position:absolute;top:10px;left:5px;\r\n\t".
  if (v.position != ImagePosition::None) {
    QString position = QStringLiteral("position:");
    position += v.position == ImagePosition::Relative ? QStringLiteral("relative;") : QStringLiteral("absolute;");
    const std::pair<const char*, const QString*> offsets[] = {
        {"top:", &v.top}, {"right:", &v.right}, {"bottom:", &v.bottom}, {"left:", &v.left}};
    for (const auto& [name, value] : offsets)
      if (!value->isEmpty()) position += QLatin1String(name) + *value + QLatin1Char(';');
    pieces << position + kLineIndent;
  }
  // Any one of the three border values is enough to write the border piece.
  if (!v.borderThickness.isEmpty() || !v.borderStyle.isEmpty() || !v.borderColor.isEmpty()) {
    // Every value is followed by a blank, the last one too: "border:thin solid ;".
    QString border = QStringLiteral("border:");
    for (const QString* value : {&v.borderThickness, &v.borderStyle, &v.borderColor})
      if (!value->isEmpty()) border += *value + QLatin1Char(' ');
    pieces << border + QLatin1Char(';') + kLineIndent;
  }
  // Unlike typeRulePieces, these names have no blank after the colon; each declaration is its own
  // piece.
  const std::pair<const char*, const QString*> rest[] = {{"padding:", &v.padding},
                                                         {"margin:", &v.margin},
                                                         {"vertical-align:", &v.verticalAlign},
                                                         {"float:", &v.floatWrap}};
  for (const auto& [name, value] : rest)
    if (!value->isEmpty()) pieces << QLatin1String(name) + *value + QLatin1Char(';') + kLineIndent;
  pieces << QStringLiteral("}\r\n");
  return pieces;
}

}  // namespace orvane
