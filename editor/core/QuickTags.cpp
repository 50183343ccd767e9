/*
 * Holds every quick tag command as one constant table, and can swap in HTML5 texts for each row. A
 * row names the page or popup menu that holds its control, its caption or tool tip, and what
 * clicking it does: insert, wrap, open a popup or dialog, or cancel. For HTML5, quickTagTexts
 * looks up a second table by control name; rows missing there keep their own op and texts.
 * quickTagCaptionStyle and quickTagIcon decide how a button looks: a text caption drawn in one of
 * four styles, or an SVG picture named after the control when the row has no caption.
 */
#include "editor/core/QuickTags.h"

namespace orvane {

namespace {

using enum QuickOp;
using enum CaptionStyle;

// clang-format off
constexpr QuickTagRow kRows[] = {
    {"tsStandard", "sbParagraph", "\u00B6", "Paragraph\r\nWith open tag only", Html1, "<P>"},
    {"tsStandard", "sbParagraph2", nullptr, "Paragraph\r\nWith open and close tags", Html2, "<P>", "</P>"},
    {"tsStandard", "sbBreak", "BR", "Break", Html1, "<BR>"},
    {"tsStandard", "sbClear", "Clr", "<BR clear=***>", Popup, "pmClear"},
    {"tsStandard", "sbBold", nullptr, "Bold", Html2, "<B>", "</B>"},
    {"tsStandard", "sbItalic", nullptr, "Italics", Html2, "<I>", "</I>"},
    {"tsStandard", "sbUnderline", nullptr, "Underline", Html2, "<U>", "</U>"},
    {"tsStandard", "sbCenter", nullptr, "Center", Html2, "<CENTER>", "</CENTER>"},
    {"tsStandard", "sbRight", nullptr, "Right Justify ( <P align=right>..</P>", Html2, "<P align=right>", "</P>"},
    {"tsStandard", "sbAlign", nullptr, "align=***/ valign=*** Menu ", Popup, "pmAlign"},
    {"tsStandard", "sbHR", nullptr, "Horizontal Rule", Dialog},
    {"tsStandard", "sbComment", nullptr, "Comment", Html2, "<!--", "-->"},
    {"tsStandard", "sbColor", nullptr, "Color Selector", Dialog},
    {"tsStandard", "sbImage", nullptr, "Image Selector", Dialog},
    {"tsStandard", "sbLink", nullptr, "Link", Dialog},
    {"tsStandard", "sbAnchorLink", nullptr, "Anchor Link", Html2, "<A href=\"#", "\"></A>"},
    {"tsStandard", "sbAnchorName", nullptr, "Anchor Name", Html2, "<A name=\"", "\"></A>"},
    {"tsStandard", "sbEMail", nullptr, "E-Mail Link", Dialog},

    {"tsFonts", "sbFontSelect", nullptr, "Font Selector", Dialog},
    {"tsFonts", "sbFontPlus", "F+", "Font Size +1", Html2, "<FONT size=+1>", "</FONT>"},
    {"tsFonts", "sbFontMinus", "F-", "Font Size -1", Html2, "<FONT size=-1>", "</FONT>"},
    {"tsFonts", "sbPre", "PRE", "Preformatted Text", Html2, "<PRE>", "</PRE>"},
    {"tsFonts", "sbSup", "SUP", "Superscript", Html2, "<SUP>", "</SUP>"},
    {"tsFonts", "sbSub", "SUB", "Subscript", Html2, "<SUB>", "</SUB>"},
    {"tsFonts", "sbStrong", "ST", "Strong", Html2, "<STRONG>", "</STRONG>", Blue},
    {"tsFonts", "sbEmphasized", "EM", "Emphasized Text", Html2, "<EM>", "</EM>", Blue},
    {"tsFonts", "sbH1", "H1", "Heading 1", Html2, "<H1>", "</H1>", Red},
    {"tsFonts", "sbH2", "H2", "Heading 2", Html2, "<H2>", "</H2>", Red},
    {"tsFonts", "sbH3", "H3", "Heading 3", Html2, "<H3>", "</H3>", Red},
    {"tsFonts", "sbH4", "H4", "Heading 4", Html2, "<H4>", "</H4>", Red},
    {"tsFonts", "sbH5", "H5", "Heading 5", Html2, "<H5>", "</H5>", Red},
    {"tsFonts", "sbH6", "H6", "Heading 6", Html2, "<H6>", "</H6>", Red},
    {"tsFonts", "sbKeybd", "KBD", "Keyboard Input Monospaced Font", Html2, "<KBD>", "</KBD>", Green, true},
    {"tsFonts", "sbCode", "CDE", "Computer Code Monospaced Font", Html2, "<CODE>", "</CODE>", Green, true},
    {"tsFonts", "sbSample", "SAM", "Sample Text Monospaced Font", Html2, "<SAMP>", "</SAMP>", Green, true},
    {"tsFonts", "sbTypewriter", "TT", "Typewriter Text Monospaced Font", Html2, "<TT>", "</TT>", Green, true},

    {"tsLists", "sbOrderedList", nullptr, "Ordered List", Dialog},
    {"tsLists", "sbUnorderedList", nullptr, "Unordered List", Dialog},
    {"tsLists", "sbLI", "LI", "<LI> .. List Item", Html1, "<LI>"},
    {"tsLists", "sbOL", "OL", "<OL>..</OL>", Html2, "<OL>", "</OL>"},
    {"tsLists", "sbUL", "UL", "<UL>..</UL>", Html2, "<UL>", "</UL>"},
    {"tsLists", "sbDefinitionList", nullptr, "Definition List", Dialog},
    {"tsLists", "sbDL", "DL", "<DL>..</DL>", Html2, "<DL>", "</DL>"},
    {"tsLists", "sbDT", "DT", "Defenition Term", Html1, "<DT>"},
    {"tsLists", "sbDD", "DD", "Definition Item", Html1, "<DD>"},
    {"tsLists", "sbMnuList", "Mnu", "Menu List", Html2, "<MENU>", "</MENU>"},
    {"tsLists", "sbDirList", "Dir", "Directory List", Html2, "<DIR>", "</DIR>"},

    {"tsTables", "sbTableWiz", nullptr, "Table Wizard", Dialog},
    {"tsTables", "sbTbl", "TBL", "<TABLE>..</TABLE>", Html2, "<TABLE>", "</TABLE>"},
    {"tsTables", "sbTH", "TH", "Table Header", Html2, "<TH>", "</TH>"},
    {"tsTables", "sbTR", "TR", "Table Row", Html2, "<TR>", "</TR>"},
    {"tsTables", "sbTD", "TD", "Table Data", Html2, "<TD>", "</TD>"},
    {"tsTables", "sbCA", "CA", "Table Caption", Html2, "<CAPTION>", "</CAPTION>"},
    {"tsTables", "sbWid", "WID", "width=", Html1, " width="},
    {"tsTables", "sbHt", "HT", "height=", Html1, " height="},
    {"tsTables", "sbBor", "BOR", "border=", Html1, " border="},
    {"tsTables", "sbRSp", "RSp", "rowspan=", Html1, " rowspan="},
    {"tsTables", "sbCSp", "CSp", "colspan=", Html1, " colspan="},
    {"tsTables", "sbCes", "CeS", "cellspacing=", Html1, " cellspacing="},
    {"tsTables", "sbCep", "CeP", "cellpadding=", Html1, " cellpadding="},

    {"tsFrames", "sbFrameWizard", nullptr, "Frame Wizard", Dialog},
    {"tsFrames", "sbFS", "FS", "<FRAMESET>..</FRAMESET>", Html2, "<FRAMESET>", "</FRAMESET>"},
    {"tsFrames", "sbFR", "FR", "<FRAME>..</FRAME>", Html2, "<FRAME>", "</FRAME>"},
    {"tsFrames", "sbNF", "NF", "<NOFRAMES>..</NOFRAMES>", Html2, "<NOFRAMES>", "</NOFRAMES>"},
    {"tsFrames", "sbFB", "fb", "frameborder=", Html1, " frameborder="},
    {"tsFrames", "sbMW", "mw", "marginwidth=", Html1, " marginwidth="},
    {"tsFrames", "sbMH", "mh", "marginheight=", Html1, " marginheight="},
    {"tsFrames", "sbTarget", nullptr, "Target", Popup, "pmTarget"},

    {"pmClear", "pmiClearLeft", "<BR clear=left>", nullptr, Html1, "<BR clear=left>"},
    {"pmClear", "pmiClearRight", "<BR clear=right>", nullptr, Html1, "<BR clear=right>"},
    {"pmClear", "pmiClearAll", "<BR clear=all>", nullptr, Html1, "<BR clear=all>"},
    {"pmClear", "Cancel1", "Cancel", nullptr, Cancel},

    // These complete a tag being typed, hence the leading blank; bgproperties has none.
    {"pmAlign", "pmiALeft", "align=\"left\"", nullptr, Html1, " align=\"left\""},
    {"pmAlign", "pmiACenter", "align=\"center\"", nullptr, Html1, " align=\"center\""},
    {"pmAlign", "pmiARight", "align=\"right\"", nullptr, Html1, " align=\"right\""},
    {"pmAlign", "pmiATop", "align=\"top\"", nullptr, Html1, " align=\"top\""},
    {"pmAlign", "pmiAMiddle", "align=\"middle\"", nullptr, Html1, " align=\"middle\""},
    {"pmAlign", "pmiABottom", "align=\"bottom\"", nullptr, Html1, " align=\"bottom\""},
    {"pmAlign", "pmiVATop", "valign=\"top\"", nullptr, Html1, " valign=\"top\""},
    {"pmAlign", "pmiVAMiddle", "valign=\"middle\"", nullptr, Html1, " valign=\"middle\""},
    {"pmAlign", "pmiVABottom", "valign=\"bottom\"", nullptr, Html1, " valign=\"bottom\""},
    {"pmAlign", "pmiBGProp", "bgproperties=\"fixed\"", nullptr, Html1, "bgproperties=\"fixed\""},
    {"pmAlign", "pmiCancel", "Cancel", nullptr, Cancel},

    {"pmTarget", "pmiTargetNew", "target=\"_new\"", nullptr, Html1, " target=\"_new\""},
    {"pmTarget", "pmiTargetTop", "target=\"_top\"", nullptr, Html1, " target=\"_top\""},
    {"pmTarget", "pmiTargetSelf", "target=\"_self\"", nullptr, Html1, " target=\"_self\""},
    {"pmTarget", "pmiTargetParent", "target=\"_parent\"", nullptr, Html1, " target=\"_parent\""},
    {"pmTarget", "pmiFrame1", "target=\"Frame1\"", nullptr, Html1, " target=\"Frame1\""},
    {"pmTarget", "pmiFrame2", "target=\"Frame2\"", nullptr, Html1, " target=\"Frame2\""},
    {"pmTarget", "pmiFrame3", "target=\"Frame3\"", nullptr, Html1, " target=\"Frame3\""},
    {"pmTarget", "pmiFrame4", "target=\"Frame4\"", nullptr, Html1, " target=\"Frame4\""},
    {"pmTarget", "pmiTarget", "target=", nullptr, Html1, " target="},
    {"pmTarget", "pmiTargetCancel", "Cancel", nullptr, Cancel},
};
// clang-format on

struct Html5Row {
  // Matched against QuickTagRow::control with qstrcmp. If several rows shared a control, the first
  // in table order would win.
  const char* control;
  // This op can differ from the classic row's. The attribute buttons become Html2 here, so a value
  // can sit between quotes. For example, sbWid is Html1 " width=" in the classic table but Html2 "
  // width=\"" plus "\"" here.
  QuickOp op;
  const char* open;
  // Null for the Html1 rows, and textOf then turns it into a null QString. sbNF gives an empty
  // string instead, so its close text is empty but not null.
  const char* close = nullptr;
};

// The HTML5 forms of the text rows, by control.
// clang-format off
constexpr Html5Row kHtml5Rows[] = {
    {"sbParagraph", Html1, "<p>"},
    {"sbParagraph2", Html2, "<p>", "</p>"},
    {"sbBreak", Html1, "<br>"},
    {"sbBold", Html2, "<b>", "</b>"},
    {"sbItalic", Html2, "<i>", "</i>"},
    {"sbUnderline", Html2, "<u>", "</u>"},
    {"sbCenter", Html2, "<div style=\"text-align:center\">", "</div>"},
    {"sbRight", Html2, "<p style=\"text-align:right\">", "</p>"},
    {"sbComment", Html2, "<!--", "-->"},
    {"sbAnchorLink", Html2, "<a href=\"#", "\"></a>"},
    // HTML5 names a place by the id of any element.
    {"sbAnchorName", Html2, "<a id=\"", "\"></a>"},

    {"sbFontPlus", Html2, "<span style=\"font-size:larger\">", "</span>"},
    {"sbFontMinus", Html2, "<span style=\"font-size:smaller\">", "</span>"},
    {"sbPre", Html2, "<pre>", "</pre>"},
    {"sbSup", Html2, "<sup>", "</sup>"},
    {"sbSub", Html2, "<sub>", "</sub>"},
    {"sbStrong", Html2, "<strong>", "</strong>"},
    {"sbEmphasized", Html2, "<em>", "</em>"},
    {"sbH1", Html2, "<h1>", "</h1>"},
    {"sbH2", Html2, "<h2>", "</h2>"},
    {"sbH3", Html2, "<h3>", "</h3>"},
    {"sbH4", Html2, "<h4>", "</h4>"},
    {"sbH5", Html2, "<h5>", "</h5>"},
    {"sbH6", Html2, "<h6>", "</h6>"},
    {"sbKeybd", Html2, "<kbd>", "</kbd>"},
    {"sbCode", Html2, "<code>", "</code>"},
    {"sbSample", Html2, "<samp>", "</samp>"},
    {"sbTypewriter", Html2, "<span style=\"font-family:monospace\">", "</span>"},

    {"sbLI", Html1, "<li>"},
    {"sbOL", Html2, "<ol>", "</ol>"},
    {"sbUL", Html2, "<ul>", "</ul>"},
    {"sbDL", Html2, "<dl>", "</dl>"},
    {"sbDT", Html1, "<dt>"},
    {"sbDD", Html1, "<dd>"},
    {"sbMnuList", Html2, "<menu>", "</menu>"},
    {"sbDirList", Html2, "<ul>", "</ul>"},

    {"sbTbl", Html2, "<table>", "</table>"},
    {"sbTH", Html2, "<th>", "</th>"},
    {"sbTR", Html2, "<tr>", "</tr>"},
    {"sbTD", Html2, "<td>", "</td>"},
    {"sbCA", Html2, "<caption>", "</caption>"},
    {"sbWid", Html2, " width=\"", "\""},
    {"sbHt", Html2, " height=\"", "\""},
    {"sbBor", Html2, " border=\"", "\""},
    {"sbRSp", Html2, " rowspan=\"", "\""},
    {"sbCSp", Html2, " colspan=\"", "\""},
    {"sbCes", Html2, " style=\"border-spacing:", "\""},
    {"sbCep", Html2, " style=\"padding:", "\""},

    // HTML5 has no frames: a frame set becomes a row of iframes.
    {"sbFS", Html2, "<!-- HTML5 has no frameset: its frames are iframes side by side -->\r\n<div style=\"display:flex\">", "</div>"},
    {"sbFR", Html2, "<iframe src=\"", "\"></iframe>"},
    {"sbNF", Html2, "<!-- HTML5 has no noframes: this is the page's own content -->\r\n", ""},
    {"sbFB", Html2, " style=\"border:", "\""},
    {"sbMW", Html2, " style=\"padding-left:", "\""},
    {"sbMH", Html2, " style=\"padding-top:", "\""},

    {"pmiClearLeft", Html1, "<br style=\"clear:left\">"},
    {"pmiClearRight", Html1, "<br style=\"clear:right\">"},
    {"pmiClearAll", Html1, "<br style=\"clear:both\">"},

    {"pmiALeft", Html1, " style=\"text-align:left\""},
    {"pmiACenter", Html1, " style=\"text-align:center\""},
    {"pmiARight", Html1, " style=\"text-align:right\""},
    {"pmiATop", Html1, " style=\"vertical-align:top\""},
    {"pmiAMiddle", Html1, " style=\"vertical-align:middle\""},
    {"pmiABottom", Html1, " style=\"vertical-align:bottom\""},
    {"pmiVATop", Html1, " style=\"vertical-align:top\""},
    {"pmiVAMiddle", Html1, " style=\"vertical-align:middle\""},
    {"pmiVABottom", Html1, " style=\"vertical-align:bottom\""},
    {"pmiBGProp", Html1, "style=\"background-attachment:fixed\""},

    // "_new" is no name HTML5 allows: a new window is "_blank".
    {"pmiTargetNew", Html1, " target=\"_blank\""},
    {"pmiTargetTop", Html1, " target=\"_top\""},
    {"pmiTargetSelf", Html1, " target=\"_self\""},
    {"pmiTargetParent", Html1, " target=\"_parent\""},
    {"pmiFrame1", Html1, " target=\"Frame1\""},
    {"pmiFrame2", Html1, " target=\"Frame2\""},
    {"pmiFrame3", Html1, " target=\"Frame3\""},
    {"pmiFrame4", Html1, " target=\"Frame4\""},
    {"pmiTarget", Html2, " target=\"", "\""},
};
// clang-format on

QString textOf(const char* text) { return text ? QString::fromUtf8(text) : QString(); }

}  // namespace

// Only Html5 looks at kHtml5Rows, scanning it front to back for the row's control. Any other
// Dialect value returns the row's own op, open and close. For example, sbBold under Html5 gives
// Html2 "<b>" and "</b>". sbHR is a Dialog row with no HTML5 entry, so it stays Dialog with null
// texts.
QuickTagTexts quickTagTexts(const QuickTagRow& row, Dialect dialect) {
  if (dialect == Dialect::Html5) {
    // The scan is linear over a few dozen entries and takes the first match. Its result replaces
    // the classic op as well as the texts.
    for (const Html5Row& html5 : kHtml5Rows)
      if (qstrcmp(html5.control, row.control) == 0) return {html5.op, textOf(html5.open), textOf(html5.close)};
  }
  // Popup, Dialog and Cancel rows are not in the HTML5 table, so they end up here in every
  // dialect. A Popup row still carries its menu name, such as "pmClear", in open. Null open or
  // close pointers become null QStrings through textOf.
  return {row.op, textOf(row.open), textOf(row.close)};
}

// Returns a QToolButton style sheet. Red, Blue and Green set a bold caption in that color, and
// Plain gives an empty string. In kRows, Red marks the heading buttons, Blue marks Strong and
// Emphasized, and Green marks the four half-height monospace buttons.
QString quickTagCaptionStyle(CaptionStyle style) {
  switch (style) {
    case CaptionStyle::Red:
      return QStringLiteral("QToolButton { color: #c00000; font-weight: bold; }");
    case CaptionStyle::Blue:
      return QStringLiteral("QToolButton { color: #0000c0; font-weight: bold; }");
    case CaptionStyle::Green:
      return QStringLiteral("QToolButton { color: #007000; font-weight: bold; }");
    // Plain breaks out of the switch to the shared empty return, so the button keeps its default
    // look.
    case CaptionStyle::Plain:
      break;
  }
  // Also reached by a CaptionStyle value outside the four named ones. Such a value gets no style
  // sheet.
  return QString();
}

// A row gets a picture only when its caption is null. sbBold gives ":/icons/sbBold.svg", while
// sbBreak has the caption "BR" and gets an empty string. Every popup item has a caption, so no
// menu item gets an icon. The control name goes in through QLatin1String, which reads it byte for
// byte.
QString quickTagIcon(const QuickTagRow& row) {
  return row.caption ? QString() : QStringLiteral(":/icons/%1.svg").arg(QLatin1String(row.control));
}

// The span views a constexpr array at namespace scope, so it stays valid for the whole program.
// Its order is the declaration order: the five pages first, then the three popup menus, each item
// in on-screen order.
std::span<const QuickTagRow> quickTagRows() { return kRows; }

}  // namespace orvane
