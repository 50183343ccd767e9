/*
 * Turns the rule, image, link, e-mail and font dialogs' values into the texts to insert, as
 * classic upper-case markup or HTML5. In HTML5, presentational attributes become CSS declarations
 * gathered in a list and written with styleAttribute. Links and fonts return a TagPair for html2;
 * the rule and the image return a single text.
 */
#include "editor/dialogs/ElementBuilders.h"

namespace orvane {

using namespace ::platform;

namespace {
// Only "0" means unset; any other text, the empty one included, counts as set.
bool isSet(const QString& value) { return value != QLatin1String("0"); }

QString html5Hr(const HrValues& v) {
  QStringList css;
  // Alignment becomes auto margins: Center sets both to auto, Left pins the left margin to 0, and
  // Right pins the right one.
  if (v.align == QLatin1String("Center"))
    css << QStringLiteral("margin-left:auto") << QStringLiteral("margin-right:auto");
  else if (v.align == QLatin1String("Left"))
    css << QStringLiteral("margin-left:0") << QStringLiteral("margin-right:auto");
  else if (v.align == QLatin1String("Right"))
    css << QStringLiteral("margin-left:auto") << QStringLiteral("margin-right:0");
  if (isSet(v.size)) css << QStringLiteral("height:") + cssLength(v.size);
  if (isSet(v.width)) css << QStringLiteral("width:") + cssLength(v.width);
  // No shading becomes no border with a grey fill.
  if (v.noShade) css << QStringLiteral("border:none") << QStringLiteral("background-color:gray");
  return QStringLiteral("<hr") + styleAttribute(css) + QLatin1Char('>');
}

// The classic font sizes 1 to 7 and the steps +n and -n, as CSS sizes.
QString cssFontSize(const QString& size) {
  static const char* const kNamed[] = {"x-small", "small", "medium", "large", "x-large", "xx-large", "xxx-large"};
  bool whole = false;
  // toInt accepts a leading sign, so "+2" counts as whole and gives "larger", and "-1" gives
  // "smaller". "3" gives kNamed[2], "medium", while "8" or "big" come back unchanged.
  const int n = size.toInt(&whole);
  if (whole && size.startsWith(QLatin1Char('+'))) return QStringLiteral("larger");
  if (whole && size.startsWith(QLatin1Char('-'))) return QStringLiteral("smaller");
  if (whole && n >= 1 && n <= 7) return QLatin1String(kNamed[n - 1]);
  return size;
}
}  // namespace

QString buildHr(const HrValues& v, Dialect dialect) {
  if (dialect == Dialect::Html5) return html5Hr(v);
  QString tag = QStringLiteral("<HR");
  if (v.align == QLatin1String("Center"))
    tag += QStringLiteral(" align=center");
  else if (v.align == QLatin1String("Left"))
    tag += QStringLiteral(" align=left");
  else if (v.align == QLatin1String("Right"))
    tag += QStringLiteral(" align=right");
  if (v.size != QLatin1String("0")) tag += QStringLiteral(" size=") + v.size;
  if (v.width != QLatin1String("0")) tag += QStringLiteral(" width=") + v.width;
  if (v.noShade) tag += QStringLiteral(" noshade");
  return tag + QLatin1Char('>');
}

QString buildImage(const ImageValues& v, Dialect dialect) {
  if (dialect == Dialect::Html5) {
    // A background gives no tag at all, only a style attribute to add inside an opening tag.
    if (v.background) return QStringLiteral(" style=\"background-image:url('") + v.source + QStringLiteral("')\"");
    QString tag = QStringLiteral("<img src=\"") + v.source + QStringLiteral("\" alt=\"") + v.alt + QLatin1Char('"');
    // In HTML5 an empty width or height is left out.
    if (!v.width.isEmpty()) tag += QStringLiteral(" width=\"") + v.width + QLatin1Char('"');
    if (!v.height.isEmpty()) tag += QStringLiteral(" height=\"") + v.height + QLatin1Char('"');
    return tag + QLatin1Char('>');
  }
  if (v.background) return QStringLiteral(" background=\"") + v.source + QLatin1Char('"');
  // The classic tag always writes width and height, even when empty, followed by border=0.
  return QStringLiteral("<IMG src=\"") + v.source + QStringLiteral("\" width=") + v.width + QStringLiteral(" height=") +
         v.height + QStringLiteral(" border=0>");
}

TagPair buildLink(const QString& url, const QString& target, Dialect dialect) {
  const bool html5 = dialect == Dialect::Html5;
  QString open = (html5 ? QStringLiteral("<a href=\"") : QStringLiteral("<A href=\"")) + url + QLatin1Char('"');
  if (!target.isEmpty()) open += QStringLiteral(" target=\"") + target + QLatin1Char('"');
  return {open + QLatin1Char('>'), html5 ? QStringLiteral("</a>") : QStringLiteral("</A>")};
}

TagPair buildEMailLink(const QString& address, Dialect dialect) {
  if (dialect == Dialect::Html5)
    return {QStringLiteral("<a href=\"mailto:") + address + QStringLiteral("\">"), QStringLiteral("</a>")};
  return {QStringLiteral("<A href=\"mailto:") + address + QStringLiteral("\">"), QStringLiteral("</A>")};
}

TagPair buildFont(const FontValues& v, Dialect dialect) {
  if (dialect == Dialect::Html5) {
    QStringList css;
    if (!v.faces.isEmpty()) css << QStringLiteral("font-family:") + v.faces;
    if (isSet(v.size)) css << QStringLiteral("font-size:") + cssFontSize(v.size);
    if (v.colorWanted) css << QStringLiteral("color:") + v.color;
    return {QStringLiteral("<span") + styleAttribute(css) + QLatin1Char('>'), QStringLiteral("</span>")};
  }
  QString open = QStringLiteral("<FONT");
  if (!v.faces.isEmpty()) open += QStringLiteral(" face=\"") + v.faces + QLatin1Char('"');
  // The classic size is written as typed; for example, "+1" gives size=+1.
  if (v.size != QLatin1String("0")) open += QStringLiteral(" size=") + v.size;
  if (v.colorWanted) open += QStringLiteral(" color=\"") + v.color + QLatin1Char('"');
  return {open + QLatin1Char('>'), QStringLiteral("</FONT>")};
}

}  // namespace orvane
