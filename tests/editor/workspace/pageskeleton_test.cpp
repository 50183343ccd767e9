// The page skeleton of a new HTML page: its lines for the answers given and the line the
// caret goes to.
#include "editor/workspace/PageSkeleton.h"

#include <QtTest>

using namespace orvane;

namespace {
PageAnswers defaults() {
  PageAnswers a;
  a.backgroundColor = "white";
  a.textColor = "black";
  a.linkColor = "blue";
  a.visitedLinkColor = "purple";
  a.activeLinkColor = "red";
  return a;
}
const QString kDefaultBody =
    QStringLiteral("<BODY bgcolor=\"white\" text=\"black\" link=\"blue\" vlink=\"purple\" alink=\"red\">");
}  // namespace

Q_DECLARE_METATYPE(PageAnswers)

class PageSkeletonTest : public QObject {
  Q_OBJECT
private slots:
  void lines_data();
  void lines();
};

void PageSkeletonTest::lines_data() {
  QTest::addColumn<PageAnswers>("answers");
  QTest::addColumn<QStringList>("expected");
  QTest::addColumn<int>("caretLine");

  QTest::newRow("defaults") << defaults()
                            << QStringList{"<HTML>", "", "<HEAD>", "<TITLE></TITLE>", "</HEAD>", "", kDefaultBody,
                                           "",       "", "",       "</BODY>",         "</HTML>"}
                            << 8;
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

void PageSkeletonTest::lines() {
  QFETCH(PageAnswers, answers);
  QFETCH(QStringList, expected);
  QFETCH(int, caretLine);
  const PageSkeleton page = buildPageSkeleton(answers);
  QCOMPARE(page.lines, expected);
  QCOMPARE(page.caretLine, caretLine);
  // The caret's line is the middle one of the three empty lines before </BODY>.
  QCOMPARE(page.lines.at(caretLine - 1), QString());
  QCOMPARE(page.lines.at(caretLine + 1), QString());
  QCOMPARE(page.lines.at(caretLine + 2), QStringLiteral("</BODY>"));
}

QTEST_MAIN(PageSkeletonTest)
#include "pageskeleton_test.moc"
