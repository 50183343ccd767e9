// The builders of the rule, image, link, e-mail, font, marquee, sound, form and style sheet
// commands, as tables of dialog values and the texts they give.
#include <QtTest>

#include "editor/core/Crescendo.h"
#include "editor/dialogs/AdvancedBuilders.h"
#include "editor/dialogs/DialogParts.h"
#include "editor/dialogs/ElementBuilders.h"
#include "editor/dialogs/StyleSheetBuilders.h"

using namespace platform;
using namespace orvane;

// The value structs are used as data columns, so each has to be a registered metatype for
// addColumn and QFETCH.
Q_DECLARE_METATYPE(HrValues)
Q_DECLARE_METATYPE(ImageValues)
Q_DECLARE_METATYPE(FontValues)
Q_DECLARE_METATYPE(MarqueeValues)
Q_DECLARE_METATYPE(TypeRuleValues)
Q_DECLARE_METATYPE(ImageRuleValues)

class ElementBuildersTest : public QObject {
  Q_OBJECT
private slots:
  void horizontalRule_data();
  void horizontalRule();
  void image_data();
  void image();
  void linkAndEMail();
  void font_data();
  void font();
  void fontNamesAppend_data();
  void fontNamesAppend();
  void backgroundSound_data();
  void backgroundSound();
  void marquee_data();
  void marquee();
  void formTags_data();
  void formTags();
  void caretBlocks();
  void styleSheetLinkAndClassElements();
  void typeRule_data();
  void typeRule();
  void linkRules();
  void imageRule_data();
  void imageRule();
  void html5Forms_data();
  void html5Forms();
};

void ElementBuildersTest::horizontalRule_data() {
  QTest::addColumn<HrValues>("values");
  QTest::addColumn<QString>("expected");
  // Default values write no attributes at all.
  QTest::newRow("initial values") << HrValues{} << "<HR>";
  // Attributes come in the order align, size, width, noshade, with the align name lowered.
  QTest::newRow("every attribute") << HrValues{"Center", "2", "300", true}
                                   << "<HR align=center size=2 width=300 noshade>";
  // A size or width of "0" is left out.
  QTest::newRow("left") << HrValues{"Left", "0", "0", false} << "<HR align=left>";
  QTest::newRow("right") << HrValues{"Right", "0", "0", false} << "<HR align=right>";
  // Only the capitalised names give an align attribute: "center" in lower case gives none.
  QTest::newRow("align typed in lower case") << HrValues{"center", "0", "0", false} << "<HR>";
  // An emptied size is written as "size=" with no value, while "0" is left out, so only "0" means
  // unset.
  QTest::newRow("emptied size is written") << HrValues{"", "", "0", false} << "<HR size=>";
  // The width is written as typed, percent sign included.
  QTest::newRow("odd width as typed") << HrValues{"", "0", "50%", false} << "<HR width=50%>";
}

void ElementBuildersTest::horizontalRule() {
  QFETCH(HrValues, values);
  QFETCH(QString, expected);
  QCOMPARE(buildHr(values), expected);
}

void ElementBuildersTest::image_data() {
  QTest::addColumn<ImageValues>("values");
  QTest::addColumn<QString>("expected");
  // The width, height and border=0 are always in the tag, even when the size fields are empty.
  QTest::newRow("picked gif") << ImageValues{"img/logo.gif", "88", "31", false}
                              << "<IMG src=\"img/logo.gif\" width=88 height=31 border=0>";
  QTest::newRow("typed source, no size") << ImageValues{"pics/a.jpeg", "", "", false}
                                         << "<IMG src=\"pics/a.jpeg\" width= height= border=0>";
  // As a background, the source becomes an attribute that starts with a blank, with no tag of its
  // own, and the size fields are not used.
  QTest::newRow("background ignores the size") << ImageValues{"bg.gif", "10", "20", true} << " background=\"bg.gif\"";
  QTest::newRow("background, empty source") << ImageValues{"", "", "", true} << " background=\"\"";
}

void ElementBuildersTest::image() {
  QFETCH(ImageValues, values);
  QFETCH(QString, expected);
  QCOMPARE(buildImage(values), expected);
}

void ElementBuildersTest::linkAndEMail() {
  // The close tag is "</A>" whatever the address, and an empty target leaves the target attribute
  // out.
  QCOMPARE(buildLink("http://www.", ""), (TagPair{"<A href=\"http://www.\">", "</A>"}));
  QCOMPARE(buildLink("a.html", "_top"), (TagPair{"<A href=\"a.html\" target=\"_top\">", "</A>"}));
  // A blank is a target: only an empty text leaves it out.
  QCOMPARE(buildLink("a.html", " "), (TagPair{"<A href=\"a.html\" target=\" \">", "</A>"}));
  // "mailto:" is put before the address even when the address is empty.
  QCOMPARE(buildEMailLink("me@example.org"), (TagPair{"<A href=\"mailto:me@example.org\">", "</A>"}));
  QCOMPARE(buildEMailLink(""), (TagPair{"<A href=\"mailto:\">", "</A>"}));
}

void ElementBuildersTest::font_data() {
  QTest::addColumn<FontValues>("values");
  QTest::addColumn<QString>("open");
  // A size of "0" is left out, and the colour is written only when the third field, the tick, is
  // set.
  QTest::newRow("initial values") << FontValues{"", "0", false, "black"} << "<FONT>";
  QTest::newRow("example") << FontValues{"Arial, Helvetica, sans-serif", "3", true, "red"}
                           << "<FONT face=\"Arial, Helvetica, sans-serif\" size=3 color=\"red\">";
  // A relative size such as "+1" is written as typed, and an unticked colour is left out.
  QTest::newRow("colour not ticked") << FontValues{"", "+1", false, "#4080FF"} << "<FONT size=+1>";
  // A ticked colour is written even when it is the default black.
  QTest::newRow("ticked colour only") << FontValues{"", "0", true, "black"} << "<FONT color=\"black\">";
}

void ElementBuildersTest::font() {
  QFETCH(FontValues, values);
  QFETCH(QString, open);
  QCOMPARE(buildFont(values), (TagPair{open, "</FONT>"}));
}

void ElementBuildersTest::fontNamesAppend_data() {
  QTest::addColumn<QString>("list");
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("expected");
  // Names are joined with ", ", and no separator goes before the first.
  QTest::newRow("first name") << ""
                              << "Arial"
                              << "Arial";
  QTest::newRow("second name") << "Arial"
                               << "serif"
                               << "Arial, serif";
  // No check for names already in the list, so a repeated name is added again.
  QTest::newRow("same name twice") << "Arial, serif"
                                   << "serif"
                                   << "Arial, serif, serif";
  // Only an empty list counts as empty, so a lone blank still gets a separator after it.
  QTest::newRow("blank list is not empty") << " "
                                           << "serif"
                                           << " , serif";
}

void ElementBuildersTest::fontNamesAppend() {
  QFETCH(QString, list);
  QFETCH(QString, name);
  QFETCH(QString, expected);
  QCOMPARE(appendFontName(list, name), expected);
}

void ElementBuildersTest::backgroundSound_data() {
  QTest::addColumn<QString>("path");
  QTest::addColumn<int>("form");
  QTest::addColumn<QString>("expected");
  // Form 0 writes an EMBED that starts on its own, form 1 writes a BGSOUND, and form 2 writes the
  // Crescendo embed with a fixed plug-in page and size.
  QTest::newRow("Netscape") << "sounds/a.mid" << 0 << "<EMBED src=\"sounds/a.mid\" autostart=true>";
  QTest::newRow("Internet Explorer, empty path") << "" << 1 << "<BGSOUND src=\"\">";
  QTest::newRow("Crescendo") << "a.mid" << 2
                             << "<EMBED type=\"music/crescendo\" song=\"a.mid\" pluginspage=\"" + CrescendoPluginsPage +
                                    "\" width=200 height=55>";
}

void ElementBuildersTest::backgroundSound() {
  QFETCH(QString, path);
  QFETCH(int, form);
  QFETCH(QString, expected);
  QCOMPARE(buildBackgroundSound(path, form), expected);
}

void ElementBuildersTest::marquee_data() {
  QTest::addColumn<MarqueeValues>("values");
  QTest::addColumn<QString>("expected");
  const MarqueeValues defaults;
  // The defaults still write behaviour, direction and loop.
  QTest::newRow("defaults") << defaults << "<MARQUEE behavior=scroll direction=left loop=infinite>";
  MarqueeValues v = defaults;
  v.height = "50";
  v.heightPercent = true;
  // The height is written with a percent sign because its tick is set.
  QTest::newRow("height 50 %") << v << "<MARQUEE height=50% behavior=scroll direction=left loop=infinite>";
  v = defaults;
  v.heightPercent = true;
  v.widthPercent = true;
  // Ticking percent for a height and width of 0 writes neither, since 0 is left out before the
  // tick is looked at.
  QTest::newRow("height 0 with % ticked") << v << "<MARQUEE behavior=scroll direction=left loop=infinite>";
  v = defaults;
  v.height = "";
  v.width = "80";
  // An emptied height is written as "height=", as with the rule's size.
  QTest::newRow("emptied height") << v << "<MARQUEE height= width=80 behavior=scroll direction=left loop=infinite>";
  v = defaults;
  v.infinite = false;
  // With infinite turned off and the loop at its default, no loop attribute is written; row "loop
  // 3" then writes the count.
  QTest::newRow("loop 0") << v << "<MARQUEE behavior=scroll direction=left>";
  v.loop = "3";
  QTest::newRow("loop 3") << v << "<MARQUEE behavior=scroll direction=left loop=3>";
  v = defaults;
  v.align = "top";
  // As with the rule, only the capitalised align names are written.
  QTest::newRow("align in lower case") << v << "<MARQUEE behavior=scroll direction=left loop=infinite>";
  v = defaults;
  v.align = "Bottom";
  v.width = "40";
  v.widthPercent = true;
  v.behavior = 2;
  v.scrollAmount = "5";
  v.scrollDelay = "90";
  v.direction = 1;
  v.bgColorWanted = true;
  v.bgColor = "window";
  v.hSpace = "4";
  v.vSpace = "6";
  v.loop = "7";
  // While infinite stays set it wins over the typed loop of 7. Behaviour 2 is alternate and
  // direction 1 is right.
  QTest::newRow("every attribute in order")
      << v
      << "<MARQUEE align=bottom width=40% behavior=alternate scrollamount=5 scrolldelay=90 direction=right "
         "bgcolor=window hspace=4 vspace=6 loop=infinite>";
  v = defaults;
  v.align = "Middle";
  v.behavior = 1;
  v.bgColor = "red";
  // Behaviour 1 is slide. A colour with bgColorWanted unset writes no bgcolor.
  QTest::newRow("colour not ticked") << v << "<MARQUEE align=middle behavior=slide direction=left loop=infinite>";
}

void ElementBuildersTest::marquee() {
  QFETCH(MarqueeValues, values);
  QFETCH(QString, expected);
  QCOMPARE(buildMarqueeOpen(values), expected);
}

void ElementBuildersTest::formTags_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("method");
  QTest::addColumn<QString>("action");
  QTest::addColumn<QString>("open");
  // Each empty field is left out, and the filled ones come in the order name, method, action, each
  // quoted.
  QTest::newRow("all empty") << ""
                             << ""
                             << ""
                             << "<FORM>";
  QTest::newRow("method only") << ""
                               << "post"
                               << ""
                               << "<FORM method=\"post\">";
  QTest::newRow("all three") << "f"
                             << "get"
                             << "/cgi-bin/x.pl"
                             << "<FORM name=\"f\" method=\"get\" action=\"/cgi-bin/x.pl\">";
}

void ElementBuildersTest::formTags() {
  QFETCH(QString, name);
  QFETCH(QString, method);
  QFETCH(QString, action);
  QFETCH(QString, open);
  QCOMPARE(buildFormTags(name, method, action), (TagPair{open, "</FORM>"}));
}

void ElementBuildersTest::caretBlocks() {
  const CaretBlock script = scriptBlock();
  // The caret goes between the joined before and after texts. The script's body sits inside an
  // HTML comment, and lines end in CR LF.
  QCOMPARE(script.before.join(""), "<SCRIPT LANGUAGE=\"JavaScript\">\r\n<!--\r\n");
  QCOMPARE(script.after.join(""), "\r\n// -->\r\n</SCRIPT>");
  const CaretBlock menu = selectionMenuBlock();
  // The first option is selected and the caret lands in it; the second option follows after the
  // caret.
  QCOMPARE(menu.before.join(""), "<SELECT NAME=\"x\" SIZE=\"1\">\r\n\t<OPTION SELECTED VALUE=\"x\">");
  QCOMPARE(menu.after.join(""), "\r\n\t<OPTION VALUE=\"x\">\r\n</SELECT>");
}

void ElementBuildersTest::styleSheetLinkAndClassElements() {
  QCOMPARE(buildStyleSheetLink("css/main.css"), "<LINK REL=stylesheet TYPE=\"text/css\" HREF=\"css/main.css\">");
  // The class attribute is written even when empty, and the class text is taken as typed, leading
  // dot included.
  QCOMPARE(buildClassElement("DIV", ""), (TagPair{"<DIV class=\"\">", "</DIV>"}));
  QCOMPARE(buildClassElement("SPAN", ".note"), (TagPair{"<SPAN class=\".note\">", "</SPAN>"}));
  QCOMPARE(buildClassElement("P", "x"), (TagPair{"<P class=\"x\">", "</P>"}));
}

void ElementBuildersTest::typeRule_data() {
  QTest::addColumn<TypeRuleValues>("values");
  QTest::addColumn<QString>("expected");
  // With every field empty, the rule is a bare " {}" after the empty selector.
  QTest::newRow("every field empty") << TypeRuleValues{} << " {}\r\n";
  TypeRuleValues v;
  v.selector = "H1";
  v.fontFamily = "Arial, serif";
  v.fontWeight = "bold";
  v.color = "red";
  // Each set property is written as "name: value;" followed by CR LF and a tab, and the rule
  // closes with "}" after the last one.
  QTest::newRow("example") << v << "H1 {font-family: Arial, serif;\r\n\tfont-weight: bold;\r\n\tcolor: red;\r\n\t}\r\n";
  v = TypeRuleValues{};
  v.selector = "P";
  v.color = "white";
  QTest::newRow("colour only") << v << "P {color: white;\r\n\t}\r\n";
  // The aggregate fills the selector and then the fifteen properties, and the expected text shows
  // the fixed order in which they are written.
  v = TypeRuleValues{"B", "f", "s", "w", "z", "l", "c", "b", "ws", "ls", "ti", "wh", "ta", "td", "tt", "fv"};
  QTest::newRow("all fifteen in order")
      << v
      << "B {font-family: f;\r\n\tfont-style: s;\r\n\tfont-weight: w;\r\n\tfont-size: z;\r\n\tline-height: l;\r\n\t"
         "color: c;\r\n\tbackground: b;\r\n\tword-spacing: ws;\r\n\tletter-spacing: ls;\r\n\ttext-indent: ti;\r\n\t"
         "white-space: wh;\r\n\ttext-align: ta;\r\n\ttext-decoration: td;\r\n\ttext-transform: tt;\r\n\t"
         "font-variant: fv;\r\n\t}\r\n";
  v = TypeRuleValues{};
  v.selector = ".x";
  v.textAlign = " ";
  // Only an empty field is left out: a blank is written as a value.
  QTest::newRow("a blank is a value") << v << ".x {text-align:  ;\r\n\t}\r\n";
}

void ElementBuildersTest::typeRule() {
  QFETCH(TypeRuleValues, values);
  QFETCH(QString, expected);
  QCOMPARE(typeRulePieces(values).join(""), expected);
}

void ElementBuildersTest::linkRules() {
  // The pieces take no values, so the text is fixed.
  QCOMPARE(linkRulePieces().join(""),
           "A {color:Blue; font-family: Verdana, Arial, sans-serif; font-size: 10pt}\r\n"
           "     :link{text-decoration: underline}\r\n"
           "     :visited{text-decoration: underline}\r\n"
           "     :active{color: Red; text-decoration: none}\r\n"
           "     :hover{text-decoration: none; background: Yellow}\r\n");
}

void ElementBuildersTest::imageRule_data() {
  QTest::addColumn<ImageRuleValues>("values");
  QTest::addColumn<QString>("expected");
  // At the defaults, position None and every field empty give an empty IMG rule.
  QTest::newRow("defaults") << ImageRuleValues{} << "IMG {}\r\n";
  ImageRuleValues v;
  v.position = ImagePosition::Relative;
  v.top = "10px";
  v.left = "5px";
  v.borderThickness = "thin";
  v.borderStyle = "solid";
  v.padding = "2px";
  v.floatWrap = "left;clear:left";
  // Position and its offsets share one line. Thickness, style and colour are joined into one
  // border with a blank after each, so an empty colour leaves "solid ;". The float text is written
  // as typed, so "left;clear:left" adds a clear too.
  QTest::newRow("example")
      << v
      << "IMG {position:relative;top:10px;left:5px;\r\n\tborder:thin solid ;\r\n\tpadding:2px;\r\n\t"
         "float:left;clear:left;\r\n\t}\r\n";
  v = ImageRuleValues{};
  v.top = "1px";
  v.right = "2px";
  v.bottom = "3px";
  v.left = "4px";
  // With position None the offsets are not written at all.
  QTest::newRow("offsets ignored with None") << v << "IMG {}\r\n";
  v.position = ImagePosition::Absolute;
  QTest::newRow("absolute with four offsets")
      << v << "IMG {position:absolute;top:1px;right:2px;bottom:3px;left:4px;\r\n\t}\r\n";
  v = ImageRuleValues{};
  v.position = ImagePosition::Absolute;
  QTest::newRow("position without offsets") << v << "IMG {position:absolute;\r\n\t}\r\n";
  v = ImageRuleValues{};
  v.borderColor = "#FF0000";
  // The empty thickness and style are left out, but the colour still has its trailing blank.
  QTest::newRow("border colour alone") << v << "IMG {border:#FF0000 ;\r\n\t}\r\n";
  v = ImageRuleValues{};
  v.margin = "3px";
  v.verticalAlign = "middle";
  QTest::newRow("margin and alignment") << v << "IMG {margin:3px;\r\n\tvertical-align:middle;\r\n\t}\r\n";
}

void ElementBuildersTest::imageRule() {
  QFETCH(ImageRuleValues, values);
  QFETCH(QString, expected);
  QCOMPARE(imageRulePieces(values).join(""), expected);
}

// The same builders writing HTML5: lower case, quoted values, CSS for what HTML5 dropped.
void ElementBuildersTest::html5Forms_data() {
  QTest::addColumn<QString>("actual");
  QTest::addColumn<QString>("expected");
  const Dialect h5 = Dialect::Html5;
  QTest::newRow("rule at initial values") << buildHr(HrValues{}, h5) << "<hr>";
  // In HTML5 the rule's attributes become CSS: centred is auto margins, size is a height in px,
  // width is in px, and noshade is no border with a gray background.
  QTest::newRow("rule, every attribute")
      << buildHr(HrValues{"Center", "2", "300", true}, h5)
      << "<hr style=\"margin-left:auto;margin-right:auto;height:2px;width:300px;border:none;background-color:gray\">";
  // Left is margin-left:0, and a width already in percent gets no px.
  QTest::newRow("rule left, width in percent")
      << buildHr(HrValues{"Left", "0", "50%", false}, h5) << "<hr style=\"margin-left:0;margin-right:auto;width:50%\">";
  // The fifth field is the alt text, written right after src; in HTML5 every value is quoted.
  QTest::newRow("image with size and alt") << buildImage(ImageValues{"img/logo.gif", "88", "31", false, "logo"}, h5)
                                           << "<img src=\"img/logo.gif\" alt=\"logo\" width=\"88\" height=\"31\">";
  // Unlike in HTML 3.2, empty sizes are left out instead of written as "width=".
  QTest::newRow("image of unknown size") << buildImage(ImageValues{"a.jpeg", "", "", false, "A cat"}, h5)
                                         << "<img src=\"a.jpeg\" alt=\"A cat\">";
  // A background becomes a style attribute with a CSS url, again starting with a blank.
  QTest::newRow("background image") << buildImage(ImageValues{"bg.png", "1", "1", true, "x"}, h5)
                                    << " style=\"background-image:url('bg.png')\"";
  QTest::newRow("link") << buildLink("a.html", "_top", h5).open + buildLink("a.html", "_top", h5).close
                        << "<a href=\"a.html\" target=\"_top\"></a>";
  // The close tag is taken from a call with another address, which shows the close does not depend
  // on it.
  QTest::newRow("e-mail") << buildEMailLink("me@example.org", h5).open + buildEMailLink("x", h5).close
                          << "<a href=\"mailto:me@example.org\"></a>";
  QTest::newRow("font at initial values")
      << buildFont(FontValues{}, h5).open + buildFont(FontValues{}, h5).close << "<span></span>";
  // Font size 3 is written as the CSS keyword medium.
  QTest::newRow("font, everything") << buildFont(FontValues{"Arial, sans-serif", "3", true, "red"}, h5).open
                                    << "<span style=\"font-family:Arial, sans-serif;font-size:medium;color:red\">";
  // A relative "+1" becomes larger.
  QTest::newRow("font one step larger") << buildFont(FontValues{"", "+1", false, ""}, h5).open
                                        << "<span style=\"font-size:larger\">";
  // A size that is not one of the numbered steps is passed on as a CSS length.
  QTest::newRow("font size typed as a length")
      << buildFont(FontValues{"", "12pt", false, ""}, h5).open << "<span style=\"font-size:12pt\">";
  // Each of the three sound forms becomes an audio element: autoplay, autoplay with loop, or
  // visible controls.
  QTest::newRow("sound, Netscape form") << buildBackgroundSound("a.mid", 0, h5)
                                        << "<audio src=\"a.mid\" autoplay></audio>";
  QTest::newRow("sound, Internet Explorer form")
      << buildBackgroundSound("a.mid", 1, h5) << "<audio src=\"a.mid\" autoplay loop></audio>";
  QTest::newRow("sound, plug-in form") << buildBackgroundSound("a.mid", 2, h5)
                                       << "<audio src=\"a.mid\" controls></audio>";
  // A marquee opens with this comment, which tells the author what keyframes the page's style has
  // to supply.
  const QString marqueeNote =
      "<!-- HTML5 has no marquee: the text scrolls by the animation \"marquee\"; the page's style needs @keyframes "
      "marquee { from { transform: translateX(100%); } to { transform: translateX(-100%); } } -->\r\n";
  // At the defaults the span runs the marquee animation for 10 seconds, linearly and without end.
  QTest::newRow("marquee at its defaults") << buildMarqueeOpen(MarqueeValues{}, h5) + marqueeClose(h5)
                                           << marqueeNote +
                                                  "<div style=\"overflow:hidden;white-space:nowrap\"><span "
                                                  "style=\"display:inline-block;animation:marquee 10s "
                                                  "linear infinite\"></span></div>";
  MarqueeValues marquee;
  marquee.height = "50";
  marquee.heightPercent = true;
  marquee.width = "300";
  marquee.behavior = 2;
  marquee.direction = 1;
  marquee.bgColorWanted = true;
  marquee.bgColor = "yellow";
  marquee.hSpace = "4";
  marquee.infinite = false;
  marquee.loop = "3";
  // The height keeps its percent, the width gets px, the colour becomes background-color, and
  // hSpace becomes the horizontal margin. A loop of 3 is the iteration count, direction right is
  // reverse, and behaviour 2 is alternate.
  QTest::newRow("marquee, every value")
      << buildMarqueeOpen(marquee, h5)
      << marqueeNote +
             "<div style=\"overflow:hidden;white-space:nowrap;height:50%;width:300px;background-color:yellow;margin:0 "
             "4px\"><span style=\"display:inline-block;animation:marquee 10s linear 3 reverse alternate\">";
  QTest::newRow("form") << buildFormTags("f", "post", "send.php", h5).open + buildFormTags("", "", "", h5).close
                        << "<form name=\"f\" method=\"post\" action=\"send.php\"></form>";
  // The form pieces come with fixed names and sizes.
  QTest::newRow("password field") << formPieceTexts(FormPiece::Password, h5).open
                                  << "<input type=\"password\" name=\"x\" size=\"40\">";
  QTest::newRow("text area") << formPieceTexts(FormPiece::TextArea, h5).open +
                                    formPieceTexts(FormPiece::TextArea, h5).close
                             << "<textarea name=\"x\" rows=\"4\" cols=\"40\"></textarea>";
  QTest::newRow("generic button") << formPieceTexts(FormPiece::Button, h5).open
                                  << "<input type=\"button\" name=\"submit\" value=\"Go!\" onclick=\"x()\">";
  // In HTML5 the script block has neither a language attribute nor the HTML comment around its
  // body.
  QTest::newRow("script block") << scriptBlock(h5).before.join("") + "|" + scriptBlock(h5).after.join("")
                                << "<script>\r\n|\r\n</script>";
  QTest::newRow("selection menu")
      << selectionMenuBlock(h5).before.join("") + "|" + selectionMenuBlock(h5).after.join("")
      << "<select name=\"x\" size=\"1\">\r\n\t<option selected value=\"x\">|\r\n\t<option value=\"x\">\r\n</select>";
  QTest::newRow("style sheet link") << buildStyleSheetLink("css/main.css", h5)
                                    << "<link rel=\"stylesheet\" href=\"css/main.css\">";
  QTest::newRow("style element") << styleElement(h5).open + styleElement(h5).close << "<style></style>";
  // The tag name is lowered and the class is quoted.
  QTest::newRow("class element") << buildClassElement("SPAN", "note", h5).open + buildClassElement("SPAN", "", h5).close
                                 << "<span class=\"note\"></span>";
  // Only the first piece is checked; it shows the selector lowered.
  QTest::newRow("link rules") << linkRulePieces(h5).first()
                              << "a {color:Blue; font-family: Verdana, Arial, sans-serif; font-size: 10pt}\r\n";
  QTest::newRow("image rule") << imageRulePieces(ImageRuleValues{}, h5).join("") << "img {}\r\n";
}

void ElementBuildersTest::html5Forms() {
  QFETCH(QString, actual);
  // QTEST fetches the expected column by name and compares it with actual. The actual texts were
  // built in the data function, so each builder runs while the rows are being made.
  QTEST(actual, "expected");
}

QTEST_MAIN(ElementBuildersTest)
#include "element_builders_test.moc"
