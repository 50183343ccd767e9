#include "editor/dialogs/AdvancedBuilders.h"

#include "editor/core/Crescendo.h"

namespace orvane {

using namespace ::platform;

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// " name=value" unless the value is exactly "0".
QString unlessZero(const char* name, const QString& value) {
  if (value == QLatin1String("0")) return QString();
  return QLatin1Char(' ') + QLatin1String(name) + QLatin1Char('=') + value;
}

QString sizeAttribute(const char* name, const QString& value, bool percent) {
  const QString attribute = unlessZero(name, value);
  return attribute.isEmpty() || !percent ? attribute : attribute + QLatin1Char('%');
}
}  // namespace

QString buildBackgroundSound(const QString& path, int form) {
  switch (SoundForm(form)) {
    case SoundForm::InternetExplorer:
      return QStringLiteral("<BGSOUND src=\"") + path + QStringLiteral("\">");
    case SoundForm::Crescendo:
      return QStringLiteral("<EMBED type=\"music/crescendo\" song=\"") + path + QStringLiteral("\" pluginspage=\"") +
             CrescendoPluginsPage + QStringLiteral("\" width=200 height=55>");
    case SoundForm::Netscape:
    default:
      return QStringLiteral("<EMBED src=\"") + path + QStringLiteral("\" autostart=true>");
  }
}

QString buildMarqueeOpen(const MarqueeValues& v) {
  static const char* const behaviors[] = {"scroll", "slide", "alternate"};
  QString tag = QStringLiteral("<MARQUEE");
  if (v.align == QLatin1String("Top"))
    tag += QStringLiteral(" align=top");
  else if (v.align == QLatin1String("Middle"))
    tag += QStringLiteral(" align=middle");
  else if (v.align == QLatin1String("Bottom"))
    tag += QStringLiteral(" align=bottom");
  tag += sizeAttribute("height", v.height, v.heightPercent);
  tag += sizeAttribute("width", v.width, v.widthPercent);
  tag += QStringLiteral(" behavior=") + QLatin1String(behaviors[qBound(0, v.behavior, 2)]);
  tag += unlessZero("scrollamount", v.scrollAmount);
  tag += unlessZero("scrolldelay", v.scrollDelay);
  tag += v.direction == 1 ? QStringLiteral(" direction=right") : QStringLiteral(" direction=left");
  if (v.bgColorWanted) tag += QStringLiteral(" bgcolor=") + v.bgColor;
  tag += unlessZero("hspace", v.hSpace);
  tag += unlessZero("vspace", v.vSpace);
  tag += v.infinite ? QStringLiteral(" loop=infinite") : unlessZero("loop", v.loop);
  return tag + QLatin1Char('>');
}

TagPair buildFormTags(const QString& name, const QString& method, const QString& action) {
  QString open = QStringLiteral("<FORM");
  if (!name.isEmpty()) open += QStringLiteral(" name=\"") + name + QLatin1Char('"');
  if (!method.isEmpty()) open += QStringLiteral(" method=\"") + method + QLatin1Char('"');
  if (!action.isEmpty()) open += QStringLiteral(" action=\"") + action + QLatin1Char('"');
  return {open + QLatin1Char('>'), QStringLiteral("</FORM>")};
}

CaretBlock scriptBlock() {
  return {{QStringLiteral("<SCRIPT LANGUAGE=\"JavaScript\">") + kCrLf, QStringLiteral("<!--") + kCrLf},
          {kCrLf, QStringLiteral("// -->") + kCrLf, QStringLiteral("</SCRIPT>")}};
}

CaretBlock selectionMenuBlock() {
  return {{QStringLiteral("<SELECT NAME=\"x\" SIZE=\"1\">") + kCrLf, QStringLiteral("\t<OPTION SELECTED VALUE=\"x\">")},
          {kCrLf, QStringLiteral("\t<OPTION VALUE=\"x\">") + kCrLf, QStringLiteral("</SELECT>")}};
}

}  // namespace orvane
