// Every HTML5 output of the tag buttons and builders, put where an author puts it inside a
// new HTML5 page, passes tidy-html5 ("tidy -q -e") without an error or a warning. Each
// text of an html2 pair wraps a word, as it wraps the selection; a caret block gets a word
// typed at its caret.
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "editor/core/QuickTags.h"
#include "editor/dialogs/AdvancedBuilders.h"
#include "editor/dialogs/ElementBuilders.h"
#include "editor/dialogs/FrameBuilder.h"
#include "editor/dialogs/ListBuilder.h"
#include "editor/dialogs/StyleSheetBuilders.h"
#include "editor/dialogs/TableBuilder.h"
#include "editor/workspace/PageSkeleton.h"
#include "tests/support/TestFiles.h"

using namespace orvane;

namespace {
// Every builder call below passes this dialect, so each row checks HTML5 output; the builders test
// shows the same calls without a dialect writing uppercase tags instead.
constexpr Dialect h5 = Dialect::Html5;

// Where a piece goes: into the body (the caret's place) or into the head.
enum class Place { Body, Head };

// Builds a whole HTML5 page from fixed answers and puts the piece where an author would, so tidy
// judges it inside a real document rather than alone.
QString page(const QString& piece, Place place) {
  PageAnswers answers;
  answers.title = "Test";
  answers.language = "en";
  answers.backgroundColor = "white";
  answers.textColor = "black";
  answers.linkColor = "blue";
  answers.visitedLinkColor = "purple";
  answers.activeLinkColor = "red";
  PageSkeleton skeleton = buildPageSkeleton(answers, h5);
  // Inserting at the index of the "</head>" line pushes that line down, so a head piece lands just
  // before it, inside the head.
  if (place == Place::Head)
    skeleton.lines.insert(skeleton.lines.indexOf("</head>"), piece);
  else
    skeleton.lines[skeleton.caretLine] = piece;
  // The lines are joined with CRLF and a CRLF is added at the end, so the file ends with a line
  // break like a saved page.
  return skeleton.lines.join("\r\n") + "\r\n";
}

// Puts content between the pair's open and close texts; with the default a pair such as <b> and
// </b> gives <b>x</b>.
QString wrap(const TagPair& pair, const QString& content = "x") { return pair.open + content + pair.close; }

// Joins the block's lines before the caret, the typed text and the lines after it with no
// separator, because the block's texts already hold their own line breaks.
QString typedAtCaret(const CaretBlock& block, const QString& typed) {
  return block.before.join("") + typed + block.after.join("");
}

// The element an attribute button's text goes into, with the value the author types.
struct Host {
  // Control name of the quick tag row this host serves, matched with qstrcmp.
  const char* control;
  // Markup written before the button's text, for attributes the host element's start tag up to
  // where the text goes.
  const char* before;
  // What the author types: for an html2 attribute it goes between the open and close texts; in
  // kParents it is the element's content, and empty there means "x".
  const char* value;
  // Markup after the button's text that finishes the host element.
  const char* after;
};
// clang-format off
const Host kHosts[] = {
    {"sbWid", "<img src=\"a.png\" alt=\"a\"", "10", ">"},
    {"sbHt", "<img src=\"a.png\" alt=\"a\"", "10", ">"},
    {"sbBor", "<table", "1", "><tr><td>x</td></tr></table>"},
    {"sbRSp", "<table><tr><td", "2", ">x</td><td>y</td></tr><tr><td>z</td></tr></table>"},
    {"sbCSp", "<table><tr><td", "2", ">x</td></tr><tr><td>y</td><td>z</td></tr></table>"},
    {"sbCes", "<table", "2px", "><tr><td>x</td></tr></table>"},
    {"sbCep", "<table><tr><td", "4px", ">x</td></tr></table>"},
    {"sbFB", "<iframe src=\"a.html\" title=\"a\"", "0", "></iframe>"},
    {"sbMW", "<iframe src=\"a.html\" title=\"a\"", "0", "></iframe>"},
    {"sbMH", "<iframe src=\"a.html\" title=\"a\"", "0", "></iframe>"},
    {"pmiTarget", "<a href=\"a.html\"", "main", ">x</a>"},
    {"pmiBGProp", "<div ", "", ">x</div>"},
};
// Elements that only stand inside another: the text goes between these two.
const Host kParents[] = {
    {"sbLI", "<ul>", "x", "</ul>"},   {"sbDT", "<dl>", "x", "<dd>y</dl>"}, {"sbDD", "<dl><dt>x", "y", "</dl>"},
    {"sbTH", "<table><tr>", "", "</tr></table>"}, {"sbTR", "<table>", "<td>x</td>", "</table>"},
    {"sbTD", "<table><tr>", "", "</tr></table>"}, {"sbCA", "<table>", "", "<tr><td>x</td></tr></table>"},
    {"sbDL", "", "<dt>x<dd>y", ""}, {"sbTbl", "", "<tr><td>x</td></tr>", ""},
};
// clang-format on

QString quickTagPiece(const QuickTagRow& row) {
  // The row's HTML5 texts; t.op decides below whether a close text is written at all.
  const QuickTagTexts t = quickTagTexts(row, h5);
  // A row found in kHosts goes inside its host's start tag; for sbWid as html2 this gives <img
  // src="a.png" alt="a" + open + "10" + close + >, and for html1 the value and close are dropped.
  for (const Host& host : kHosts)
    if (qstrcmp(host.control, row.control) == 0)
      return host.before + t.open + (t.op == QuickOp::Html2 ? host.value + t.close : QString()) + host.after;
  // Attributes of the align and target menus go into a paragraph or a link.
  if (t.open.startsWith(' ')) {
    // Only controls named from pmiTarget or pmiFrame go into a link; pmiTarget itself is already
    // taken by kHosts, so only longer names with that start reach this test.
    const bool target =
        QByteArray(row.control).startsWith("pmiTarget") || QByteArray(row.control).startsWith("pmiFrame");
    return target ? "<a href=\"a.html\"" + t.open + ">x</a>" : "<p" + t.open + ">x</p>";
  }
  // Elements that need a parent get open, content and close between the parent's before and after;
  // sbTD, with an empty value, gives <table><tr> + open + "x" + close + </tr></table>.
  for (const Host& parent : kParents)
    if (qstrcmp(parent.control, row.control) == 0)
      return parent.before + t.open + (*parent.value ? QString(parent.value) : "x") + t.close + parent.after;
  // An html1 row has no close text, so only its open text followed by a word is written.
  if (t.op == QuickOp::Html1) return t.open + "x";
  // Any other html2 row simply wraps "x" in the body.
  return t.open + "x" + t.close;
}

// Like the starting frames, but each slot also gets a URL f1.html to f4.html, so every HTML5
// iframe has a source.
FrameSlots framesWithSources(const QString& layout) {
  FrameSlots f;
  const FrameLayout& l = frameLayouts()[frameLayoutIndex(layout)];
  // All four slots are named and given URLs whatever the layout's frame count.
  for (int i = 0; i < 4; ++i) {
    f[i].name = QStringLiteral("Frame%1").arg(i + 1);
    f[i].url = QStringLiteral("f%1.html").arg(i + 1);
  }
  // Only width1, height1, width2, height2 and height3 come from the layout; frame 2's width and
  // frame 4's sizes keep their defaults.
  f[0].width = l.width1;
  f[0].height = l.height1;
  f[1].width = l.width2;
  f[1].height = l.height2;
  f[2].height = l.height3;
  return f;
}

// A 2×2 table with every option set, so one row tries caption, percent width, border, padding,
// spacing, valign and background colour together; only the alignment varies between rows.
TableValues fullTable(const QString& align) {
  TableValues v;
  v.caption = "Prices";
  v.rows = "2";
  v.columns = "2";
  v.width = "80";
  v.widthPercent = true;
  v.borderWidth = "1";
  v.cellPadding = "4";
  v.cellSpacing = "2";
  v.align = align;
  v.valign = "top";
  v.bkgColorWanted = true;
  v.bkgColor = "yellow";
  v.cells = {{"a", "b"}, {"c", "d"}};
  return v;
}
}  // namespace

// Lets Place be a QTest data column and a QFETCH type.
Q_DECLARE_METATYPE(Place)

class Html5TidyTest : public QObject {
  Q_OBJECT
private slots:
  // Every row needs the tidy program, so its presence is checked once before any row runs.
  void initTestCase() { SKIP_UNLESS_INSTALLED("tidy"); }
  void pageChecksClean_data();
  void pageChecksClean();
};

// Each row is one piece plus the place it goes; the row name tells which button or builder made
// it.
void Html5TidyTest::pageChecksClean_data() {
  QTest::addColumn<QString>("piece");
  QTest::addColumn<Place>("place");
  // An empty piece replaces the caret line, so this row checks the bare skeleton.
  QTest::newRow("the empty page") << QString() << Place::Body;
  // Only html1 and html2 quick tag rows give a piece; each row is named by its control.
  for (const QuickTagRow& row : quickTagRows())
    if (row.op == QuickOp::Html1 || row.op == QuickOp::Html2)
      QTest::newRow(row.control) << quickTagPiece(row) << Place::Body;

  QTest::newRow("table, defaults") << buildTable(TableValues{}, h5).texts.join("") << Place::Body;
  QTest::newRow("table, centred, everything") << buildTable(fullTable("center"), h5).texts.join("") << Place::Body;
  QTest::newRow("table, left") << buildTable(fullTable("left"), h5).texts.join("") << Place::Body;
  // One row per known layout, with sources filled in by framesWithSources.
  for (const FrameLayout& layout : frameLayouts())
    QTest::newRow(qPrintable("frames " + layout.name))
        << buildFrameset(layout.name, framesWithSources(layout.name), h5).join("") << Place::Body;
  // Ordered list types 0 to 4, each with two items.
  for (int type = 0; type < 5; ++type)
    QTest::newRow(qPrintable(QStringLiteral("ordered list %1").arg(type)))
        << buildOrderedList(type, "2", {"a", "b"}, h5).texts.join("") << Place::Body;
  for (BulletType bullet : {BulletType::Disc, BulletType::Circle, BulletType::Square})
    QTest::newRow(qPrintable(QStringLiteral("unordered list %1").arg(int(bullet))))
        << buildUnorderedList(bullet, "2", {"a", "b"}, h5).texts.join("") << Place::Body;
  QTest::newRow("definition list") << typedAtCaret(definitionListBlock(h5), "term") << Place::Body;

  QTest::newRow("rule, defaults") << buildHr(HrValues{}, h5) << Place::Body;
  for (const char* align : {"Left", "Center", "Right"})
    QTest::newRow(qPrintable(QStringLiteral("rule %1").arg(align)))
        << buildHr(HrValues{align, "2", "50%", true}, h5) << Place::Body;
  // This row is markup written by hand; no builder is called for it.
  QTest::newRow("colour") << QString("<span style=\"color:%1\">x</span>").arg("#4080FF") << Place::Body;
  QTest::newRow("image") << buildImage(ImageValues{"img/logo.gif", "88", "31", false, "Logo"}, h5) << Place::Body;
  QTest::newRow("image without size") << buildImage(ImageValues{"a.jpeg", "", "", false, "a"}, h5) << Place::Body;
  // With its fourth field true, buildImage's text goes inside a div start tag, so it is an
  // attribute text rather than a whole element.
  QTest::newRow("background image") << "<div" + buildImage(ImageValues{"bg.png", "", "", true, ""}, h5) + ">x</div>"
                                    << Place::Body;
  QTest::newRow("link") << wrap(buildLink("a.html", "", h5)) << Place::Body;
  QTest::newRow("link with target") << wrap(buildLink("http://www.example.org/", "_blank", h5)) << Place::Body;
  QTest::newRow("e-mail link") << wrap(buildEMailLink("me@example.org", h5)) << Place::Body;
  QTest::newRow("font, defaults") << wrap(buildFont(FontValues{}, h5)) << Place::Body;
  QTest::newRow("font, everything") << wrap(buildFont(FontValues{"Arial, Helvetica, sans-serif", "5", true, "red"}, h5))
                                    << Place::Body;
  QTest::newRow("font, smaller") << wrap(buildFont(FontValues{"", "-1", false, ""}, h5)) << Place::Body;

  // Background sound forms 0, 1 and 2.
  for (int form = 0; form < 3; ++form)
    QTest::newRow(qPrintable(QStringLiteral("sound %1").arg(form)))
        << buildBackgroundSound("sounds/a.mid", form, h5) << Place::Body;
  QTest::newRow("marquee, defaults") << buildMarqueeOpen(MarqueeValues{}, h5) + "Hello" + marqueeClose(h5)
                                     << Place::Body;
  // Every marquee field set at once, to check the fullest start tag.
  MarqueeValues marquee;
  marquee.align = "Middle";
  marquee.height = "50";
  marquee.heightPercent = true;
  marquee.width = "300";
  marquee.behavior = 1;
  marquee.direction = 1;
  marquee.bgColorWanted = true;
  marquee.bgColor = "yellow";
  marquee.hSpace = "4";
  marquee.vSpace = "2";
  QTest::newRow("marquee, everything") << buildMarqueeOpen(marquee, h5) + "Hello" + marqueeClose(h5) << Place::Body;
  QTest::newRow("script block") << typedAtCaret(scriptBlock(h5), "x();") << Place::Body;
  // This form pair is reused below as the container of each form control and of the selection
  // menu.
  const TagPair form = buildFormTags("f", "post", "send.php", h5);
  QTest::newRow("form, everything") << wrap(form, "<p>x</p>") << Place::Body;
  QTest::newRow("form, nothing") << wrap(buildFormTags("", "", "", h5), "<p>x</p>") << Place::Body;
  QTest::newRow("selection menu") << wrap(form, typedAtCaret(selectionMenuBlock(h5), "One")) << Place::Body;
  const std::pair<const char*, FormPiece> pieces[] = {
      {"text field", FormPiece::Text},   {"password", FormPiece::Password}, {"radio", FormPiece::Radio},
      {"checkbox", FormPiece::Checkbox}, {"hidden", FormPiece::Hidden},     {"submit", FormPiece::Submit},
      {"reset", FormPiece::Reset},       {"button", FormPiece::Button},
  };
  // These controls are single tags, so only their open text goes inside the form.
  for (const auto& [name, piece] : pieces)
    QTest::newRow(name) << wrap(form, formPieceTexts(piece, h5).open) << Place::Body;
  QTest::newRow("text area") << wrap(form, wrap(formPieceTexts(FormPiece::TextArea, h5))) << Place::Body;
  // A menu item is placed inside a select with a name, since it only stands inside one.
  QTest::newRow("menu item") << wrap(form, "<select name=\"x\">" + formPieceTexts(FormPiece::MenuItem, h5).open +
                                               "One</select>")
                             << Place::Body;

  // Head rows: the style sheet link and style elements are inserted before </head>.
  QTest::newRow("style sheet link") << buildStyleSheetLink("css/main.css", h5) << Place::Head;
  QTest::newRow("style element") << wrap(styleElement(h5), "p { color: red; }") << Place::Head;
  TypeRuleValues rule;
  rule.selector = ".note";
  rule.fontFamily = "Arial, serif";
  rule.color = "red";
  // Type, link and image rule pieces are joined into one style element, so tidy sees them
  // together.
  QTest::newRow("style rules") << wrap(styleElement(h5), typeRulePieces(rule).join("") + linkRulePieces(h5).join("") +
                                                             imageRulePieces(ImageRuleValues{}, h5).join(""))
                               << Place::Head;
  // Class elements for DIV, SPAN and P, each with class note, wrapping "x".
  for (const char* tag : {"DIV", "SPAN", "P"})
    QTest::newRow(qPrintable(QStringLiteral("class element %1").arg(tag)))
        << wrap(buildClassElement(tag, "note", h5)) << Place::Body;
}

void Html5TidyTest::pageChecksClean() {
  QFETCH(QString, piece);
  QFETCH(Place, place);
  // The temporary directory and the page in it are removed when the slot returns.
  QTemporaryDir dir;
  const QString file = dir.filePath("page.html");
  const QString html = page(piece, place);
  QVERIFY(writeFileBytes(file, html.toUtf8()));
  QProcess tidy;
  // -q quiets tidy's summary and -e makes it report only errors and warnings, without writing the
  // tidied page.
  tidy.start("tidy", {"-q", "-e", file});
  // Fails when tidy takes over 30 seconds or cannot be started.
  QVERIFY(tidy.waitForFinished(30000));
  // Both streams are read, so a message on either of them fails the row.
  const QString report = QString::fromUtf8(tidy.readAllStandardError() + tidy.readAllStandardOutput());
  // The failure message carries the report and the whole page, so the flagged line can be found.
  QVERIFY2(report.isEmpty(), qPrintable(report + "\n" + html));
  // A nonzero exit code fails the row even when nothing was printed.
  QCOMPARE(tidy.exitCode(), 0);
}

// No widget is created, so a GUI-less main is enough.
QTEST_GUILESS_MAIN(Html5TidyTest)
#include "html5_tidy_test.moc"
