// The page skeleton of a new HTML page: its lines for the answers given and the line the
// caret goes to.
#include "editor/workspace/PageSkeleton.h"

#include <QtTest>

using namespace orvane;

namespace {
// Sets only the five colours, which the body line always carries. Every other answer keeps its
// default, so each row below changes just the fields it is about.
PageAnswers defaults() {
  PageAnswers a;
  a.backgroundColor = "white";
  a.textColor = "black";
  a.linkColor = "blue";
  a.visitedLinkColor = "purple";
  a.activeLinkColor = "red";
  return a;
}
// The BODY line that defaults() yields in the old dialect. The attributes come in the fixed order
// bgcolor, text, link, vlink, alink, and rows compare it word for word.
const QString kDefaultBody =
    QStringLiteral("<BODY bgcolor=\"white\" text=\"black\" link=\"blue\" vlink=\"purple\" alink=\"red\">");
}  // namespace

// Lets QTest::addColumn<PageAnswers> and QFETCH carry the struct through QVariant; without it the
// data table would not compile.
Q_DECLARE_METATYPE(PageAnswers)

class PageSkeletonTest : public QObject {
  Q_OBJECT
private slots:
  void lines_data();
  void lines();
  void html5Lines_data();
  void html5Lines();
};

// Each row gives the answers, the whole page line by line, and the caret's index. The caret moves
// with the head's length: the defaults give 12 lines and caret 8; each META line pushes everything
// down one, giving 9 with one META and 10 with both.
void PageSkeletonTest::lines_data() {
  QTest::addColumn<PageAnswers>("answers");
  QTest::addColumn<QStringList>("expected");
  QTest::addColumn<int>("caretLine");

  // Traced: 0 <HTML>, 1 empty, 2 <HEAD>, 3 <TITLE>, 4 </HEAD>, 5 empty, 6 BODY, 7 to 9 empty, 10
  // </BODY>, 11 </HTML>. Caret 8 is the middle of the three empty lines.
  QTest::newRow("defaults") << defaults()
                            << QStringList{"<HTML>", "", "<HEAD>", "<TITLE></TITLE>", "</HEAD>", "", kDefaultBody,
                                           "",       "", "",       "</BODY>",         "</HTML>"}
                            << 8;
  // The description's META line comes right after TITLE and before </HEAD>. The title text goes
  // between the TITLE tags.
  PageAnswers description = defaults();
  description.title = "Home";
  description.metaDescription = "About us";
  QTest::newRow("only the description") << description
                                        << QStringList{"<HTML>",
                                                       "",
                                                       "<HEAD>",
                                                       "<TITLE>Home</TITLE>",
                                                       "<META name=\"description\" content=\"About us\">",
                                                       "</HEAD>",
                                                       "",
                                                       kDefaultBody,
                                                       "",
                                                       "",
                                                       "",
                                                       "</BODY>",
                                                       "</HTML>"}
                                        << 9;
  // The title's quotes and angle brackets come out unescaped. The colour is passed through as
  // given. The background image is added as the last BODY attribute, after alink.
  PageAnswers everything = defaults();
  everything.title = "T \"q\" <b>";
  everything.metaDescription = "d";
  everything.metaKeywords = "k1, k2";
  everything.backgroundImage = "img/bg.gif";
  everything.backgroundColor = "#4080FF";
  QTest::newRow("everything, unescaped")
      << everything
      << QStringList{"<HTML>",
                     "",
                     "<HEAD>",
                     "<TITLE>T \"q\" <b></TITLE>",
                     "<META name=\"description\" content=\"d\">",
                     "<META name=\"keywords\" content=\"k1, k2\">",
                     "</HEAD>",
                     "",
                     "<BODY bgcolor=\"#4080FF\" text=\"black\" link=\"blue\" vlink=\"purple\" alink=\"red\" "
                     "background=\"img/bg.gif\">",
                     "",
                     "",
                     "",
                     "</BODY>",
                     "</HTML>"}
      << 10;
  // Keywords without a description give only the keywords META line. An empty title still gives an
  // empty TITLE element.
  PageAnswers keywords = defaults();
  keywords.metaKeywords = "k";
  QTest::newRow("only the keywords") << keywords << QStringList{"<HTML>",
                                                                "",
                                                                "<HEAD>",
                                                                "<TITLE></TITLE>",
                                                                "<META name=\"keywords\" content=\"k\">",
                                                                "</HEAD>",
                                                                "",
                                                                kDefaultBody,
                                                                "",
                                                                "",
                                                                "",
                                                                "</BODY>",
                                                                "</HTML>"}
                                     << 9;
}

// Checks the whole page and the caret index against the row, then checks the caret's neighbours
// separately, so a row with a wrong caret number fails even if its line list matches.
void PageSkeletonTest::lines() {
  QFETCH(PageAnswers, answers);
  QFETCH(QStringList, expected);
  QFETCH(int, caretLine);
  // Called with one argument, it builds the uppercase old-style page that the rows expect.
  const PageSkeleton page = buildPageSkeleton(answers);
  QCOMPARE(page.lines, expected);
  QCOMPARE(page.caretLine, caretLine);
  // The caret's line is the middle one of the three empty lines before </BODY>.
  QCOMPARE(page.lines.at(caretLine - 1), QString());
  QCOMPARE(page.lines.at(caretLine + 1), QString());
  QCOMPARE(page.lines.at(caretLine + 2), QStringLiteral("</BODY>"));
}

// The HTML5 page has no caret column. The shared top carries the language answer in the html tag,
// and the shared tail holds the link colour rules, the close of head and an attribute-free body.
void PageSkeletonTest::html5Lines_data() {
  QTest::addColumn<PageAnswers>("answers");
  QTest::addColumn<QStringList>("expected");
  const QStringList top = {"<!DOCTYPE html>", "<html lang=\"de-CH\">", "<head>", "<meta charset=\"utf-8\">",
                           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"};
  // The three link colours become CSS rules inside the style block instead of BODY attributes, and
  // <body> itself takes no attributes.
  const QStringList links = {"a:link { color: blue; }",
                             "a:visited { color: purple; }",
                             "a:active { color: red; }",
                             "</style>",
                             "</head>",
                             "",
                             "<body>",
                             "",
                             "",
                             "",
                             "</body>",
                             "</html>"};
  // The background and text colours become one `body` rule. The title goes between the head's
  // fixed lines and <style>.
  PageAnswers plain = defaults();
  plain.language = "de-CH";
  plain.title = "Home";
  // 5 top lines, then title, <style> and the body rule, then 12 tail lines: 20 lines in all.
  QTest::newRow("defaults") << plain
                            << top +
                                   QStringList{"<title>Home</title>", "<style>",
                                               "body { background-color: white; color: black; }"} +
                                   links;
  // Both META lines go after <title> and before <style>. The image is appended to the body rule as
  // background-image with a quoted url().
  PageAnswers everything = plain;
  everything.metaDescription = "About us";
  everything.metaKeywords = "a, b";
  everything.backgroundImage = "img/bg.png";
  QTest::newRow("meta lines and background image")
      << everything
      << top +
             QStringList{"<title>Home</title>", "<meta name=\"description\" content=\"About us\">",
                         "<meta name=\"keywords\" content=\"a, b\">", "<style>",
                         "body { background-color: white; color: black; background-image: url(\"img/bg.png\"); }"} +
             links;
}

void PageSkeletonTest::html5Lines() {
  QFETCH(PageAnswers, answers);
  QFETCH(QStringList, expected);
  // Dialect::Html5 picks the lowercase, CSS-styled page.
  const PageSkeleton page = buildPageSkeleton(answers, Dialect::Html5);
  QCOMPARE(page.lines, expected);
  // Typing starts on the middle one of the three empty lines before </body>.
  QCOMPARE(page.lines.mid(page.caretLine - 1, 4), QStringList({"", "", "", "</body>"}));
}

// QTEST_MAIN supplies main() and runs every private slot. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(PageSkeletonTest)
#include "pageskeleton_test.moc"
