// html1 and html2: the text goes in before (or around) the selection, and the old
// selection stays selected with its length and direction; the editor gets the focus.
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include "editor/window/corvane.h"
#include "tests/support/FakeUi.h"

// Every slot shares the one form built in initTestCase, so each slot first sets the text and
// selection it needs instead of relying on a fresh page.
class TagInsertionTest : public QObject {
  Q_OBJECT
private slots:
  void initTestCase();
  void cleanupTestCase();
  void insertion_data();
  void insertion();
  void wholeTextSelectedBySelectAll();
  void multiLineOpenTextKeepsSelection();
  void editorHasFocusAfterwards();
  void insertionEnablesSave();

private:
  QTemporaryDir m_dir;
  FakeUi* m_ui = nullptr;
  TForm1* m_form = nullptr;
};

void TagInsertionTest::initTestCase() {
  // The FakeUi is made before the form and deleted after it in cleanupTestCase.
  m_ui = new FakeUi;
  m_form = new TForm1(m_dir.path());
  m_form->show();
  QVERIFY(QTest::qWaitForWindowExposed(m_form));
}

void TagInsertionTest::cleanupTestCase() {
  // The insertions leave the page marked as changed; the mark is cleared so the form is destroyed
  // with no pending changes.
  m_form->ActiveMemo->setModifiedFlag(false);
  delete m_form;
  delete m_ui;
}

// A selection is a start plus a signed length. In "html1 backward", start 3 and length -2 select
// "bc" (positions 1 to 3) with the caret at 1. The "T" goes in at 1, giving "aTbcd", and both ends
// move up by one: start 4, length -2.
void TagInsertionTest::insertion_data() {
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<int>("start");
  QTest::addColumn<int>("length");
  QTest::addColumn<bool>("wrap");  // html2 with "O", "C"; else html1 with "T"
  QTest::addColumn<QByteArray>("after");
  QTest::addColumn<int>("afterStart");
  QTest::addColumn<int>("afterLength");
  QTest::newRow("html1 caret") << QByteArray("abcd") << 2 << 0 << false << QByteArray("abTcd") << 3 << 0;
  QTest::newRow("html1 forward") << QByteArray("abcd") << 1 << 2 << false << QByteArray("aTbcd") << 2 << 2;
  QTest::newRow("html1 backward") << QByteArray("abcd") << 3 << -2 << false << QByteArray("aTbcd") << 4 << -2;
  // With no selection, the open and close texts meet at the caret, and the caret is left between
  // them at 3.
  QTest::newRow("html2 caret") << QByteArray("abcd") << 2 << 0 << true << QByteArray("abOCcd") << 3 << 0;
  QTest::newRow("html2 forward") << QByteArray("abcd") << 1 << 2 << true << QByteArray("aObcCd") << 2 << 2;
  QTest::newRow("html2 backward") << QByteArray("abcd") << 3 << -2 << true << QByteArray("aObcCd") << 4 << -2;
  QTest::newRow("html1 at the very end") << QByteArray("abcd") << 4 << 0 << false << QByteArray("abcdT") << 5 << 0;
  QTest::newRow("html2 on empty document") << QByteArray() << 0 << 0 << true << QByteArray("OC") << 1 << 0;
  // Start 3 is just after "x\r\n", and length 14 covers "line1\r\nline2\r\n" (5+2+5+2). So "C"
  // lands after the last line end, at the front of "y".
  QTest::newRow("html2 over several lines")
      << QByteArray("x\r\nline1\r\nline2\r\ny") << 3 << 14 << true << QByteArray("x\r\nOline1\r\nline2\r\nCy") << 4
      << 14;
}

void TagInsertionTest::insertion() {
  QFETCH(QByteArray, text);
  QFETCH(int, start);
  QFETCH(int, length);
  QFETCH(bool, wrap);
  TPlusMemo* memo = m_form->ActiveMemo;
  memo->setBytes(text);
  // Collapsing the selection left by the previous row comes before the start is set; only then is
  // the row's length applied.
  memo->setSelLength(0);
  memo->setSelStart(start);
  memo->setSelLength(length);
  if (wrap)
    m_form->html2("O", "C");
  else
    m_form->html1("T");
  QTEST(memo->bytes(), "after");
  QTEST(memo->selStart(), "afterStart");
  QTEST(memo->selLength(), "afterLength");
}

void TagInsertionTest::wholeTextSelectedBySelectAll() {
  TPlusMemo* memo = m_form->ActiveMemo;
  memo->setBytes("<P>page</P>");
  memo->selectAll();  // leaves a backward selection: caret at 0
  // The length is 11, the whole of "<P>page</P>", and negative because the caret sits at 0.
  QCOMPARE(memo->selLength(), -11);
  m_form->html1("<!-- x -->");
  // The 10-byte comment goes in at 0. The selection moves past it and keeps both its length and
  // its backward direction.
  QCOMPARE(memo->bytes(), QByteArray("<!-- x --><P>page</P>"));
  QCOMPARE(memo->selectedBytes(), QByteArray("<P>page</P>"));
  QCOMPARE(memo->selLength(), -11);
}

void TagInsertionTest::multiLineOpenTextKeepsSelection() {
  TPlusMemo* memo = m_form->ActiveMemo;
  memo->setBytes("one two three");
  memo->setSelLength(0);
  memo->setSelStart(4);
  memo->setSelLength(3);
  m_form->html2("<TABLE>\r\n<TR><TD>", "</TD></TR>\r\n</TABLE>");
  QCOMPARE(memo->selectedBytes(), QByteArray("two"));
  QCOMPARE(memo->bytes(), QByteArray("one <TABLE>\r\n<TR><TD>two</TD></TR>\r\n</TABLE> three"));
  // The text goes in before "two" and contains a line break and a tab, yet the selection still
  // covers exactly those three bytes.
  m_form->html1("\r\n\t");
  QCOMPARE(memo->selectedBytes(), QByteArray("two"));
  QCOMPARE(memo->selLength(), 3);
}

void TagInsertionTest::editorHasFocusAfterwards() {
  // Focus checks only mean something in an active window, so the test waits for activation first.
  m_form->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(m_form));
  // Focus is moved to the Open button so that the check that follows shows html1 bringing it back
  // to the editor.
  m_form->sbOpen->setFocus();
  QVERIFY(!m_form->ActiveMemo->hasFocus());
  m_form->html1("<BR>");
  QVERIFY(m_form->ActiveMemo->hasFocus());
  // Focus is taken away again, so that html2 is checked on its own.
  m_form->sbOpen->setFocus();
  m_form->html2("<B>", "</B>");
  QVERIFY(m_form->ActiveMemo->hasFocus());
}

void TagInsertionTest::insertionEnablesSave() {
  m_form->ActiveMemo->setModifiedFlag(false);
  // pgcEditChange brings the Save button in line with the cleared flag, as the following check
  // confirms.
  m_form->pgcEditChange();
  QVERIFY(!m_form->sbSave->isEnabled());
  // html2 alone must set the changed mark and enable Save; the test does not call pgcEditChange
  // again.
  m_form->html2("<I>", "</I>");
  QVERIFY(m_form->sbSave->isEnabled());
  QVERIFY(m_form->ActiveMemo->modifiedFlag());
}

QTEST_MAIN(TagInsertionTest)
#include "taginsertion_test.moc"
