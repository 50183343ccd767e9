#include "editor/core/QuickTags.h"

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

}  // namespace

QString quickTagCaptionStyle(CaptionStyle style) {
  switch (style) {
    case CaptionStyle::Red: return QStringLiteral("QToolButton { color: #c00000; font-weight: bold; }");
    case CaptionStyle::Blue: return QStringLiteral("QToolButton { color: #0000c0; font-weight: bold; }");
    case CaptionStyle::Green: return QStringLiteral("QToolButton { color: #007000; font-weight: bold; }");
    case CaptionStyle::Plain: break;
  }
  return QString();
}

QString quickTagIcon(const QuickTagRow& row) {
  return row.caption ? QString() : QStringLiteral(":/icons/%1.svg").arg(QLatin1String(row.control));
}

std::span<const QuickTagRow> quickTagRows() { return kRows; }
