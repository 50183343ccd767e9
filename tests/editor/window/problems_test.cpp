// HTML checked as you type, in the real window: marks in the editor that move with edits,
// the count on the tab, the problems pane and its jumps, F8 / Shift+F8, the switch and its
// setting, the size limit, and Tidy Up as one undo step.
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include "editor/window/Areas.h"
#include "editor/window/EditCommandsArea.h"
#include "editor/window/ProblemsArea.h"
#include "editor/window/corvane.h"
#include "platform/TIniFile.h"
#include "tests/support/FakeUi.h"
#include "tests/support/TestFiles.h"

using namespace platform;
using namespace orvane;

namespace {

QByteArray mustShowPage() {
  return readFileBytes(qEnvironmentVariable("ORVANE_SOURCE_DIR") +
                       QStringLiteral("/tests/editor/checking/pages/must-show.html"));
}

QStringList paneRows(const ProblemsArea& area) {
  QStringList rows;
  for (int i = 0; i < area.lvProblems->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = area.lvProblems->topLevelItem(i);
    rows << item->text(0) + QLatin1Char(':') + item->text(1) + QLatin1Char(' ') + item->text(2);
  }
  return rows;
}

QString badgeText(TForm1& form, int index) {
  auto* badge = qobject_cast<QLabel*>(form.pgcEdit->tabBar()->tabButton(index, QTabBar::RightSide));
  return badge && !badge->isHidden() ? badge->text() : QString();
}

}  // namespace

class ProblemsTest : public QObject {
  Q_OBJECT

  QTemporaryDir m_dir;
  FakeUi* m_ui = nullptr;
  TForm1* m_form = nullptr;

  ProblemsArea& area() { return m_form->problems(); }

  // Opens `bytes` as `name` in a fresh window's first slot and waits for its check.
  TPlusMemo* openChecked(const QString& name, const QByteArray& bytes) {
    const QString path = m_dir.filePath(name);
    if (!writeFileBytes(path, bytes)) return nullptr;
    m_form->OpenNewFile(path);
    if (!area().waitForCheck(m_form->activeSlotIndex())) return nullptr;
    return m_form->ActiveMemo;
  }

private slots:
  void initTestCase() { QVERIFY(copyEditorDataFiles(m_dir.path())); }
  void init() {
    m_ui = new FakeUi;
    m_form = new TForm1(m_dir.path());
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
  }
  void cleanup() {
    for (TPlusMemo* memo : m_form->Memo) memo->setModifiedFlag(false);
    delete m_form;
    delete m_ui;
    QFile::remove(m_dir.filePath(QStringLiteral("orvane.ini")));
  }

  // The unclosed DIV, the misspelt attribute and the IMG without alt: squiggles under the
  // tags, the count on the tab, the pane's rows in the page's order.
  void pageProblemsAreMarkedCountedAndListed() {
    TPlusMemo* memo = openChecked(QStringLiteral("must.html"), mustShowPage());
    QVERIFY(memo);
    const QByteArray bytes = memo->bytes();
    QList<QPair<int, int>> expected;
    for (const char* tag : {"<div class=\"box\">", "<a hrf=\"next.html\">", "<img src=\"cat.png\">"}) {
      const int at = int(bytes.indexOf(tag));
      expected.append({at, at + int(qstrlen(tag))});
    }
    QCOMPARE(memo->problemRanges(TPlusMemo::ProblemKind::Warning), expected);
    QVERIFY(memo->problemRanges(TPlusMemo::ProblemKind::Error).isEmpty());
    QCOMPARE(badgeText(*m_form, 0), QStringLiteral("3"));
    QVERIFY(area().pnlProblems->isVisible());
    QCOMPARE(area().lblProblems->text(), QStringLiteral("Problems: 3 warnings"));
    QCOMPARE(paneRows(area()), QStringList({
                                   QStringLiteral("7:1 Warning: missing </div>"),
                                   QStringLiteral("8:13 Warning: <a> proprietary attribute \"hrf\""),
                                   QStringLiteral("9:2 Warning: <img> lacks \"alt\" attribute"),
                               }));
    // The tab's caption stays the file name.
    QCOMPARE(m_form->pgcEdit->tabText(0), QStringLiteral("must.html"));
  }

  // Two lines typed above the marks: the squiggles, the margin symbols and the pane's line
  // numbers move down with the text, and a click in the pane still lands on the tag.
  void marksMoveWithEditsAbove() {
    TPlusMemo* memo = openChecked(QStringLiteral("must.html"), mustShowPage());
    QVERIFY(memo);
    const auto before = memo->problemRanges(TPlusMemo::ProblemKind::Warning);
    // Looked at before the pause is over: the marks of the last check, moved.
    memo->goToPosition(0);
    const QByteArray typed = "<!-- a -->\n<!-- b -->\n";
    memo->replaceSelection(typed);
    auto moved = before;
    for (auto& range : moved) range = {range.first + int(typed.size()), range.second + int(typed.size())};
    QCOMPARE(memo->problemRanges(TPlusMemo::ProblemKind::Warning), moved);
    QTRY_COMPARE(area().lvProblems->topLevelItem(1)->text(0), QStringLiteral("10"));
    QTest::mouseClick(area().lvProblems->viewport(), Qt::LeftButton, {},
                      area().lvProblems->visualItemRect(area().lvProblems->topLevelItem(1)).center());
    QCOMPARE(memo->caretPosition(), moved[1].first);
    QCOMPARE(memo->caretLine(), 10);
    QCOMPARE(memo->caretColumn(), 13);
    // After the pause the page is checked again, on its new lines.
    QVERIFY(area().waitForCheck(0));
    QCOMPARE(area().problemsOf(0).at(0).line, 9);
  }

  // F8 goes to the next problem after the caret, Shift+F8 to the one before, round the ends.
  void f8StepsThroughTheProblems() {
    TPlusMemo* memo = openChecked(QStringLiteral("must.html"), mustShowPage());
    QVERIFY(memo);
    const auto ranges = memo->problemRanges(TPlusMemo::ProblemKind::Warning);
    memo->goToPosition(0);
    const QList<QPair<Qt::KeyboardModifiers, int>> steps = {
        {Qt::NoModifier, 0}, {Qt::NoModifier, 1},    {Qt::NoModifier, 2},
        {Qt::NoModifier, 0}, {Qt::ShiftModifier, 2}, {Qt::ShiftModifier, 1},
    };
    for (const auto& [modifiers, expected] : steps) {
      QTest::keyClick(memo, Qt::Key_F8, modifiers);
      QCOMPARE(memo->caretPosition(), ranges[expected].first);
      QCOMPARE(area().lvProblems->currentItem(), area().lvProblems->topLevelItem(expected));
    }
  }

  // Only HTML pages are checked as they change; the switch turns it off (marks gone, pane
  // hidden) and is kept in the settings; a clean page shows no count.
  void switchAndDocumentKinds() {
    TPlusMemo* script = openChecked(QStringLiteral("app.js"), "var a = '<img src=x>';\n");
    QVERIFY(script);
    QVERIFY(!area().checksAsYouType(0));
    QVERIFY(area().problemsOf(0).isEmpty());
    QVERIFY(!area().pnlProblems->isVisible());

    TPlusMemo* page = openChecked(QStringLiteral("must.html"), mustShowPage());
    QVERIFY(page);
    const int index = m_form->activeSlotIndex();
    QCOMPARE(area().problemsOf(index).size(), 3);
    area().mmiCheckAsYouType->trigger();
    QVERIFY(area().problemsOf(index).isEmpty());
    QVERIFY(page->problemRanges(TPlusMemo::ProblemKind::Warning).isEmpty());
    QCOMPARE(badgeText(*m_form, index), QString());
    QVERIFY(!area().pnlProblems->isVisible());
    page->replaceSelection(QByteArray("<p>"));
    QVERIFY(area().waitForCheck(index));
    QVERIFY(area().problemsOf(index).isEmpty());

    m_form->writeSettings();
    QCOMPARE(TIniFile(m_form->settingsFileName()).ReadString("Options", "CheckAsYouType", "?"), QStringLiteral("0"));
    m_form->readSettings();
    QVERIFY(!area().mmiCheckAsYouType->isChecked());
    area().mmiCheckAsYouType->trigger();
    QVERIFY(area().waitForCheck(index));
    QVERIFY(area().problemsOf(index).size() >= 3);

    page->clearText();
    page->replaceSelection(QByteArray("<!DOCTYPE html>\n<html><head><title>t</title></head><body></body></html>\n"));
    QVERIFY(area().waitForCheck(index));
    QVERIFY(area().problemsOf(index).isEmpty());
    QCOMPARE(badgeText(*m_form, index), QString());
    QCOMPARE(area().lblProblems->text(), QStringLiteral("Problems: No problems"));
  }

  // A page over 5 MB is checked only when asked (Check Page Now).
  void largePageIsCheckedOnRequest() {
    QByteArray big = "<!DOCTYPE html>\n<html><head><title>t</title></head><body>\n<img src=a.png>\n";
    const QByteArray line = "<p>" + QByteArray(96, 'x') + "</p>\n";
    while (big.size() <= ProblemsArea::AutoCheckLimitBytes) big += line;
    big += "</body></html>\n";
    TPlusMemo* memo = openChecked(QStringLiteral("big.html"), big);
    QVERIFY(memo);
    QVERIFY(!area().checksAsYouType(0));
    QVERIFY(area().problemsOf(0).isEmpty());
    QVERIFY(area().lblProblems->text().contains(QLatin1String("checked on request")));
    area().mmiCheckNow->trigger();
    QVERIFY(area().waitForCheck(0, 120000));
    QCOMPARE(area().problemsOf(0).size(), 1);
    QCOMPARE(area().problemsOf(0).at(0).line, 3);
    QCOMPARE(badgeText(*m_form, 0), QStringLiteral("1"));
  }

  // Tidy Up of a selection changes only the selected bytes (CR LF and a byte that is not
  // UTF-8 outside it stay as they were) and one Undo takes it back whole; of the whole page
  // without a selection likewise. A page with errors is left alone with tidy's reason.
  void tidyUpIsOneUndoStepAndKeepsTheRest() {
    const QByteArray before = "<!-- caf\xE9 -->\r\n<P>keep   this</P>\r\n";
    const QByteArray piece = "<UL><LI>a<LI>b</UL>";
    const QByteArray after = "\r\n<P>and\tthis\r\n";
    TPlusMemo* memo = openChecked(QStringLiteral("tidy.html"), before + piece + after);
    QVERIFY(memo);
    QCoreApplication::processEvents();
    memo->setSelStart(int(before.size()));
    memo->setSelLength(int(piece.size()));
    area().mmiTidyUp->trigger();
    const QByteArray tidiedPiece = "<ul>\r\n  <li>a</li>\r\n  <li>b</li>\r\n</ul>";
    QCOMPARE(memo->bytes(), before + tidiedPiece + after);
    QCOMPARE(memo->selectedBytes(), tidiedPiece);
    QCoreApplication::processEvents();
    m_form->editCommands().mmiUndo->trigger();
    QCOMPARE(memo->bytes(), before + piece + after);

    memo->goToPosition(0);
    area().mmiTidyUp->trigger();
    // The comment stays first and keeps its Latin-1 byte; the page's CR LF throughout.
    QVERIFY(memo->bytes().startsWith("<!-- caf\xE9 -->\r\n<!DOCTYPE html>\r\n<html>\r\n<head>\r\n"));
    QVERIFY(memo->bytes().contains("  <p>keep this</p>\r\n  <ul>\r\n    <li>a</li>\r\n"));
    QCoreApplication::processEvents();
    m_form->editCommands().mmiUndo->trigger();
    QCOMPARE(memo->bytes(), before + piece + after);

    memo->replaceSelection(QByteArray("<frob>x</frob>"));
    const QByteArray withError = memo->bytes();
    m_ui->reset();
    area().mmiTidyUp->trigger();
    QCOMPARE(memo->bytes(), withError);
    QCOMPARE(m_ui->beeps, 1);
    QCOMPARE(m_ui->texts(), QStringList({QStringLiteral("This document has errors that must be fixed before using HTML "
                                                        "Tidy to generate a tidied up version (1 error).")}));
  }
};

QTEST_MAIN(ProblemsTest)
#include "problems_test.moc"
