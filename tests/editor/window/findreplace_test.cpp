// Find, Find Again, Replace and Replace All through the real modeless dialogs.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include "editor/window/Areas.h"
#include "editor/window/corvane.h"
#include "editor/workspace/cFindDialog.h"
#include "editor/workspace/cReplaceDialog.h"
#include "platform/RadioGroup.h"
#include "tests/support/FakeUi.h"

using namespace platform;
using namespace orvane;

// One main window serves all tests. It is built and shown once, and init only resets the fake UI.
// The document, selection and dialog state set by one test can therefore be seen by the next, as
// in replaceAllOverTheWholeDocument.
class FindReplaceTest : public QObject {
  Q_OBJECT
private slots:
  void initTestCase();
  void cleanupTestCase();
  void init();
  void findThroughDialog_data();
  void findThroughDialog();
  void findAgainOnF3ContinuesPastMatch();
  void findAgainBeforeAnySearch();
  void notFoundKeepsSelection();
  void replace_data();
  void replace();
  void replaceAll_data();
  void replaceAll();
  void replaceAllIsOneUndoStep();
  void replaceAllOverTheWholeDocument();

private:
  void setText(const QByteArray& text, int start, int length = 0);
  void find(const QString& text, bool down, bool wholeWord = false, bool matchCase = false);

  // The folder lives as long as the test object, so every window built on its path outlives its
  // use.
  QTemporaryDir m_dir;
  FakeUi* m_ui = nullptr;
  TForm1* m_form = nullptr;
};

void FindReplaceTest::initTestCase() {
  m_ui = new FakeUi;
  m_form = new TForm1(m_dir.path());
  m_form->show();
  // The window must be active, because findAgainOnF3ContinuesPastMatch sends real key presses to
  // the memo.
  QVERIFY(QTest::qWaitForWindowActive(m_form));
}

void FindReplaceTest::cleanupTestCase() {
  m_form->ActiveMemo->setModifiedFlag(false);
  delete m_form;
  delete m_ui;
}

// Clears what the fake UI recorded, so message lists and beep counts start empty in each test.
void FindReplaceTest::init() { m_ui->reset(); }

// The old selection is collapsed first, so the new start is set on a bare caret and the length is
// then applied from it.
void FindReplaceTest::setText(const QByteArray& text, int start, int length) {
  TPlusMemo* memo = m_form->ActiveMemo;
  memo->setBytes(text);
  memo->setSelLength(0);
  memo->setSelStart(start);
  memo->setSelLength(length);
}

void FindReplaceTest::find(const QString& text, bool down, bool wholeWord, bool matchCase) {
  m_form->sbFind->click();
  TFindDialog* d = m_form->editCommands().FindDialog1;
  QVERIFY(d->isVisible());
  d->edtFindText->setText(text);
  // Item 1 of the direction group is taken for down and item 0 for up.
  d->rgDirection->setItemIndex(down ? 1 : 0);
  d->cbWholeWord->setChecked(wholeWord);
  d->cbMatchCase->setChecked(matchCase);
  QTest::mouseClick(d->btnFindNext, Qt::LeftButton);
}

void FindReplaceTest::findThroughDialog_data() {
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<int>("start");
  QTest::addColumn<int>("length");
  QTest::addColumn<QString>("what");
  QTest::addColumn<bool>("down");
  QTest::addColumn<bool>("wholeWord");
  QTest::addColumn<int>("selStart");
  QTest::addColumn<int>("selLength");
  QTest::newRow("down: caret right in front of cat")
      << QByteArray("a cat cat") << 2 << 0 << "cat" << true << false << 5 << -3;
  QTest::newRow("up: from behind a selection made upwards")
      << QByteArray("cat cat cat") << 8 << 3 << "cat" << false << false << 4 << 3;
  QTest::newRow("whole word skips concatenate")
      << QByteArray("concatenate cat") << 0 << 0 << "cat" << true << true << 15 << -3;
}

void FindReplaceTest::findThroughDialog() {
  QFETCH(QByteArray, text);
  QFETCH(int, start);
  QFETCH(int, length);
  QFETCH(QString, what);
  QFETCH(bool, down);
  QFETCH(bool, wholeWord);
  QFETCH(int, selStart);
  QFETCH(int, selLength);
  setText(text, start, length);
  find(what, down, wholeWord);
  QCOMPARE(m_form->ActiveMemo->selStart(), selStart);
  QCOMPARE(m_form->ActiveMemo->selLength(), selLength);
  // A found match raises no message or box.
  QVERIFY(m_ui->shown.isEmpty());
}

void FindReplaceTest::findAgainOnF3ContinuesPastMatch() {
  setText("cat cat", 0);
  find("cat", true);
  QCOMPARE(m_form->ActiveMemo->selectedBytes(), QByteArray("cat"));
  // The first find selects bytes 0 to 3 and reports the caret end, 3.
  QCOMPARE(m_form->ActiveMemo->selStart(), 3);
  // Activation is taken back by the main window before F3 is pressed, since the modeless find
  // dialog has just been used.
  m_form->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(m_form));
  QTest::keyClick(m_form->ActiveMemo, Qt::Key_F3);
  // F3 searches on from the caret at 3 and selects the second "cat", at 4 to 7.
  QCOMPARE(m_form->ActiveMemo->selStart(), 7);
  QCOMPARE(m_form->ActiveMemo->selLength(), -3);
  // Past the last match the search goes on from the top, and says so without a box.
  QTest::keyClick(m_form->ActiveMemo, Qt::Key_F3);
  QCOMPARE(m_ui->texts("message"), QStringList());
  QCOMPARE(m_form->ActiveMemo->selStart(), 3);
  QCOMPARE(m_form->ActiveMemo->selLength(), -3);
  QVERIFY(!m_form->statusBar()->currentMessage().isEmpty());
  QCOMPARE(m_ui->beeps, 0);
}

// Uses a window of its own, since the shared window's find dialog has already been used by earlier
// tests.
void FindReplaceTest::findAgainBeforeAnySearch() {
  // A window of its own: its find dialog has never been used.
  TForm1 fresh(m_dir.path());
  // Clears what building the extra window reported, so only the Find Again outcome is counted.
  m_ui->reset();
  fresh.ActiveMemo->setBytes("abc");
  fresh.editCommands().mmiFindAgain->trigger();
  // With no search text yet, the message names the empty text in quotes, and one beep is sounded.
  QCOMPARE(m_ui->texts("message"), QStringList{"\"\" not found."});
  QCOMPARE(m_ui->beeps, 1);
  fresh.ActiveMemo->setModifiedFlag(false);
}

void FindReplaceTest::notFoundKeepsSelection() {
  setText("cat dog", 1, 2);
  find("cow", true);
  // A failed search shows a "not found" message and leaves the selection at 1 with length 2.
  QCOMPARE(m_ui->texts("message"), QStringList{"\"cow\" not found."});
  QCOMPARE(m_form->ActiveMemo->selStart(), 1);
  QCOMPARE(m_form->ActiveMemo->selLength(), 2);
}

void FindReplaceTest::replace_data() {
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<int>("start");
  QTest::addColumn<int>("length");
  QTest::addColumn<QString>("what");
  QTest::addColumn<bool>("matchCase");
  QTest::addColumn<QByteArray>("after");
  QTest::newRow("selection Cat, search cAT, match case on")
      << QByteArray("a Cat b") << 2 << 3 << "cAT" << true << QByteArray("a dog b");
  // Start 5 with length -3 covers the same "cat" as 2 to 5, and it is replaced as well.
  QTest::newRow("backward selection") << QByteArray("a cat b") << 5 << -3 << "cat" << false << QByteArray("a dog b");
  QTest::newRow("selection is not the search text")
      << QByteArray("a cab b") << 2 << 3 << "cat" << false << QByteArray("a cab b");
  // With only a caret, Replace changes nothing, even though "cat" stands right after it.
  QTest::newRow("nothing selected") << QByteArray("a cat b") << 2 << 0 << "cat" << false << QByteArray("a cat b");
}

void FindReplaceTest::replace() {
  QFETCH(QByteArray, text);
  QFETCH(int, start);
  QFETCH(int, length);
  QFETCH(QString, what);
  QFETCH(bool, matchCase);
  QFETCH(QByteArray, after);
  setText(text, start, length);
  m_form->sbReplace->click();
  TReplaceDialog* d = m_form->editCommands().ReplaceDialog1;
  QVERIFY(d->isVisible());
  d->edtFindText->setText(what);
  d->edtReplaceText->setText("dog");
  d->cbMatchCase->setChecked(matchCase);
  d->cbWholeWord->setChecked(false);
  QTest::mouseClick(d->btnReplace, Qt::LeftButton);
  QCOMPARE(m_form->ActiveMemo->bytes(), after);
  QVERIFY(m_ui->shown.isEmpty());  // no message, and the next match is not searched for
}

void FindReplaceTest::replaceAll_data() {
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<int>("start");
  QTest::addColumn<int>("length");
  QTest::addColumn<QString>("what");
  QTest::addColumn<QString>("with");
  QTest::addColumn<bool>("wholeWord");
  QTest::addColumn<QByteArray>("after");
  QTest::addColumn<int>("caret");
  QTest::newRow("a by aa from the start") << QByteArray("aaa") << 0 << 0 << "a"
                                          << "aa" << false << QByteArray("aaaaaa") << 6;
  QTest::newRow("a by aa from the middle") << QByteArray("aaa") << 1 << 0 << "a"
                                           << "aa" << false << QByteArray("aaaaa") << 5;
  QTest::newRow("the selection first, then behind it") << QByteArray("cat x cat y cat") << 9 << -3 << "cat"
                                                       << "dog" << false << QByteArray("cat x dog y dog") << 15;
  QTest::newRow("whole words") << QByteArray("cat concat cat") << 0 << 0 << "cat"
                               << "dog" << true << QByteArray("dog concat dog") << 14;
  QTest::newRow("nothing to replace") << QByteArray("abc") << 1 << 0 << "x"
                                      << "y" << false << QByteArray("abc") << 1;
}

void FindReplaceTest::replaceAll() {
  QFETCH(QByteArray, text);
  QFETCH(int, start);
  QFETCH(int, length);
  QFETCH(QString, what);
  QFETCH(QString, with);
  QFETCH(bool, wholeWord);
  QFETCH(QByteArray, after);
  QFETCH(int, caret);
  setText(text, start, length);
  m_form->sbReplace->click();
  TReplaceDialog* d = m_form->editCommands().ReplaceDialog1;
  d->edtFindText->setText(what);
  d->edtReplaceText->setText(with);
  d->cbWholeWord->setChecked(wholeWord);
  d->cbMatchCase->setChecked(false);
  QTest::mouseClick(d->btnReplaceAll, Qt::LeftButton);
  QCOMPARE(m_form->ActiveMemo->bytes(), after);
  QCOMPARE(m_form->ActiveMemo->caretPosition(), caret);
  QCOMPARE(m_ui->texts("message"), QStringList{"Search from Cursor to End of File Complete."});
  // Each Replace All ends with this message and one beep, even when nothing was replaced.
  QCOMPARE(m_ui->beeps, 1);
}

void FindReplaceTest::replaceAllIsOneUndoStep() {
  m_form->ActiveMemo->clearText();
  m_form->ActiveMemo->setBytes("a b a");
  m_form->ActiveMemo->setSelLength(0);
  m_form->ActiveMemo->setSelStart(0);
  // Called directly, without the dialog, using default search options.
  m_form->editCommands().DoReplaceAll("a", "xyz", SearchOptions{});
  QCOMPARE(m_form->ActiveMemo->bytes(), QByteArray("xyz b xyz"));
  m_form->editCommands().mmiUndo->trigger();
  // A single undo brings back the text as it was before both replacements.
  QCOMPARE(m_form->ActiveMemo->bytes(), QByteArray("a b a"));
}

// "Whole document" starts Replace All at the top; it is off at first and is remembered while
// the program runs. The dialog's status tells how many were replaced, in both modes.
void FindReplaceTest::replaceAllOverTheWholeDocument() {
  TReplaceDialog* d = m_form->editCommands().ReplaceDialog1;
  // Starts unticked here, and the test unticks it again at its end so later users of the shared
  // dialog find the default.
  QVERIFY(!d->cbWholeDocument->isChecked());
  const QByteArray text("cat dog cat | cat");
  // The caret stands at the "|", byte 12, so only the last "cat" lies after it.
  const int caret = int(text.indexOf('|'));
  auto replaceAllThroughDialog = [&] {
    m_form->sbReplace->click();
    QVERIFY(d->isVisible());
    // The status line must be empty each time the dialog is opened.
    QVERIFY(d->lblStatus->text().isEmpty());
    d->edtFindText->clear();
    // The texts are typed key by key after clearing, as a user would enter them.
    QTest::keyClicks(d->edtFindText, "cat");
    d->edtReplaceText->clear();
    QTest::keyClicks(d->edtReplaceText, "cow");
    QTest::mouseClick(d->btnReplaceAll, Qt::LeftButton);
  };

  setText(text, caret);
  replaceAllThroughDialog();
  QCOMPARE(m_form->ActiveMemo->bytes(), QByteArray("cat dog cat | cow"));
  // From the caret only one "cat" is behind it, so the count is 1.
  QCOMPARE(d->lblStatus->text(), QString("1 replacement made."));

  QTest::mouseClick(d->cbWholeDocument, Qt::LeftButton);
  QVERIFY(d->cbWholeDocument->isChecked());
  // Cancel hides the dialog. Its ticked box stays ticked for the next opening.
  QTest::mouseClick(d->btnCancel, Qt::LeftButton);
  QVERIFY(!d->isVisible());
  // Clears the first run's message, so the list below holds only the second run's.
  m_ui->reset();
  setText(text, caret);
  replaceAllThroughDialog();
  QVERIFY(d->cbWholeDocument->isChecked());  // remembered since the last use
  // With "Whole document" on, all three "cat" are replaced, the one before the caret included.
  QCOMPARE(m_form->ActiveMemo->bytes(), QByteArray("cow dog cow | cow"));
  QCOMPARE(d->lblStatus->text(), QString("3 replacements made."));
  QCOMPARE(m_ui->texts("message"), QStringList{"Search of the Whole File Complete."});
  m_form->editCommands().mmiUndo->trigger();
  // One undo restores all three replacements.
  QCOMPARE(m_form->ActiveMemo->bytes(), text);

  // Nothing to replace: the status says so as well.
  setText("dog", 0);
  QTest::mouseClick(d->btnReplaceAll, Qt::LeftButton);
  QCOMPARE(d->lblStatus->text(), QString("0 replacements made."));
  // Unticks "Whole document" and closes the dialog, leaving the shared dialog as the earlier tests
  // expect it.
  QTest::mouseClick(d->cbWholeDocument, Qt::LeftButton);
  d->hide();
}

QTEST_MAIN(FindReplaceTest)
#include "findreplace_test.moc"
