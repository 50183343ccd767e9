// The HTML check and tidy up: problems placed on the page's own bytes with the status bar's
// columns, tidy's own texts, the terminal command beside the `tidy` program on real pages.
#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include "editor/checking/CheckCommand.h"
#include "editor/checking/HtmlCheck.h"
#include "tests/support/TestFiles.h"

using namespace orvane;

namespace {

// The checked-in pages live under the source tree named by ORVANE_SOURCE_DIR, so that variable
// must be set for the page tests to find them.
QString pagesFolder() {
  return qEnvironmentVariable("ORVANE_SOURCE_DIR") + QStringLiteral("/tests/editor/checking/pages/");
}

QByteArray page(const char* name) { return readFileBytes(pagesFolder() + QLatin1String(name)); }

// "LINE:COLUMN: Kind: text" for each problem, in tidy's order.
QStringList described(const QList<Problem>& problems) {
  QStringList lines;
  // Any severity other than Error is written as Warning, the only two kinds tidy's own report
  // lines use, so these lines can be compared with tidySays.
  for (const Problem& p : problems)
    lines << QStringLiteral("%1:%2: %3: %4")
                 .arg(p.line)
                 .arg(p.column)
                 .arg(p.severity == ProblemSeverity::Error ? QStringLiteral("Error") : QStringLiteral("Warning"),
                      p.message);
  return lines;
}

// What `tidy` itself says, as "FILE:LINE:COLUMN: Kind: text" lines (its Info lines and the
// closing advice left out).
QStringList tidySays(const QString& file, const QByteArray& bytes) {
  QProcess tidy;
  // Tidy gets the options that the check itself uses for these bytes, with the file path last, so
  // both report on the same terms.
  QStringList arguments = equivalentTidyArguments(bytes);
  arguments << file;
  tidy.start(QStringLiteral("tidy"), arguments);
  // Waits at most 60 seconds; whatever tidy wrote to standard error by then is parsed.
  tidy.waitForFinished(60000);
  // Only lines shaped as "line N column M - Warning|Error: text" match; every other line tidy
  // prints is dropped by the loop below.
  static const QRegularExpression report(QStringLiteral(R"(^line (\d+) column (\d+) - (Warning|Error): (.*)$)"));
  QStringList lines;
  for (const QString& line : QString::fromUtf8(tidy.readAllStandardError()).split(QLatin1Char('\n'))) {
    const auto m = report.match(line);
    if (m.hasMatch())
      lines << QStringLiteral("%1:%2:%3: %4: %5").arg(file, m.captured(1), m.captured(2), m.captured(3), m.captured(4));
  }
  return lines;
}

QStringList checkCommandSays(const QString& file, int* status = nullptr) {
  QByteArray out;
  QByteArray err;
  // Runs the check command in this process on one file with no further options, the same call the
  // program makes for "--check".
  const int exit = runCheckCommand({QFile::encodeName(file)}, {}, out, err);
  if (status) *status = exit;
  QStringList lines = QString::fromUtf8(out).split(QLatin1Char('\n'));
  // The newline after the last report line leaves one empty piece, and a report with no lines
  // leaves only that piece; removing empty pieces leaves only report lines.
  lines.removeAll(QString());
  return lines;
}

// Real pages: this project's own and those the installed packages' documentation ships,
// every one of them up to 40, spread over the list.
QStringList realPages() {
  QStringList found;
  QDirIterator it(QStringLiteral("/usr/share/doc"), {QStringLiteral("*.html"), QStringLiteral("*.htm")}, QDir::Files,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    // Only files under 512 KiB, and none under a "/geany" path, are candidates.
    if (QFileInfo(path).size() < 512 * 1024 && !path.contains(QLatin1String("/geany"))) found << path;
  }
  // Sorting fixes the order, so the same installed files give the same choice on each run.
  found.sort();
  QStringList chosen;
  // Every step-th file is taken: 1000 candidates give step 25 and 40 pages; 100 give step 2 and 50
  // pages; 30 give step 1 and all 30.
  const int step = qMax(1, int(found.size()) / 40);
  for (int i = 0; i < found.size(); i += step) chosen << found.at(i);
  // The project's own pages and its help file are added after the sampled ones, whatever the
  // sample holds.
  for (const QString& name : QDir(pagesFolder()).entryList({QStringLiteral("*.html")}, QDir::Files))
    chosen << pagesFolder() + name;
  chosen << qEnvironmentVariable("ORVANE_SOURCE_DIR") + QStringLiteral("/editor/data/orvane.hlp");
  return chosen;
}

}  // namespace

// QtTest runs each private slot as one test; a slot ending in "_data" supplies the rows for the
// slot of the same name.
class HtmlCheckTest : public QObject {
  Q_OBJECT

private slots:
  // An unclosed element, a misspelt attribute and an IMG without alt text, each at its
  // exact line and column (the line holds a tab and an "é": one column each).
  void mustShowPageIsMarkedWhereTheFaultsAre() {
    const QByteArray bytes = page("must-show.html");
    const CheckResult result = checkHtml(bytes);
    // The expected order follows tidy's report, not the page: the line-9 problem comes before the
    // line-8 one.
    QCOMPARE(described(result.problems), QStringList({
                                             QStringLiteral("7:1: Warning: missing </div>"),
                                             QStringLiteral("9:2: Warning: <img> lacks \"alt\" attribute"),
                                             QStringLiteral("8:13: Warning: <a> proprietary attribute \"hrf\""),
                                         }));
    QCOMPARE(result.errors, 0);
    QCOMPARE(result.warnings, 3);
    // The marks cover the tags named.
    QCOMPARE(bytes.mid(result.problems[0].position, result.problems[0].length), QByteArray("<div class=\"box\">"));
    QCOMPARE(bytes.mid(result.problems[1].position, result.problems[1].length), QByteArray("<img src=\"cat.png\">"));
    QCOMPARE(bytes.mid(result.problems[2].position, result.problems[2].length), QByteArray("<a hrf=\"next.html\">"));
  }

  // Columns as the status bar counts them, whatever the line ends and the encoding.
  void columnsCountAsTheStatusBarDoes_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("encoding");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<QByteArray>("marked");
    const QByteArray head = "<!DOCTYPE html>\n<html><head><title>t</title></head><body>\n";
    // Two tabs count one column each, so the IMG starts at column 3.
    QTest::newRow("tab is one column") << head + "\t\t<img src=a>\n</body></html>\n"
                                       << QByteArray("utf8") << 3 << 3 << QByteArray("<img src=a>");
    // A four-byte and a three-byte UTF-8 sequence count one column each, and with the space after
    // them the IMG starts at column 4.
    QTest::newRow("four-byte character is one") << head + "\xF0\x9F\x98\x80\xE2\x82\xAC <img src=a>\n</body></html>\n"
                                                << QByteArray("utf8") << 3 << 4 << QByteArray("<img src=a>");
    // The lone 0xE9 byte is not valid UTF-8, so the page reads as latin1; "caf", that byte and a
    // space are five columns, and the IMG starts at column 6.
    QTest::newRow("latin-1 byte is one") << head + "caf\xE9 <img src=a>\n</body></html>\n"
                                         << QByteArray("latin1") << 3 << 6 << QByteArray("<img src=a>");
    // The meta charset selects windows-1252; two one-byte quote marks, six letters and a space
    // make nine columns, so the IMG starts at column 10.
    QTest::newRow("declared windows-1252")
        << QByteArray(
               "<!DOCTYPE html>\n<html><head><meta charset=windows-1252><title>t</title></head><body>\n"
               "\x93quoted\x94 <img src=a>\n</body></html>\n")
        << QByteArray("win1252") << 3 << 10 << QByteArray("<img src=a>");
    QTest::newRow("CR LF line ends") << QByteArray(head).replace("\n", "\r\n") + "  <img src=a>\r\n</body></html>\r\n"
                                     << QByteArray("utf8") << 3 << 3 << QByteArray("<img src=a>");
    QTest::newRow("lone CR line ends") << QByteArray(head).replace("\n", "\r") + "<p>ab\r<img src=a>\r</body></html>\r"
                                       << QByteArray("utf8") << 4 << 1 << QByteArray("<img src=a>");
    QTest::newRow("byte-order mark counts on line 1")
        << QByteArray("\xEF\xBB\xBF<img src=a>\n") << QByteArray("utf8") << 1 << 2 << QByteArray("<img src=a>");
  }
  void columnsCountAsTheStatusBarDoes() {
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, encoding);
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(QByteArray, marked);
    // First confirms which decoding the row exercises, so a column mismatch cannot come from
    // reading the page in another encoding.
    QCOMPARE(inputEncodingFor(bytes), encoding);
    const CheckResult result = checkHtml(bytes);
    // Only the missing-alt problem is looked for, since rows such as the one without a doctype may
    // raise other warnings too.
    const auto alt = std::find_if(result.problems.begin(), result.problems.end(),
                                  [](const Problem& p) { return p.message.contains(QLatin1String("lacks \"alt\"")); });
    QVERIFY(alt != result.problems.end());
    QCOMPARE(alt->line, line);
    QCOMPARE(alt->column, column);
    QCOMPARE(bytes.mid(alt->position, alt->length), marked);
  }

  // Every error is told, not only tidy's default first six, and errors count apart.
  void everyErrorIsReported() {
    const CheckResult result = checkHtml(page("many-errors.html"));
    // Errors are counted apart from warnings: all 8 errors must be there, with more than 8
    // warnings besides.
    QCOMPARE(result.errors, 8);
    QVERIFY(result.warnings > 8);
    const QStringList lines = described(result.problems);
    QVERIFY(lines.contains(QStringLiteral("6:84: Error: <uu> is not recognized!")));
  }

  // The terminal command says what tidy says on the same pages with the same options:
  // lines, columns and texts, in tidy's order.
  void checkCommandMatchesTidyOnRealPages() {
    SKIP_UNLESS_INSTALLED("tidy");
    const QStringList pages = realPages();
    QVERIFY2(pages.size() > 8, "too few pages found");
    int compared = 0;
    for (const QString& file : pages) {
      QByteArray bytes = readFileBytes(file);
      // Where tidy counts differently from the status bar (a byte-order mark, a lone CR)
      // the pages are told apart by the cases above.
      if (bytes.startsWith("\xEF\xBB\xBF") ||
          QRegularExpression(QStringLiteral("\r(?!\n)")).match(QString::fromLatin1(bytes)).hasMatch())
        continue;
      const QStringList ours = checkCommandSays(file);
      // The whole lists are compared, so order, columns and texts must all match.
      QCOMPARE(ours, tidySays(file, bytes));
      ++compared;
    }
    // Checked after skipping, so enough pages must have actually been compared, not merely found.
    QVERIFY(compared > 8);
  }

  // Exit status: errors fail, warnings alone pass, a missing page or configuration cannot
  // run; "--config" reads the author's tidy options.
  void checkCommandStatus() {
    QTemporaryDir dir;
    const QString clean = dir.filePath(QStringLiteral("clean.html"));
    QVERIFY(
        writeFileBytes(clean, "<!DOCTYPE html>\n<html><head><title>t</title></head><body><p>x</p></body></html>\n"));
    const QString quiet = dir.filePath(QStringLiteral("quiet.cfg"));
    QVERIFY(writeFileBytes(quiet, "show-warnings: no\n"));
    const QString mute = dir.filePath(QStringLiteral("mute.cfg"));
    QVERIFY(writeFileBytes(mute, "mute: MISSING_ENDTAG_FOR\n"));
    const QByteArray warnings = QFile::encodeName(pagesFolder() + QStringLiteral("must-show.html"));
    const QByteArray errors = QFile::encodeName(pagesFolder() + QStringLiteral("many-errors.html"));
    struct Case {
      QList<QByteArray> arguments;
      int status;
      int reportLines;
      QByteArray err;
    };
    // Each case gives the arguments, the exit status, the number of standard-output lines (-1
    // leaves it unchecked) and the standard-error text.
    const QList<Case> cases = {
        {{QFile::encodeName(clean)}, 0, 0, ""},
        {{warnings}, 0, 3, ""},
        {{warnings, errors}, 1, -1, ""},
        {{"--config", QFile::encodeName(quiet), warnings}, 0, 0, ""},
        {{"--config", QFile::encodeName(mute), warnings}, 0, 2, ""},
        {{dir.filePath(QStringLiteral("gone.html")).toUtf8(), warnings},
         2,
         3,
         "Cannot open file " + dir.filePath(QStringLiteral("gone.html")).toUtf8() + "\n"},
        {{"--config", "/nonexistent/tidy.cfg", warnings},
         2,
         0,
         "Cannot read the tidy configuration file /nonexistent/tidy.cfg\n"},
        {{}, 2, 0, "Usage: orvane --check [--config TIDYCONFIG] FILE...\n"},
    };
    // The plain page gives 3 warnings and status 0; adding the page with errors gives 1;
    // "show-warnings: no" leaves 0 lines; muting MISSING_ENDTAG_FOR leaves 2; an unopenable file
    // gives status 2, yet the other file is still reported.
    for (const Case& c : cases) {
      QByteArray out;
      QByteArray err;
      QCOMPARE(runCheckCommand(c.arguments, {}, out, err), c.status);
      if (c.reportLines >= 0) QCOMPARE(out.count('\n'), c.reportLines);
      // Standard error is compared when a text is expected or the status is 0, so a passing run
      // must write nothing there.
      if (!c.err.isEmpty() || c.status == 0) QCOMPARE(err, c.err);
    }
    QByteArray out;
    QByteArray err;
    runCheckCommand({warnings}, {}, out, err);
    // Each report line begins with the path as given, then line and column.
    QVERIFY(out.startsWith(warnings + ":7:1: Warning: missing </div>\n"));
  }

  // The program itself, from a terminal with no display.
  void orvaneCheckRunsWithoutADisplay() {
    QProcess orvane;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Without DISPLAY or a platform override, a start that needed a display would fail, so passing
    // shows that "--check" needs none.
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    orvane.setProcessEnvironment(env);
    orvane.start(qEnvironmentVariable("ORVANE_BINARY_DIR") + QStringLiteral("/orvane"),
                 {QStringLiteral("--check"), pagesFolder() + QStringLiteral("many-errors.html")});
    QVERIFY(orvane.waitForFinished(60000));
    // Status 1, because the page holds errors.
    QCOMPARE(orvane.exitCode(), 1);
    const QByteArray out = orvane.readAllStandardOutput();
    QVERIFY(out.contains("many-errors.html:6:84: Error: <uu> is not recognized!\n"));
  }

  // Tidy up: indented, lower-case tags, no wrapping, the page's line end and encoding;
  // a page with errors is left alone with tidy's reason.
  void tidyUp_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<bool>("fragment");
    QTest::addColumn<QByteArray>("lineEnd");
    QTest::addColumn<QByteArray>("expected");
    // Upper-case tags become lower case, a doctype and the implied closing tags of P and LI are
    // added, and nesting is indented by two spaces.
    QTest::newRow("page") << QByteArray(
                                 "<HTML><HEAD><TITLE>T</TITLE></HEAD><BODY><P>One<UL><LI>a<LI>b</UL></BODY></HTML>")
                          << false << QByteArray("\n")
                          << QByteArray(
                                 "<!DOCTYPE html>\n<html>\n<head>\n  <title>T</title>\n</head>\n<body>\n"
                                 "  <p>One</p>\n  <ul>\n    <li>a</li>\n    <li>b</li>\n  </ul>\n</body>\n</html>\n");
    // As a fragment, no html, head or body is added; every line ends in CR LF and the named entity
    // stays an entity.
    QTest::newRow("piece, CR LF, entity kept")
        << QByteArray("<UL><LI>caf&eacute;<LI>b</UL>") << true << QByteArray("\r\n")
        << QByteArray("<ul>\r\n  <li>caf&eacute;</li>\r\n  <li>b</li>\r\n</ul>\r\n");
    // The single 0xE9 byte stays that one byte; it is not re-encoded.
    QTest::newRow("latin-1 stays latin-1")
        << QByteArray("<P>caf\xE9") << true << QByteArray("\n") << QByteArray("<p>caf\xE9</p>\n");
    // 150 "w " pairs with the last space trimmed make a 299-byte line, which must come out
    // unbroken.
    const QByteArray words = QByteArray("w ").repeated(150).trimmed();
    QTest::newRow("long line not wrapped")
        << "<DIV><P>" + words + "</DIV>" << true << QByteArray("\n") << "<div>\n  <p>" + words + "</p>\n</div>\n";
  }
  void tidyUp() {
    QFETCH(QByteArray, input);
    QFETCH(bool, fragment);
    QFETCH(QByteArray, lineEnd);
    QFETCH(QByteArray, expected);
    // Fragment and line end come straight from the row; the encoding is left for tidyUpHtml to
    // work out from the bytes.
    const TidyUpResult result = tidyUpHtml(input, fragment, lineEnd);
    // On failure, tidy's own reason is shown as the failure message.
    QVERIFY2(result.ok(), qPrintable(result.failure));
    QCOMPARE(result.tidied, expected);
  }
  void tidyUpRefusesAPageWithErrors() {
    // The unknown FROB element is one error, so nothing is tidied and the failure text carries the
    // count "(1 error)".
    const TidyUpResult result = tidyUpHtml("<p>a <frob>b</frob>", true, "\n");
    QVERIFY(!result.ok());
    QVERIFY(result.tidied.isEmpty());
    QCOMPARE(result.failure, QStringLiteral("This document has errors that must be fixed before using HTML Tidy to "
                                            "generate a tidied up version (1 error)."));
  }

  void whichDocumentsAreHtml() {
    // An empty name and "Untitled" both count as HTML, and the extension is matched without regard
    // to case ("A.HTM").
    for (const char* name : {"", "Untitled", "/w/index.html", "/w/A.HTM", "/w/x.shtml", "/w/x.xhtml"})
      QVERIFY2(isHtmlDocumentName(QLatin1String(name)), name);
    for (const char* name : {"/w/app.js", "/w/unit.pas", "/w/notes.txt", "/w/style.css", "/w/run.pl"})
      QVERIFY2(!isHtmlDocumentName(QLatin1String(name)), name);
  }

  void countTexts() {
    // Zero of both reads "No problems"; a zero count is left out of the text, and singular or
    // plural follows each count.
    QCOMPARE(problemCountText(0, 0), QStringLiteral("No problems"));
    QCOMPARE(problemCountText(1, 0), QStringLiteral("1 error"));
    QCOMPARE(problemCountText(2, 1), QStringLiteral("2 errors, 1 warning"));
    QCOMPARE(problemCountText(0, 5), QStringLiteral("5 warnings"));
  }
};

// Runs under a non-GUI application object; the check tests need no display.
QTEST_GUILESS_MAIN(HtmlCheckTest)
#include "html_check_test.moc"
