// The table, frame and list builders: dialog values in, the texts html1 inserts out, and
// where a count that is not a whole number stops them.
#include <QtTest>

#include "editor/dialogs/FrameBuilder.h"
#include "editor/dialogs/ListBuilder.h"
#include "editor/dialogs/TableBuilder.h"

using namespace orvane;

// Lets TableValues and FrameSlots be QTest data columns and QFETCH types.
Q_DECLARE_METATYPE(TableValues)
Q_DECLARE_METATYPE(FrameSlots)

namespace {
// The builders return their output as pieces that carry their own CRLFs, so they are joined with
// no separator.
QString joined(const Pieces& p) { return p.texts.join(QString()); }

// The example table: width 80 with widthPercent gives width=80%; cellSpacing and valign keep their
// defaults, so they stay out of the HTML1 start tag.
TableValues priceTable() {
  TableValues v;
  v.caption = "Prices";
  v.rows = "2";
  v.columns = "2";
  v.width = "80";
  v.widthPercent = true;
  v.borderWidth = "1";
  v.cellPadding = "4";
  v.align = "center";
  v.cells = {{"a", "b"}, {"c", "d"}};
  return v;
}

// Default values changed only by the given lambda, so each row states just the fields it is about.
template <typename Change>
TableValues defaultsWith(Change change) {
  TableValues v;
  change(v);
  return v;
}

// The frames as choosing `layout` leaves them.
FrameSlots startingFrames(const QString& layout) {
  // Unlike framesWithSources in the tidy test, URLs stay empty, so each frame gets src="";
  // noResize and scrolling keep defaults, which the expected lines show as noresize and
  // scrolling="Auto".
  FrameSlots f;
  for (int i = 0; i < 4; ++i) f[i].name = QStringLiteral("Frame%1").arg(i + 1);
  const FrameLayout& l = frameLayouts()[frameLayoutIndex(layout)];
  // For "3 Frame" the copied sizes come out as rows="20%,*" outside and cols="50%,*" inside.
  f[0].width = l.width1;
  f[0].height = l.height1;
  f[1].width = l.width2;
  f[1].height = l.height2;
  f[2].height = l.height3;
  return f;
}

// Expected FRAME line at starting values: indent 5 for a frame in the outer set, 10 for one inside
// a nested set.
QString frame(int indent, int n) {
  return QString(indent, ' ') +
         QStringLiteral("<FRAME name=\"Frame%1\" src=\"\" scrolling=\"Auto\" noresize>\r\n").arg(n);
}
}  // namespace

// Each _data slot builds rows of inputs and expected output, and its paired slot fetches them and
// compares.
class TableFrameListBuildersTest : public QObject {
  Q_OBJECT
private slots:
  void table_data();
  void table();
  void framesAtStartingValues_data();
  void framesAtStartingValues();
  void framesWithChangedValues_data();
  void framesWithChangedValues();
  void frameUrl_data();
  void frameUrl();
  void lists_data();
  void lists();
  void html5Forms_data();
  void html5Forms();
};

// error holds the expected message, and is empty when the builder runs to the end.
void TableFrameListBuildersTest::table_data() {
  QTest::addColumn<TableValues>("values");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("error");
  // The rows of the 2×2 example: each TR on its own line, each TD tab-indented, then the closing
  // TABLE.
  const QString priceRows =
      "<TR>\r\n\t<TD>a</TD>\r\n\t<TD>b</TD>\r\n</TR>\r\n<TR>\r\n\t<TD>c</TD>\r\n\t<TD>d</TD>\r\n</TR>\r\n</TABLE>\r\n";
  // Attributes come in a fixed order, cellpadding, width, border, align; the caption follows on
  // its own line, indented five spaces.
  QTest::newRow("example") << priceTable()
                           << "<TABLE cellpadding=4 width=80% border=1 align=center>\r\n"
                              "     <CAPTION>Prices</CAPTION>\r\n" +
                                  priceRows
                           << "";
  // A ticked colour adds bgcolor last, the only value written in quotes.
  TableValues yellow = priceTable();
  yellow.bkgColorWanted = true;
  yellow.bkgColor = "yellow";
  QTest::newRow("background colour") << yellow
                                     << "<TABLE cellpadding=4 width=80% border=1 align=center bgcolor=\"yellow\">\r\n"
                                        "     <CAPTION>Prices</CAPTION>\r\n" +
                                            priceRows
                                     << "";
  // A colour picked without ticking the box is ignored: no bgcolor at all.
  TableValues colourNotTicked = priceTable();
  colourNotTicked.bkgColor = "yellow";
  QTest::newRow("colour picked, box not ticked")
      << colourNotTicked
      << "<TABLE cellpadding=4 width=80% border=1 align=center>\r\n     <CAPTION>Prices</CAPTION>\r\n" + priceRows
      << "";
  // With everything at its default the start tag has no attributes, and the default counts give
  // one row of one empty cell.
  QTest::newRow("all defaults") << TableValues() << "<TABLE>\r\n<TR>\r\n\t<TD></TD>\r\n</TR>\r\n</TABLE>\r\n"
                                << "";
  // The full order: cellpadding, cellspacing, width, border, align, valign; width 300 without the
  // percent flag stays bare.
  QTest::newRow("every attribute, spacing and valign") << defaultsWith([](TableValues& v) {
    v.cellPadding = "2";
    v.cellSpacing = "3";
    v.width = "300";
    v.borderWidth = "5";
    v.align = "left";
    v.valign = "top";
  })
                                                       << "<TABLE cellpadding=2 cellspacing=3 width=300 border=5 "
                                                          "align=left valign=top>\r\n<TR>\r\n\t<TD></TD>\r\n</TR>\r\n"
                                                          "</TABLE>\r\n"
                                                       << "";
  // The percent flag with the width at its default writes no width attribute.
  QTest::newRow("percent with width 0") << defaultsWith([](TableValues& v) { v.widthPercent = true; })
                                        << "<TABLE>\r\n<TR>\r\n\t<TD></TD>\r\n</TR>\r\n</TABLE>\r\n"
                                        << "";
  // Zero rows still write the caption and close the table, with no TR.
  QTest::newRow("rows 0") << defaultsWith([](TableValues& v) {
    v.rows = "0";
    v.caption = "C";
  }) << "<TABLE>\r\n     <CAPTION>C</CAPTION>\r\n</TABLE>\r\n"
                          << "";
  // A negative count behaves like zero: no rows and no error.
  QTest::newRow("negative rows") << defaultsWith([](TableValues& v) { v.rows = "-3"; }) << "<TABLE>\r\n</TABLE>\r\n"
                                 << "";
  // Cell text goes in as typed, mark-up included, without escaping.
  QTest::newRow("cell holding mark-up") << defaultsWith([](TableValues& v) { v.cells = {{"<B>x</B>"}}; })
                                        << "<TABLE>\r\n<TR>\r\n\t<TD><B>x</B></TD>\r\n</TR>\r\n</TABLE>\r\n"
                                        << "";
  // The alignment is copied unchecked, so a value typed by hand appears as is.
  QTest::newRow("alignment typed by hand") << defaultsWith([](TableValues& v) { v.align = "justify"; })
                                           << "<TABLE align=justify>\r\n<TR>\r\n\t<TD></TD>\r\n</TR>\r\n</TABLE>\r\n"
                                           << "";
  // An emptied padding still writes cellpadding= with nothing after it, so the attribute is
  // dropped only at its default value, not when blank.
  QTest::newRow("emptied cell padding") << defaultsWith([](TableValues& v) { v.cellPadding = ""; })
                                        << "<TABLE cellpadding=>\r\n<TR>\r\n\t<TD></TD>\r\n</TR>\r\n</TABLE>\r\n"
                                        << "";
  // The grid's size comes from rows and columns, not from cells; each cell the list lacks is
  // written empty.
  QTest::newRow("cells beyond the grid are empty")
      << defaultsWith([](TableValues& v) {
           v.rows = "2";
           v.columns = "2";
           v.cells = {{"a"}};
         })
      << "<TABLE>\r\n<TR>\r\n\t<TD>a</TD>\r\n\t<TD></TD>\r\n</TR>\r\n<TR>\r\n\t<TD></TD>\r\n\t<TD></TD>\r\n</TR>\r\n"
         "</TABLE>\r\n"
      << "";
  // The row count is parsed after the caption is written, so a bad count stops the output there,
  // without </TABLE>, and the message quotes the text as typed.
  QTest::newRow("bad rows stop after the caption") << defaultsWith([](TableValues& v) {
    v.rows = "x";
    v.caption = "C";
  }) << "<TABLE>\r\n     <CAPTION>C</CAPTION>\r\n"
                                                   << "'x' is not a valid integer value";
  // An empty count fails like any other non-integer; with no caption only the start tag is left.
  QTest::newRow("empty rows") << defaultsWith([](TableValues& v) { v.rows = ""; }) << "<TABLE>\r\n"
                              << "'' is not a valid integer value";
  // Columns are parsed only when the first row starts, so "2.5" stops the output right after the
  // first <TR>.
  QTest::newRow("bad columns stop after the first row tag") << defaultsWith([](TableValues& v) {
    v.rows = "3";
    v.columns = "2.5";
  }) << "<TABLE>\r\n<TR>\r\n"
                                                            << "'2.5' is not a valid integer value";
  // With zero rows no row starts, so the columns are never parsed: "zz" gives no error and the
  // table closes normally.
  QTest::newRow("bad columns without rows") << defaultsWith([](TableValues& v) {
    v.rows = "0";
    v.columns = "zz";
  }) << "<TABLE>\r\n</TABLE>\r\n"
                                            << "";
}

// Called without a dialect, so the HTML1 form with uppercase tags is checked; text and error are
// both compared, so a failing row must stop at the right place.
void TableFrameListBuildersTest::table() {
  QFETCH(TableValues, values);
  const Pieces pieces = buildTable(values);
  QTEST(joined(pieces), "text");
  QTEST(pieces.error, "error");
}

void TableFrameListBuildersTest::framesAtStartingValues_data() {
  QTest::addColumn<QString>("layout");
  QTest::addColumn<QString>("text");
  // end closes the outer set; innerEnd closes a nested one, indented five spaces.
  const QString end = "</FRAMESET>\r\n";
  const QString innerEnd = "     </FRAMESET>\r\n";
  QTest::newRow("2 Frame Horizontal") << "2 Frame Horizontal"
                                      << "<FRAMESET rows=\"50%,*\" border=0>\r\n" + frame(5, 1) + frame(5, 2) + end;
  QTest::newRow("2 Frame Vertical") << "2 Frame Vertical"
                                    << "<FRAMESET cols=\"50%,*\" border=0>\r\n" + frame(5, 1) + frame(5, 2) + end;
  // Frame 1 takes the top 20% row and the rest is split 50%,* into frames 2 and 3; this inner set
  // has no border=0, while the one in "3 Frame Vert" does.
  QTest::newRow("3 Frame") << "3 Frame"
                           << "<FRAMESET rows=\"20%,*\" border=0>\r\n" + frame(5, 1) +
                                  "     <FRAMESET cols=\"50%,*\">\r\n" + frame(10, 2) + frame(10, 3) + innerEnd + end;
  QTest::newRow("3 Frame Vert") << "3 Frame Vert"
                                << "<FRAMESET cols=\"50%,*\" border=0>\r\n" + frame(5, 1) +
                                       "     <FRAMESET rows=\"50%,*\" border=0>\r\n" + frame(10, 2) + frame(10, 3) +
                                       innerEnd + end;
  // Three rows 20%,60%,*: the middle row is a nested cols set holding frames 2 and 3, and frame 4
  // is the last row.
  QTest::newRow("4 Frame") << "4 Frame"
                           << "<FRAMESET rows=\"20%,60%,*\" border=0>\r\n" + frame(5, 1) +
                                  "     <FRAMESET cols=\"50%,*\">\r\n" + frame(10, 2) + frame(10, 3) + innerEnd +
                                  frame(5, 4) + end;
  // Two columns, each a nested rows set with border=0 holding two frames; no frame stands in the
  // outer set.
  QTest::newRow("4 Frame Vert") << "4 Frame Vert"
                                << "<FRAMESET cols=\"50%,*\" border=0>\r\n     <FRAMESET rows=\"50%,*\" border=0>\r\n" +
                                       frame(10, 1) + frame(10, 2) + innerEnd +
                                       "     <FRAMESET rows=\"50%,*\" border=0>\r\n" + frame(10, 3) + frame(10, 4) +
                                       innerEnd + end;
}

void TableFrameListBuildersTest::framesAtStartingValues() {
  QFETCH(QString, layout);
  // The lines are joined so the whole text is compared as one string.
  QTEST(buildFrameset(layout, startingFrames(layout)).join(QString()), "text");
}

// These rows compare buildFrameset's list line by line; each element is one line with its CRLF.
void TableFrameListBuildersTest::framesWithChangedValues_data() {
  QTest::addColumn<QString>("layout");
  QTest::addColumn<FrameSlots>("frames");
  QTest::addColumn<QStringList>("lines");
  FrameSlots example = startingFrames("3 Frame");
  // A typed URL lands only in frame 1's src.
  example[0].url = "top.htm";
  QTest::newRow("example") << "3 Frame" << example
                           << QStringList{
                                  "<FRAMESET rows=\"20%,*\" border=0>\r\n",
                                  "     <FRAME name=\"Frame1\" src=\"top.htm\" scrolling=\"Auto\" noresize>\r\n",
                                  "     <FRAMESET cols=\"50%,*\">\r\n",
                                  "          <FRAME name=\"Frame2\" src=\"\" scrolling=\"Auto\" noresize>\r\n",
                                  "          <FRAME name=\"Frame3\" src=\"\" scrolling=\"Auto\" noresize>\r\n",
                                  "     </FRAMESET>\r\n",
                                  "</FRAMESET>\r\n"};
  // Unticking noResize drops the noresize word, scrolling is written as typed, and a renamed frame
  // 1 appears under its new name.
  FrameSlots resizable = startingFrames("2 Frame Horizontal");
  resizable[1].noResize = false;
  resizable[1].scrolling = "No";
  resizable[0].name = "menu";
  QTest::newRow("no resize unticked on frame 2")
      << "2 Frame Horizontal" << resizable
      << QStringList{"<FRAMESET rows=\"50%,*\" border=0>\r\n",
                     "     <FRAME name=\"menu\" src=\"\" scrolling=\"Auto\" noresize>\r\n",
                     "     <FRAME name=\"Frame2\" src=\"\" scrolling=\"No\">\r\n", "</FRAMESET>\r\n"};
  // The two heights are written as typed and the last row stays "*", even though 50% and 50%
  // already add up to 100%.
  FrameSlots full = startingFrames("4 Frame");
  full[0].height = "50%";
  full[1].height = "50%";
  QTest::newRow("4 Frame heights adding up to 100%") << "4 Frame" << full
                                                     << QStringList{"<FRAMESET rows=\"50%,50%,*\" border=0>\r\n",
                                                                    frame(5, 1),
                                                                    "     <FRAMESET cols=\"50%,*\">\r\n",
                                                                    frame(10, 2),
                                                                    frame(10, 3),
                                                                    "     </FRAMESET>\r\n",
                                                                    frame(5, 4),
                                                                    "</FRAMESET>\r\n"};
  FrameSlots hundred = startingFrames("2 Frame Horizontal");
  hundred[0].height = "100%";
  // A height of 100% is written as is, still followed by "*".
  QTest::newRow("height typed as 100%") << "2 Frame Horizontal" << hundred
                                        << QStringList{"<FRAMESET rows=\"100%,*\" border=0>\r\n", frame(5, 1),
                                                       frame(5, 2), "</FRAMESET>\r\n"};
  // A text that names no layout gives an empty list.
  QTest::newRow("start text") << "Click here to begin -->" << startingFrames("3 Frame") << QStringList{};
  // Layout names are matched with case: "3 frame" matches nothing and gives an empty list.
  QTest::newRow("layout name in other case") << "3 frame" << startingFrames("3 Frame") << QStringList{};
}

void TableFrameListBuildersTest::framesWithChangedValues() {
  QFETCH(QString, layout);
  QFETCH(FrameSlots, frames);
  QTEST(buildFrameset(layout, frames), "lines");
}

void TableFrameListBuildersTest::frameUrl_data() {
  QTest::addColumn<QString>("picked");
  QTest::addColumn<QString>("document");
  QTest::addColumn<QString>("paneFolder");
  QTest::addColumn<QString>("url");
  // Folders are compared ignoring case; the result is the lowercased file name, Top.HTM giving
  // top.htm.
  QTest::newRow("beside the document") << "C:\\Web\\Site\\Top.HTM"
                                       << "C:\\web\\site\\index.html"
                                       << ""
                                       << "top.htm";
  // A file below the document's folder gives a relative path with forward slashes, all lowercased.
  QTest::newRow("below the document") << "C:\\web\\site\\Pages\\Menu.htm"
                                      << "C:\\web\\site\\index.html"
                                      << ""
                                      << "pages/menu.htm";
  // On another drive no relative path exists, so the whole path comes back lowercased with forward
  // slashes.
  QTest::newRow("another drive") << "D:\\Pics\\Menu.HTM"
                                 << "C:\\web\\site\\index.html"
                                 << ""
                                 << "d:/pics/menu.htm";
  // Surrounding quotes are removed and the blank inside the name is kept.
  QTest::newRow("quoted name with a blank") << "\"C:\\web\\site\\My Page.htm\""
                                            << "C:\\web\\site\\index.html"
                                            << ""
                                            << "my page.htm";
  // With no document path the pane's folder is the base, so /home/u/Site/Sub/A.htm becomes
  // sub/a.htm.
  QTest::newRow("untitled document: the pane's folder") << "/home/u/Site/Sub/A.htm"
                                                        << ""
                                                        << "/home/u/Site"
                                                        << "sub/a.htm";
}

void TableFrameListBuildersTest::frameUrl() {
  QFETCH(QString, picked);
  QFETCH(QString, document);
  QFETCH(QString, paneFolder);
  QTEST(FrameUrl(picked, document, paneFolder), "url");
}

// count is text, parsed by the builder; items are the entries in order.
void TableFrameListBuildersTest::lists_data() {
  QTest::addColumn<QString>("kind");  // "OL" with its type index, or "UL" with its bullet
  QTest::addColumn<int>("type");
  QTest::addColumn<QString>("count");
  QTest::addColumn<QStringList>("items");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("error");
  // Type 0 writes no type attribute; a count of 1 with no items gives one empty LI, and LI is
  // never closed in this form.
  QTest::newRow("ordered at its defaults") << "OL" << 0 << "1" << QStringList{} << "<OL>\r\n\t<LI>\r\n</OL>\r\n"
                                           << "";
  // Type 4 gives type=i and type 1 below gives type=A, both unquoted.
  QTest::newRow("ordered small roman") << "OL" << 4 << "2" << QStringList{"x", "y"}
                                       << "<OL type=i>\r\n\t<LI>x\r\n\t<LI>y\r\n</OL>\r\n"
                                       << "";
  QTest::newRow("ordered capital letters")
      << "OL" << 1 << "1" << QStringList{"<B>x</B>"} << "<OL type=A>\r\n\t<LI><B>x</B>\r\n</OL>\r\n"
      << "";
  // A count of 0 writes no item even when one is given.
  QTest::newRow("ordered count 0") << "OL" << 0 << "0" << QStringList{"x"} << "<OL>\r\n</OL>\r\n"
                                   << "";
  // A bad count leaves only the start tag, here with type 2 written as type=a, and reports the
  // text.
  QTest::newRow("ordered bad count") << "OL" << 2 << "two" << QStringList{"x"} << "<OL type=a>\r\n"
                                     << "'two' is not a valid integer value";
  // Disc writes no type attribute; a count of 3 with one item adds two empty LI.
  QTest::newRow("unordered disc, items beyond the grid empty")
      << "UL" << int(BulletType::Disc) << "3" << QStringList{"a"} << "<UL>\r\n\t<LI>a\r\n\t<LI>\r\n\t<LI>\r\n</UL>\r\n"
      << "";
  QTest::newRow("unordered square") << "UL" << int(BulletType::Square) << "1" << QStringList{"s"}
                                    << "<UL type=square>\r\n\t<LI>s\r\n</UL>\r\n"
                                    << "";
  QTest::newRow("unordered circle count 0")
      << "UL" << int(BulletType::Circle) << "0" << QStringList{} << "<UL type=circle>\r\n</UL>\r\n"
      << "";
  QTest::newRow("unordered empty count") << "UL" << int(BulletType::Disc) << "" << QStringList{} << "<UL>\r\n"
                                         << "'' is not a valid integer value";
}

// For "UL" the int column is cast back to BulletType.
void TableFrameListBuildersTest::lists() {
  QFETCH(QString, kind);
  QFETCH(int, type);
  QFETCH(QString, count);
  QFETCH(QStringList, items);
  const Pieces pieces =
      kind == "OL" ? buildOrderedList(type, count, items) : buildUnorderedList(BulletType(type), count, items);
  QTEST(joined(pieces), "text");
  QTEST(pieces.error, "error");
}

// The same builders writing HTML5: the table's looks as CSS, closed list items, and frame
// sets as flex boxes of iframes behind a note.
void TableFrameListBuildersTest::html5Forms_data() {
  // The builders are called in the data slot, so the test slot only compares.
  QTest::addColumn<QString>("actual");
  QTest::addColumn<QString>("expected");
  const Dialect h5 = Dialect::Html5;
  // The defaults give lowercase tags and no style attribute.
  QTest::newRow("table at its defaults") << joined(buildTable(TableValues{}, h5))
                                         << "<table>\r\n<tr>\r\n\t<td></td>\r\n</tr>\r\n</table>\r\n";
  // Width and border become table style, a border of 1 giving 1px outset on the table and 1px
  // inset on each cell; padding 4 moves to every td, and center becomes auto left and right
  // margins.
  QTest::newRow("price table") << joined(buildTable(priceTable(), h5))
                               << "<table style=\"width:80%;border:1px outset;margin-left:auto;margin-right:auto\">\r\n"
                                  "     <caption>Prices</caption>\r\n"
                                  "<tr>\r\n"
                                  "\t<td style=\"padding:4px;border:1px inset\">a</td>\r\n"
                                  "\t<td style=\"padding:4px;border:1px inset\">b</td>\r\n"
                                  "</tr>\r\n"
                                  "<tr>\r\n"
                                  "\t<td style=\"padding:4px;border:1px inset\">c</td>\r\n"
                                  "\t<td style=\"padding:4px;border:1px inset\">d</td>\r\n"
                                  "</tr>\r\n"
                                  "</table>\r\n";
  // tableTag gives only the start tag line; spacing becomes border-spacing, right alignment
  // float:right and the ticked colour background-color.
  QTest::newRow("table spacing, float, valign, colour")
      << tableTag(defaultsWith([](TableValues& v) {
                    v.cellSpacing = "2";
                    v.align = "right";
                    v.bkgColorWanted = true;
                    v.bkgColor = "yellow";
                  }),
                  h5)
      << "<table style=\"border-spacing:2px;float:right;background-color:yellow\">\r\n";
  // A bad row count stops HTML5 output after the start tag too; the caption is empty, so nothing
  // else is written.
  QTest::newRow("table with a bad row count")
      << joined(buildTable(defaultsWith([](TableValues& v) { v.rows = "x"; }), h5)) << "<table>\r\n";
  // HTML5 quotes the type and closes each li.
  QTest::newRow("ordered, capital letters") << joined(buildOrderedList(1, "2", {"x", "y"}, h5))
                                            << "<ol type=\"A\">\r\n\t<li>x</li>\r\n\t<li>y</li>\r\n</ol>\r\n";
  // The bullet becomes a list-style-type style instead of a type attribute.
  QTest::newRow("unordered circle") << joined(buildUnorderedList(BulletType::Circle, "1", {"a"}, h5))
                                    << "<ul style=\"list-style-type:circle\">\r\n\t<li>a</li>\r\n</ul>\r\n";
  // "|" marks the caret: the text before it ends at <dt>, and the text after ends at </dl> with no
  // CRLF.
  QTest::newRow("definition list") << definitionListBlock(h5).before.join("") + "|" +
                                          definitionListBlock(h5).after.join("")
                                   << "<dl>\r\n\t<dt>|\r\n\t<dd>\r\n</dl>";
  // Each HTML5 frame set begins with this comment line.
  const QString note = "<!-- HTML5 has no frameset: the frames are iframes in flexible boxes, inside the body -->\r\n";
  // Expected iframe line: name and title are both Frame n, then the flex style and border:0.
  auto iframe = [](int indent, int n, const QString& flex) {
    return QString(indent, ' ') +
           QStringLiteral("<iframe name=\"Frame%1\" src=\"\" title=\"Frame%1\" style=\"%2;border:0\"></iframe>\r\n")
               .arg(n)
               .arg(flex);
  };
  // Rows become a column-direction flex box of full viewport height; the first frame keeps a fixed
  // 50% basis and the "*" frame takes the rest with flex:1.
  QTest::newRow("2 Frame Horizontal")
      << buildFrameset("2 Frame Horizontal", startingFrames("2 Frame Horizontal"), h5).join("")
      << note + "<div style=\"display:flex;flex-direction:column;height:100vh\">\r\n" + iframe(5, 1, "flex:0 0 50%") +
             iframe(5, 2, "flex:1") + "</div>\r\n";
  // The 20%,60%,* rows become flex:0 0 20%, a nested row box at flex:0 0 60%, and flex:1; inside
  // that box frame 2 takes 50% and frame 3 the rest.
  QTest::newRow("4 Frame") << buildFrameset("4 Frame", startingFrames("4 Frame"), h5).join("")
                           << note + "<div style=\"display:flex;flex-direction:column;height:100vh\">\r\n" +
                                  iframe(5, 1, "flex:0 0 20%") + "     <div style=\"display:flex;flex:0 0 60%\">\r\n" +
                                  iframe(10, 2, "flex:0 0 50%") + iframe(10, 3, "flex:1") + "     </div>\r\n" +
                                  iframe(5, 4, "flex:1") + "</div>\r\n";
  // Columns make the outer box a row box; each column is a column box, the first at 50% and the
  // second at flex:1.
  QTest::newRow("4 Frame Vert") << buildFrameset("4 Frame Vert", startingFrames("4 Frame Vert"), h5).join("")
                                << note + "<div style=\"display:flex;height:100vh\">\r\n" +
                                       "     <div style=\"display:flex;flex-direction:column;flex:0 0 50%\">\r\n" +
                                       iframe(10, 1, "flex:0 0 50%") + iframe(10, 2, "flex:1") + "     </div>\r\n" +
                                       "     <div style=\"display:flex;flex-direction:column;flex:1\">\r\n" +
                                       iframe(10, 3, "flex:0 0 50%") + iframe(10, 4, "flex:1") + "     </div>\r\n" +
                                       "</div>\r\n";
  // With no layout chosen the output is empty, the note included.
  QTest::newRow("no layout chosen") << buildFrameset("Click here to begin -->", startingFrames("3 Frame"), h5).join("")
                                    << "";
}

void TableFrameListBuildersTest::html5Forms() {
  QFETCH(QString, actual);
  QTEST(actual, "expected");
}

// Builds a main that creates the application object and runs every slot.
QTEST_MAIN(TableFrameListBuildersTest)
#include "tableframelist_builders_test.moc"
