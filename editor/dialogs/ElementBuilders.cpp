#include "editor/dialogs/ElementBuilders.h"

namespace orvane {

using namespace ::platform;

QString buildHr(const HrValues& v) {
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

QString buildImage(const ImageValues& v) {
  if (v.background) return QStringLiteral(" background=\"") + v.source + QLatin1Char('"');
  return QStringLiteral("<IMG src=\"") + v.source + QStringLiteral("\" width=") + v.width + QStringLiteral(" height=") +
         v.height + QStringLiteral(" border=0>");
}

TagPair buildLink(const QString& url, const QString& target) {
  QString open = QStringLiteral("<A href=\"") + url + QLatin1Char('"');
  if (!target.isEmpty()) open += QStringLiteral(" target=\"") + target + QLatin1Char('"');
  return {open + QLatin1Char('>'), QStringLiteral("</A>")};
}

TagPair buildEMailLink(const QString& address) {
  return {QStringLiteral("<A href=\"mailto:") + address + QStringLiteral("\">"), QStringLiteral("</A>")};
}

TagPair buildFont(const FontValues& v) {
  QString open = QStringLiteral("<FONT");
  if (!v.faces.isEmpty()) open += QStringLiteral(" face=\"") + v.faces + QLatin1Char('"');
  if (v.size != QLatin1String("0")) open += QStringLiteral(" size=") + v.size;
  if (v.colorWanted) open += QStringLiteral(" color=\"") + v.color + QLatin1Char('"');
  return {open + QLatin1Char('>'), QStringLiteral("</FONT>")};
}

}  // namespace orvane
