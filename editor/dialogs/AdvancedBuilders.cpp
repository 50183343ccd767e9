/*
 * Turns the Advanced page's dialog values into the HTML text to insert, either in the classic
 * upper-case dialect or in HTML5. Each builder checks the dialect first. In HTML5 it swaps
 * elements the dialect lacks for other markup: AUDIO for a background sound, and a styled DIV with
 * a SPAN for a marquee. Number texts are only compared with "0", which means the attribute is left
 * out. The caret blocks hand back texts to write before and after the spot where the caret should
 * end up, and the caller writes them in that order.
 */
#include "editor/dialogs/AdvancedBuilders.h"

#include "editor/core/Crescendo.h"

namespace orvane {

using namespace ::platform;

namespace {
// Every line break written into the generated blocks is CR LF.
const QString kCrLf = QStringLiteral("\r\n");

// " name=value" unless the value is exactly "0".
QString unlessZero(const char* name, const QString& value) {
  if (value == QLatin1String("0")) return QString();
  return QLatin1Char(' ') + QLatin1String(name) + QLatin1Char('=') + value;
}

// Appends '%' only when an attribute came out at all. For example, "50" with percent gives "
// width=50%", while "0" gives nothing even with percent.
QString sizeAttribute(const char* name, const QString& value, bool percent) {
  const QString attribute = unlessZero(name, value);
  return attribute.isEmpty() || !percent ? attribute : attribute + QLatin1Char('%');
}
QString html5Marquee(const MarqueeValues& v) {
  QStringList box{QStringLiteral("overflow:hidden"), QStringLiteral("white-space:nowrap")};
  // A percent size gets '%' added to the text as typed; any other size goes through cssLength.
  const auto size = [](const QString& value, bool percent) {
    return percent ? value + QLatin1Char('%') : cssLength(value);
  };
  if (v.height != QLatin1String("0")) box << QStringLiteral("height:") + size(v.height, v.heightPercent);
  if (v.width != QLatin1String("0")) box << QStringLiteral("width:") + size(v.width, v.widthPercent);
  if (v.align == QLatin1String("Top") || v.align == QLatin1String("Middle") || v.align == QLatin1String("Bottom"))
    box << QStringLiteral("vertical-align:") + v.align.toLower();
  if (v.bgColorWanted) box << QStringLiteral("background-color:") + v.bgColor;
  const bool vSpace = v.vSpace != QLatin1String("0");
  const bool hSpace = v.hSpace != QLatin1String("0");
  // The margin is written as "vertical horizontal", and an unset side writes 0. For example,
  // vSpace "5" with hSpace "0" gives margin:cssLength("5") 0.
  if (vSpace || hSpace)
    box << QStringLiteral("margin:") + (vSpace ? cssLength(v.vSpace) : QStringLiteral("0")) + QLatin1Char(' ') +
               (hSpace ? cssLength(v.hSpace) : QStringLiteral("0"));
  // Slide runs once and stays; the classic loop count 0 means for ever.
  QString count = QStringLiteral("infinite");
  // Worked cases: behavior 1 gives 1 whatever the loop says. Otherwise, with infinite unset and
  // loop "3" the count is 3, and loop "0" keeps infinite.
  if (v.behavior == 1)
    count = QStringLiteral("1");
  else if (!v.infinite && v.loop != QLatin1String("0"))
    count = v.loop;
  QString animation = QStringLiteral("animation:marquee 10s linear ") + count;
  // Direction 1 plays the animation backward; any other direction plays it forward.
  if (v.direction == 1) animation += QStringLiteral(" reverse");
  if (v.behavior == 2) animation += QStringLiteral(" alternate");
  if (v.behavior == 1) animation += QStringLiteral(" forwards");
  // Returns the DIV and SPAN still open; marqueeClose in HTML5 closes both in the right order.
  return QStringLiteral(
             "<!-- HTML5 has no marquee: the text scrolls by the animation \"marquee\"; the page's style needs "
             "@keyframes marquee { from { transform: translateX(100%); } to { transform: translateX(-100%); } } -->") +
         kCrLf + QStringLiteral("<div") + styleAttribute(box) + QStringLiteral("><span") +
         styleAttribute({QStringLiteral("display:inline-block"), animation}) + QLatin1Char('>');
}
}  // namespace

QString buildBackgroundSound(const QString& path, int form, Dialect dialect) {
  if (dialect == Dialect::Html5) {
    // form is clamped to 0..2, so an index below 0 takes the first entry and one above 2 takes the
    // last.
    static const char* const kForms[] = {" autoplay", " autoplay loop", " controls"};
    return QStringLiteral("<audio src=\"") + path + QLatin1Char('"') + QLatin1String(kForms[qBound(0, form, 2)]) +
           QStringLiteral("></audio>");
  }
  // In the classic branch, a value outside the enum falls to the default case and gets the
  // auto-started EMBED form.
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

QString buildMarqueeOpen(const MarqueeValues& v, Dialect dialect) {
  if (dialect == Dialect::Html5) return html5Marquee(v);
  // behavior is clamped to 0..2, so for example 5 writes behavior=alternate.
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
  // Any direction other than 1 writes left.
  tag += v.direction == 1 ? QStringLiteral(" direction=right") : QStringLiteral(" direction=left");
  if (v.bgColorWanted) tag += QStringLiteral(" bgcolor=") + v.bgColor;
  tag += unlessZero("hspace", v.hSpace);
  tag += unlessZero("vspace", v.vSpace);
  // When infinite is set the loop text is ignored; otherwise a loop of "0" leaves the attribute
  // out.
  tag += v.infinite ? QStringLiteral(" loop=infinite") : unlessZero("loop", v.loop);
  return tag + QLatin1Char('>');
}

QString marqueeClose(Dialect dialect) {
  return dialect == Dialect::Html5 ? QStringLiteral("</span></div>") : QStringLiteral("</MARQUEE>");
}

// Name, method and action are each written only when non-empty, so all three empty give a bare
// "<form>" or "<FORM>".
TagPair buildFormTags(const QString& name, const QString& method, const QString& action, Dialect dialect) {
  const bool html5 = dialect == Dialect::Html5;
  QString open = html5 ? QStringLiteral("<form") : QStringLiteral("<FORM");
  if (!name.isEmpty()) open += QStringLiteral(" name=\"") + name + QLatin1Char('"');
  if (!method.isEmpty()) open += QStringLiteral(" method=\"") + method + QLatin1Char('"');
  if (!action.isEmpty()) open += QStringLiteral(" action=\"") + action + QLatin1Char('"');
  return {open + QLatin1Char('>'), html5 ? QStringLiteral("</form>") : QStringLiteral("</FORM>")};
}

TagPair formPieceTexts(FormPiece piece, Dialect dialect) {
  struct Texts {
    const char* classic;
    const char* html5;
  };
  static const Texts kPieces[] = {
      {"<INPUT TYPE=\"text\" NAME=\"x\" SIZE=\"40\">", "<input type=\"text\" name=\"x\" size=\"40\">"},
      {"<INPUT Type=\"password\" NAME=\"x\" SIZE=\"40\">", "<input type=\"password\" name=\"x\" size=\"40\">"},
      {"<TEXTAREA NAME=\"x\" ROWS=\"4\" COLS=\"40\" WRAP>", "<textarea name=\"x\" rows=\"4\" cols=\"40\">"},
      {"<INPUT TYPE=\"radio\" NAME=\"x\" VALUE=\"x\">", "<input type=\"radio\" name=\"x\" value=\"x\">"},
      {"<INPUT TYPE=\"checkbox\" NAME=\"x\" VALUE=\"x\">", "<input type=\"checkbox\" name=\"x\" value=\"x\">"},
      {"<INPUT TYPE=\"hidden\" NAME=\"x\" VALUE=\"x\">", "<input type=\"hidden\" name=\"x\" value=\"x\">"},
      {"<OPTION VALUE=\"x\">", "<option value=\"x\">"},
      {"<INPUT TYPE=\"Submit\" NAME=\"Submit\" VALUE=\"Submit\">",
       "<input type=\"submit\" name=\"Submit\" value=\"Submit\">"},
      {"<INPUT TYPE=\"reset\" NAME=\"Reset\" VALUE=\"Reset\">",
       "<input type=\"reset\" name=\"Reset\" value=\"Reset\">"},
      {"<INPUT TYPE=\"button\" NAME=\"submit\" VALUE=\"Go!\" ONCLICK=\"x()\">",
       "<input type=\"button\" name=\"submit\" value=\"Go!\" onclick=\"x()\">"},
  };
  const bool html5 = dialect == Dialect::Html5;
  // The table is indexed by the enum's value, so its rows must follow FormPiece's order from Text
  // to Button.
  const Texts& texts = kPieces[int(piece)];
  QString close;
  // Only the text area gets a closing text; every other piece returns an empty close.
  if (piece == FormPiece::TextArea) close = html5 ? QStringLiteral("</textarea>") : QStringLiteral("</TEXTAREA>");
  return {QString::fromUtf8(html5 ? texts.html5 : texts.classic), close};
}

CaretBlock scriptBlock(Dialect dialect) {
  // A page of today needs no comment to hide the script from browsers that know none.
  if (dialect == Dialect::Html5) return {{QStringLiteral("<script>") + kCrLf}, {kCrLf, QStringLiteral("</script>")}};
  // The classic script opens an HTML comment after its tag. The after part ends that comment
  // behind a JavaScript line comment, so the script never reads the "-->".
  return {{QStringLiteral("<SCRIPT LANGUAGE=\"JavaScript\">") + kCrLf, QStringLiteral("<!--") + kCrLf},
          {kCrLf, QStringLiteral("// -->") + kCrLf, QStringLiteral("</SCRIPT>")}};
}

CaretBlock selectionMenuBlock(Dialect dialect) {
  // The caret is left behind the first, selected option so its text can be typed there; a second
  // option follows on the next line.
  if (dialect == Dialect::Html5)
    return {
        {QStringLiteral("<select name=\"x\" size=\"1\">") + kCrLf, QStringLiteral("\t<option selected value=\"x\">")},
        {kCrLf, QStringLiteral("\t<option value=\"x\">") + kCrLf, QStringLiteral("</select>")}};
  return {{QStringLiteral("<SELECT NAME=\"x\" SIZE=\"1\">") + kCrLf, QStringLiteral("\t<OPTION SELECTED VALUE=\"x\">")},
          {kCrLf, QStringLiteral("\t<OPTION VALUE=\"x\">") + kCrLf, QStringLiteral("</SELECT>")}};
}

}  // namespace orvane
