// What a user of any desktop editor reaches for, on the real window with real key events:
// command keys that act instead of typing, tab keys, line numbers and the caret's place,
// go to line, find pre-filled and wrapping, the changed mark after undo, the document's own
// line ends, two pages of one name, names that are not UTF-8, and pictures on a dark desktop.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPalette>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include "editor/window/Areas.h"
#include "editor/window/DocumentStatusMarks.h"
#include "editor/window/MenuKeys.h"
#include "editor/window/corvane.h"
#include "editor/workspace/cFindDialog.h"
#include "editor/workspace/cReplaceDialog.h"
#include "platform/FileSystemControls.h"
#include "platform/NameBytes.h"
#include "platform/PaletteIcon.h"
#include "platform/TIniFile.h"
#include "tests/support/FakeUi.h"
#include "tests/support/TestFiles.h"

using namespace platform;
using namespace orvane;

namespace {

// SCI_GETZOOM reports the editor's zoom step; a new page starts at 0, and each zoom-in key used
// here adds one.
long zoomOf(const TPlusMemo* memo) { return memo->SendScintilla(QsciScintillaBase::SCI_GETZOOM); }

// The length is cleared before the start is set, so a plain caret ends up at the given position
// whatever was selected before.
void putCaret(TPlusMemo* memo, int position) {
  memo->setSelLength(0);
  memo->setSelStart(position);
}

}  // namespace

// init gives every test function its own temporary folder with the editor's data files, its own
// FakeUi and its own form; cleanup takes them down, form first.
class TypingHabitsTest : public QObject {
  Q_OBJECT
private slots:
  void init();
  void cleanup();
  void commandKeysActInsteadOfTyping_data();
  void commandKeysActInsteadOfTyping();
  void tabKeys_data();
  void tabKeys();
  void lineNumbersAndCaretPlace();
  void goToLine_data();
  void goToLine();
  void findOpensWithTheTextAtTheCaret_data();
  void findOpensWithTheTextAtTheCaret();
  void findAgainWrapsRound_data();
  void findAgainWrapsRound();
  void undoBackToTheSavedTextClearsTheMark();
  void lineEndsFollowTheDocument_data();
  void lineEndsFollowTheDocument();
  void sameNameFromTwoFolders();
  void namesThatAreNotUtf8();
  void picturesReadWellOnADarkDesktop();
  void windowKeysReachTheSearchDialogsButNotAModalOne();

private:
  // Returns the full path of the written file, ready for OpenNewFile; names may carry a subfolder,
  // as in "site-a/index.html".
  QString makeFile(const QString& name, const QByteArray& data) {
    const QString path = m_dir->filePath(name);
    writeFileBytes(path, data);
    return path;
  }
  // Deletes any form already there first, so a test can rebuild the window partway through and see
  // what it wrote to the settings file.
  void newForm();

  // Held by pointer so each init makes a new folder; cleanup resets it only after the form is
  // gone.
  std::unique_ptr<QTemporaryDir> m_dir;
  std::unique_ptr<FakeUi> m_ui;
  TForm1* m_form = nullptr;
};

void TypingHabitsTest::newForm() {
  delete m_form;
  m_form = new TForm1(m_dir->path());
  // Each new form gets its keys from assignMenuKeys before it is shown; namesThatAreNotUtf8
  // repeats this when it builds its own form.
  assignMenuKeys(*m_form);
  m_form->show();
  // Key clicks and focus checks need the window to be active, so the test waits until it is.
  m_form->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(m_form));
}

void TypingHabitsTest::init() {
  m_dir = std::make_unique<QTemporaryDir>();
  QVERIFY(copyEditorDataFiles(m_dir->path()));
  m_ui = std::make_unique<FakeUi>();
  newForm();
}

void TypingHabitsTest::cleanup() {
  // Every page's changed mark is cleared before the form is deleted, whatever the test typed.
  for (TPlusMemo* memo : m_form->Memo) memo->setModifiedFlag(false);
  delete m_form;
  m_form = nullptr;
  m_ui.reset();
  m_dir.reset();
}

// The test first zooms in twice, so each row starts at +2. Zoom in gives 3, zoom out gives 1 and
// Ctrl+0 resets to 0. Alt+1 and the unbound Ctrl+K leave the zoom at 2.
void TypingHabitsTest::commandKeysActInsteadOfTyping_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("modifiers");
  QTest::addColumn<int>("zoomAfter");  // starting from +2
  QTest::newRow("Ctrl++") << int(Qt::Key_Plus) << int(Qt::ControlModifier | Qt::ShiftModifier) << 3;
  QTest::newRow("Ctrl+= ") << int(Qt::Key_Equal) << int(Qt::ControlModifier) << 3;
  QTest::newRow("Ctrl+-") << int(Qt::Key_Minus) << int(Qt::ControlModifier) << 1;
  QTest::newRow("Ctrl+0") << int(Qt::Key_0) << int(Qt::ControlModifier) << 0;
  QTest::newRow("Alt+1") << int(Qt::Key_1) << int(Qt::AltModifier) << 2;
  QTest::newRow("Ctrl+K, bound to nothing") << int(Qt::Key_K) << int(Qt::ControlModifier) << 2;
}

void TypingHabitsTest::commandKeysActInsteadOfTyping() {
  QFETCH(int, key);
  QFETCH(int, modifiers);
  QFETCH(int, zoomAfter);
  m_form->OpenNewFile(makeFile("a.html", "<P>a</P>"));
  m_form->OpenNewFile(makeFile("b.html", "<P>b</P>"));
  TPlusMemo* memo = m_form->ActiveMemo;
  QCOMPARE(memo, m_form->Memo[1]);
  // Both spellings of zoom in are pressed, and together they must reach 2. This shows that each
  // one counts once.
  QTest::keyClick(memo, Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier);
  QTest::keyClick(memo, Qt::Key_Equal, Qt::ControlModifier);
  QCOMPARE(zoomOf(memo), 2L);
  QTest::keyClick(memo, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
  // Neither page's text changes, so no row's key was typed as a character.
  QCOMPARE(m_form->Memo[1]->bytes(), QByteArray("<P>b</P>"));
  QCOMPARE(m_form->Memo[0]->bytes(), QByteArray("<P>a</P>"));
  // Zoom holds for every page.
  QCOMPARE(zoomOf(m_form->Memo[1]), long(zoomAfter));
  QCOMPARE(zoomOf(m_form->Memo[0]), long(zoomAfter));
  // Only Alt+1 changes the page: it picks the first tab, a.html in slot 0.
  if (key == Qt::Key_1) QCOMPARE(m_form->ActiveMemo, m_form->Memo[0]);
}

void TypingHabitsTest::tabKeys_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("modifiers");
  QTest::addColumn<QList<int>>("activeSlots");  // the active slot after each of four presses
  const QList<int> right = {3, 0, 1, 3};        // slot 3 (0-based 2) is hidden
  // Going left from slot 1: 0, then round to 3 past the hidden slot 2, then 1, then 0.
  const QList<int> left = {0, 3, 1, 0};
  QTest::newRow("Ctrl+PgDn") << int(Qt::Key_PageDown) << int(Qt::ControlModifier) << right;
  QTest::newRow("Ctrl+Tab") << int(Qt::Key_Tab) << int(Qt::ControlModifier) << right;
  QTest::newRow("Ctrl+PgUp") << int(Qt::Key_PageUp) << int(Qt::ControlModifier) << left;
  QTest::newRow("Ctrl+Shift+Tab") << int(Qt::Key_Backtab) << int(Qt::ControlModifier | Qt::ShiftModifier) << left;
}

void TypingHabitsTest::tabKeys() {
  QFETCH(int, key);
  QFETCH(int, modifiers);
  QFETCH(QList<int>, activeSlots);
  for (const char* name : {"a.html", "b.html", "c.html", "d.html"}) m_form->OpenNewFile(makeFile(name, "text"));
  // Close c.html: its slot's tab is hidden and is skipped.
  m_form->showVisibleTab(3);
  m_form->CloseActiveFile();
  m_form->showVisibleTab(2);
  QCOMPARE(m_form->activeSlotIndex(), 1);
  for (int expected : activeSlots) {
    QTest::keyClick(m_form->ActiveMemo, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(m_form->activeSlotIndex(), expected);
    // After each press the keyboard focus follows to the newly active page's editor.
    QCOMPARE(QApplication::focusWidget(), m_form->ActiveMemo);
  }
  // Alt+3 means the third visible tab; since slot 2 is hidden, that is slot 3.
  QTest::keyClick(m_form->ActiveMemo, Qt::Key_3, Qt::AltModifier);
  QCOMPARE(m_form->activeSlotIndex(), 3);
  QTest::keyClick(m_form->ActiveMemo, Qt::Key_9, Qt::AltModifier);  // no ninth tab: stays
  QCOMPARE(m_form->activeSlotIndex(), 3);
  // None of the tab keys typed anything into the pages still open.
  for (int i : {0, 1, 3}) QCOMPARE(m_form->Memo[i]->bytes(), QByteArray("text"));
}

void TypingHabitsTest::lineNumbersAndCaretPlace() {
  // "é" is one character of two bytes, \xE9 alone one character of one byte.
  m_form->OpenNewFile(makeFile("page.html", "first\nsecond\n\xC3\xA9t\xE9 x\n"));
  TPlusMemo* memo = m_form->ActiveMemo;
  QAction* lineNumbers = m_form->findChild<QAction*>("mmiLineNumbers");
  QVERIFY(lineNumbers && lineNumbers->isChecked());  // on for a new install
  QVERIFY(memo->marginWidth(0) > 0);
  auto* label = m_form->findChild<QLabel*>("lblCaretPosition");
  QVERIFY(label);
  QTest::keyClick(memo, Qt::Key_Down);
  QTest::keyClick(memo, Qt::Key_Down);
  // Three Right presses from the start of "\xC3\xA9t\xE9 x" pass é, t and \xE9, which is 4 bytes
  // but 3 characters. The label must read Column 4, so columns count characters, not bytes.
  for (int i = 0; i < 3; ++i) QTest::keyClick(memo, Qt::Key_Right);
  // QTRY_COMPARE keeps processing events until the label matches, so an update that arrives after
  // the key event still passes.
  QTRY_COMPARE(label->text(), QStringLiteral("Line 3, Column 4"));
  QTest::keyClick(memo, Qt::Key_Left);
  QTRY_COMPARE(label->text(), QStringLiteral("Line 3, Column 3"));
  QTest::keyClick(memo, Qt::Key_Up);
  QTest::keyClick(memo, Qt::Key_End);
  // Up reaches "second", and End puts the caret after its 6 characters, which is column 7.
  QTRY_COMPARE(label->text(), QStringLiteral("Line 2, Column 7"));

  // Another tab shows its own caret's place.
  m_form->OpenNewFile(makeFile("other.html", "x"));
  QTRY_COMPARE(label->text(), QStringLiteral("Line 1, Column 1"));
  QTest::keyClick(m_form->ActiveMemo, Qt::Key_1, Qt::AltModifier);
  // Back on the first page, the label shows that page's own caret again.
  QTRY_COMPARE(label->text(), QStringLiteral("Line 2, Column 7"));

  lineNumbers->trigger();
  QCOMPARE(memo->marginWidth(0), 0);
  QCOMPARE(m_form->Memo[5]->marginWidth(0), 0);
  m_form->writeSettings();
  // The default passed to ReadBool is true, so the check fails unless the key was actually written
  // as false.
  QCOMPARE(TIniFile(m_form->settingsFileName()).ReadBool("Options", "LineNumbers", true), false);
  // The rebuilt form reads the settings left in the same folder, so the option stays off.
  newForm();
  QVERIFY(!m_form->findChild<QAction*>("mmiLineNumbers")->isChecked());
  QCOMPARE(m_form->Memo[0]->marginWidth(0), 0);
}

void TypingHabitsTest::goToLine_data() {
  QTest::addColumn<int>("modifierKey");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<int>("line");
  QTest::addColumn<QString>("error");
  QTest::newRow("Ctrl+L, line 40") << int(Qt::Key_L) << "40" << 40 << "";
  QTest::newRow("Ctrl+G, line 1") << int(Qt::Key_G) << " 1 " << 1 << "";
  QTest::newRow("past the end") << int(Qt::Key_G) << "5000" << 100 << "";
  QTest::newRow("not a number") << int(Qt::Key_G) << "forty" << 7 << "'forty' is not a valid integer value";
  QTest::newRow("cancelled") << int(Qt::Key_G) << "" << 7 << "";
}

void TypingHabitsTest::goToLine() {
  QFETCH(int, modifierKey);
  QFETCH(QString, typed);
  QFETCH(int, line);
  QFETCH(QString, error);
  QByteArray text;
  for (int i = 1; i <= 100; ++i) text += "line " + QByteArray::number(i) + "\r\n";
  text.chop(2);
  m_form->OpenNewFile(makeFile("long.html", text));
  TPlusMemo* memo = m_form->ActiveMemo;
  memo->goToLine(7);
  QCOMPARE(memo->caretLine(), 7);
  // An empty row queues no answer (std::nullopt), so the prompt is cancelled; any other row
  // answers with its typed text.
  m_ui->inputs.enqueue(typed.isEmpty() ? std::nullopt : std::optional<QString>(typed));
  QTest::keyClick(memo, Qt::Key(modifierKey), Qt::ControlModifier);
  // Exactly one prompt was shown, whichever key was used.
  QCOMPARE(m_ui->texts("input").size(), 1);
  QCOMPARE(memo->caretLine(), line);
  // Every outcome, even an error or a cancel, leaves the caret at the start of its line.
  QCOMPARE(memo->caretColumn(), 1);
  QCOMPARE(m_ui->texts("error"), error.isEmpty() ? QStringList() : QStringList{error});
  QCOMPARE(memo->bytes(), text);
}

void TypingHabitsTest::findOpensWithTheTextAtTheCaret_data() {
  QTest::addColumn<int>("anchor");
  QTest::addColumn<int>("caret");
  QTest::addColumn<QString>("expected");  // "" : the dialog keeps its earlier text
  // "<P>the café-table</P>\r\nnext line"
  QTest::newRow("caret inside a word") << 9 << 9 << QString::fromUtf8("café-table");
  QTest::newRow("caret at a word's end") << 18 << 18 << QString::fromUtf8("café-table");
  QTest::newRow("selection on one line") << 3 << 6 << "the";
  QTest::newRow("backward selection") << 6 << 3 << "the";
  // 13 to 26 spans "table</P>\r\nne", which crosses a line end, so the dialog keeps its earlier
  // text.
  QTest::newRow("selection over two lines") << 13 << 26 << "";
  // Position 22 is right after "</P>", at the line end, where there is no word.
  QTest::newRow("caret between tags") << 22 << 22 << "";
}

void TypingHabitsTest::findOpensWithTheTextAtTheCaret() {
  QFETCH(int, anchor);
  QFETCH(int, caret);
  QFETCH(QString, expected);
  m_form->OpenNewFile(makeFile("page.html", "<P>the caf\xC3\xA9-table</P>\r\nnext line"));
  TPlusMemo* memo = m_form->ActiveMemo;
  auto& edit = m_form->editCommands();
  // Both dialogs are given a known text first, so a case that fills in nothing can be told apart
  // from one that does.
  edit.FindDialog1->edtFindText->setText("earlier");
  edit.ReplaceDialog1->edtFindText->setText("earlier");
  // Anchor and caret are set separately through Scintilla so a backward selection, such as anchor
  // 6 and caret 3, can be built.
  memo->SendScintilla(QsciScintillaBase::SCI_SETANCHOR, static_cast<unsigned long>(anchor));
  memo->SendScintilla(QsciScintillaBase::SCI_SETCURRENTPOS, static_cast<unsigned long>(caret));
  QTest::keyClick(memo, Qt::Key_F, Qt::ControlModifier);
  const QString wanted = expected.isEmpty() ? QStringLiteral("earlier") : expected;
  QCOMPARE(edit.FindDialog1->edtFindText->text(), wanted);
  // With the find dialog hidden, the window is reactivated and the editor refocused so that Ctrl+H
  // reaches the editor.
  edit.FindDialog1->hide();
  m_form->activateWindow();
  memo->setFocus();
  QTest::keyClick(memo, Qt::Key_H, Qt::ControlModifier);
  QCOMPARE(edit.ReplaceDialog1->edtFindText->text(), wanted);
  edit.ReplaceDialog1->hide();
}

void TypingHabitsTest::findAgainWrapsRound_data() {
  QTest::addColumn<bool>("previous");  // Shift+F3 instead of F3
  QTest::addColumn<int>("caret");
  QTest::addColumn<int>("match");
  QTest::addColumn<bool>("wrapped");
  QTest::addColumn<int>("backMatch");  // then the other key
  QTest::addColumn<bool>("backWrapped");
  // "cat dog cat dog": cat at 0 and 8
  QTest::newRow("F3, a match ahead") << false << 1 << 8 << false << 0 << false;
  QTest::newRow("F3 past the last match") << false << 9 << 0 << true << 8 << true;
  QTest::newRow("Shift+F3, a match behind") << true << 9 << 8 << false << 0 << true;
  // At 0 nothing lies behind, so Shift+F3 wraps to 8. F3 then passes over 8 and wraps round to 0.
  QTest::newRow("Shift+F3 before the first match") << true << 0 << 8 << true << 0 << true;
}

void TypingHabitsTest::findAgainWrapsRound() {
  QFETCH(bool, previous);
  QFETCH(int, caret);
  QFETCH(int, match);
  QFETCH(bool, wrapped);
  QFETCH(int, backMatch);
  QFETCH(bool, backWrapped);
  m_form->OpenNewFile(makeFile("page.html", "cat dog cat dog"));
  TPlusMemo* memo = m_form->ActiveMemo;
  m_form->editCommands().FindDialog1->edtFindText->setText("cat");
  putCaret(memo, caret);
  // The match's start is the lower of the two selection ends, so it is right whichever way the
  // match is selected.
  const auto matchStart = [memo] { return qMin(memo->selStart(), memo->caretPosition()); };
  QTest::keyClick(memo, Qt::Key_F3, previous ? Qt::ShiftModifier : Qt::NoModifier);
  QCOMPARE(memo->selectedBytes(), QByteArray("cat"));
  QCOMPARE(matchStart(), match);
  // A match raises no message box; a wrap is noted only in the status bar.
  QCOMPARE(m_ui->texts("message"), QStringList());
  QCOMPARE(!m_form->statusBar()->currentMessage().isEmpty(), wrapped);
  // The other key passes over the match just found; a search that did not go round takes
  // an earlier note away.
  QTest::keyClick(memo, Qt::Key_F3, previous ? Qt::NoModifier : Qt::ShiftModifier);
  QCOMPARE(memo->selectedBytes(), QByteArray("cat"));
  QCOMPARE(matchStart(), backMatch);
  QCOMPARE(!m_form->statusBar()->currentMessage().isEmpty(), backWrapped);

  // Nowhere in the page: the not-found message, nothing selected anew.
  m_form->editCommands().FindDialog1->edtFindText->setText("cow");
  // The failed search shows the not-found message and leaves the earlier "cat" selected.
  QTest::keyClick(memo, Qt::Key_F3);
  QCOMPARE(m_ui->texts("message"), QStringList{"\"cow\" not found."});
  QCOMPARE(memo->selectedBytes(), QByteArray("cat"));
}

void TypingHabitsTest::undoBackToTheSavedTextClearsTheMark() {
  m_form->OpenNewFile(makeFile("page.html", "<P>text</P>"));
  TPlusMemo* memo = m_form->ActiveMemo;
  QTest::keyClicks(memo, "ab");
  QVERIFY(memo->modifiedFlag());
  QVERIFY(m_form->sbSave->isEnabled());
  // A single Ctrl+Z takes away both typed characters, and reaching the saved text again clears the
  // mark and disables Save.
  QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(memo->bytes(), QByteArray("<P>text</P>"));
  QVERIFY(!memo->modifiedFlag());
  QVERIFY(!m_form->sbSave->isEnabled());
  // Redo leaves the saved text again.
  QTest::keyClick(memo, Qt::Key_Y, Qt::ControlModifier);
  QVERIFY(memo->modifiedFlag());
  QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
  // Undone back to the saved text, the page closes without asking a question.
  m_form->mmiCloseClick();
  QCOMPARE(m_ui->texts("question"), QStringList());

  // A mark the program set (a page it made) stays through typing and undoing.
  m_form->OpenNewFile(makeFile("other.html", "x"));
  // The mark is set directly here, not by typing, and typing then undoing must not clear it.
  m_form->ActiveMemo->setModifiedFlag(true);
  QTest::keyClicks(m_form->ActiveMemo, "y");
  QTest::keyClick(m_form->ActiveMemo, Qt::Key_Z, Qt::ControlModifier);
  QVERIFY(m_form->ActiveMemo->modifiedFlag());
}

void TypingHabitsTest::lineEndsFollowTheDocument_data() {
  QTest::addColumn<QByteArray>("file");  // empty: a new page
  QTest::addColumn<bool>("lfForNew");
  QTest::addColumn<QByteArray>("eol");
  QTest::newRow("LF page") << QByteArray("a\nb") << false << QByteArray("\n");
  // The file's own line ends win over the setting: this mixed file gives "\r\n" even with LF
  // chosen for new pages.
  QTest::newRow("CR LF page") << QByteArray("a\r\nb\nc") << true << QByteArray("\r\n");
  QTest::newRow("CR page") << QByteArray("a\rb") << false << QByteArray("\r");
  // A file with no line end at all falls back to the setting.
  QTest::newRow("one line, LF for new") << QByteArray("ab") << true << QByteArray("\n");
  QTest::newRow("new page") << QByteArray() << false << QByteArray("\r\n");
  QTest::newRow("new page, LF for new") << QByteArray() << true << QByteArray("\n");
}

void TypingHabitsTest::lineEndsFollowTheDocument() {
  QFETCH(QByteArray, file);
  QFETCH(bool, lfForNew);
  QFETCH(QByteArray, eol);
  // The setting is chosen before any file is opened; rows with no file use the page the new form
  // already has.
  m_form->findChild<QAction*>(lfForNew ? "mmiNewLineEndsLF" : "mmiNewLineEndsCRLF")->trigger();
  if (!file.isEmpty()) m_form->OpenNewFile(makeFile("page.html", file));
  TPlusMemo* memo = m_form->ActiveMemo;
  QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
  // The text before the insertions is kept so that only the added bytes are compared.
  const QByteArray before = memo->bytes();
  // Enter, a builder's block, a text pasted from another program.
  QTest::keyClick(memo, Qt::Key_Return);
  m_form->findChild<QToolButton*>("sbDefinitionList")->click();
  m_form->html1("<P>\r\n</P>");
  auto* data = new QMimeData;
  // The pasted text mixes "\r\n", "\n" and "\r", and each must become the page's own line end.
  data->setText("x\r\ny\nz\r");
  QApplication::clipboard()->setMimeData(data);
  putCaret(memo, memo->textLength());
  QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
  const QByteArray added = memo->bytes().mid(before.size());
  // The list leaves the caret behind its term, where the paragraph goes.
  QByteArray expected = "\r\n<DL>\r\n\t<DT><P>\r\n</P>\r\n\t<DD>\r\n</DL>x\r\ny\r\nz\r\n";
  // Each "\r\n" becomes the row's line end; an LF page, for instance, expects
  // "\n<DL>\n\t<DT><P>\n</P>\n\t<DD>\n</DL>x\ny\nz\n".
  expected.replace("\r\n", eol);
  QCOMPARE(added, expected);
  m_form->writeSettings();
  // The new-page choice is saved as "LF" or "CRLF".
  QCOMPARE(TIniFile(m_form->settingsFileName()).ReadString("Options", "NewLineEnds", ""),
           lfForNew ? QString("LF") : QString("CRLF"));
}

void TypingHabitsTest::sameNameFromTwoFolders() {
  const QString first = makeFile("site-a/index.html", "A");
  const QString second = makeFile("site-b/index.html", "B");
  m_form->OpenNewFile(first);
  // Matching names in different folders do not count as the same file.
  QVERIFY(!m_form->AlreadyOpen(second));
  m_form->OpenNewFile(second);
  QCOMPARE(m_form->Memo[0]->bytes(), QByteArray("A"));
  QCOMPARE(m_form->Memo[1]->bytes(), QByteArray("B"));
  // While both pages are open, each caption carries its folder so the two can be told apart.
  QCOMPARE(m_form->pgcEdit->tabText(0), QStringLiteral("site-a/index.html"));
  QCOMPARE(m_form->pgcEdit->tabText(1), QStringLiteral("site-b/index.html"));
  new DocumentStatusMarks(m_form);
  // The title shows the active page's caption, folder included.
  QCOMPARE(m_form->windowTitle(), QStringLiteral("Orvane HTML Editor - site-b/index.html"));
  // The same file again, also by another spelling of its folder, is shown, not loaded.
  QVERIFY(m_form->AlreadyOpen(m_dir->path() + "/site-b/../site-a/index.html"));
  QCOMPARE(m_ui->texts("message"), QStringList{"A file named \"index.html\" is already open."});
  // The earlier copy in slot 0 is brought forward instead of a new slot being filled.
  QCOMPARE(m_form->activeSlotIndex(), 0);
  // Once one goes, the other's caption is its name again.
  m_form->CloseActiveFile();
  // Closing the active page (slot 0, site-a) leaves site-b alone with its name, so its caption
  // drops the folder.
  QCOMPARE(m_form->pgcEdit->tabText(1), QStringLiteral("index.html"));
}

void TypingHabitsTest::namesThatAreNotUtf8() {
  ByteNamedTemporaryDir folder;
  // The name's \xE9 is a single byte that is not valid UTF-8.
  const QByteArray nameBytes = folder.bytes() + "/caf\xE9.html";
  QVERIFY(writeFileAt(nameBytes, "<P>caf\xE9</P>"));
  const QString name = nameFromBytes(nameBytes);

  // From the command line.
  delete m_form;
  // The form is built by hand because setCommandLineFile has to come between construction and
  // show(), and newForm leaves no room for that.
  m_form = new TForm1(m_dir->path());
  assignMenuKeys(*m_form);
  m_form->setCommandLineFile(name);
  m_form->show();
  m_form->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(m_form));
  QCOMPARE(m_form->ActiveMemo->bytes(), QByteArray("<P>caf\xE9</P>"));
  // The caption shows the odd byte as the four characters \xE9, not as a letter.
  QCOMPARE(m_form->pgcEdit->tabText(m_form->activeSlotIndex()), QStringLiteral("caf\\xE9.html"));
  QCOMPARE(m_ui->texts("error"), QStringList());
  // Saved back under the same bytes, and no other file made.
  QTest::keyClicks(m_form->ActiveMemo, "x");
  QTest::keyClick(m_form->ActiveMemo, Qt::Key_S, Qt::ControlModifier);
  QCOMPARE(m_ui->texts("error"), QStringList());
  // The typed "x" went in at the caret at the start of the page, and the file is rewritten under
  // the very same bytes.
  QCOMPARE(readFileAt(nameBytes), QByteArray("x<P>caf\xE9</P>"));
  QCOMPARE(namesInFolder(folder.bytes()), QList<QByteArray>{"caf\xE9.html"});
  m_form->CloseActiveFile();

  // From the file pane.
  m_form->FileListBox1->setDirectory(folder.path());
  // The wildcard "*" matches every entry; the folder must hold just the one file.
  const auto items = m_form->FileListBox1->findItems("*", Qt::MatchWildcard);
  QCOMPARE(items.size(), 1);
  m_form->FileListBox1->setCurrentItem(items.first());
  m_form->FileListBox1DblClick();
  QCOMPARE(m_ui->texts("error"), QStringList());
  QCOMPARE(m_form->ActiveMemo->bytes(), QByteArray("x<P>caf\xE9</P>"));
  // The name shown for the page is the one nameFromBytes made from the bytes.
  QCOMPARE(m_form->ActiveEdit->text(), name);
}

void TypingHabitsTest::picturesReadWellOnADarkDesktop() {
  // The palette in use is kept so the light half of the test can put it back.
  const QPalette original = QApplication::palette();
  QPalette dark;
  dark.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2b));
  dark.setColor(QPalette::WindowText, QColor(0xe0, 0xe0, 0xe0));
  dark.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
  dark.setColor(QPalette::ButtonText, QColor(0xe0, 0xe0, 0xe0));
  QApplication::setPalette(dark);
  // The form is rebuilt after the palette changes, so the toolbar pictures are made for the dark
  // palette.
  newForm();
  // The ink of each picture: its most opaque pixels that are not white paper.
  for (const char* name : {"sbCut", "sbBold", "sbItalic", "sbUnderline", "sbAlign", "sbCenter", "sbRight"}) {
    auto* button = m_form->findChild<QToolButton*>(name);
    QVERIFY2(button, name);
    const QImage image = button->icon().pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    // 21 is the highest contrast ratio two colours can have, so the first opaque pixel always
    // lowers it.
    double worst = 21;
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        // Pixels that are not almost fully opaque, such as soft edges, are left out of the check.
        if (c.alpha() < 250) continue;
        ++inked;
        worst = qMin(worst, contrastRatio(c, dark.color(QPalette::Button)));
      }
    QVERIFY2(inked > 0, name);
    // Every ink pixel must have a contrast of at least 3 against the dark button colour.
    QVERIFY2(worst >= 3.0, qPrintable(QStringLiteral("%1: contrast %2").arg(name).arg(worst)));
  }
  // On a light desktop the pictures keep their own ink.
  QApplication::setPalette(original);
  newForm();
  const QImage bold =
      m_form->findChild<QToolButton*>("sbBold")->icon().pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
  bool darkInk = false;
  for (int y = 0; y < bold.height(); ++y)
    for (int x = 0; x < bold.width(); ++x)
      darkInk |= bold.pixelColor(x, y).alpha() >= 250 && bold.pixelColor(x, y).lightness() < 40;
  QVERIFY(darkInk);
}

void TypingHabitsTest::windowKeysReachTheSearchDialogsButNotAModalOne() {
  m_form->OpenNewFile(makeFile("a.html", "a"));
  m_form->OpenNewFile(makeFile("b.html", "b"));
  // From the find dialog: a tab key and go to line act on the window.
  auto* find = m_form->editCommands().FindDialog1;
  find->execute();
  QVERIFY(QTest::qWaitForWindowActive(find));
  // b.html in slot 1 is active; Alt+1 typed in the find field still switches the window to slot 0.
  QTest::keyClick(find->edtFindText, Qt::Key_1, Qt::AltModifier);
  QCOMPARE(m_form->activeSlotIndex(), 0);
  // The queued empty answer cancels the prompt, and the count that follows shows Ctrl+G from the
  // dialog opened it.
  m_ui->inputs.enqueue(std::nullopt);
  QTest::keyClick(find->edtFindText, Qt::Key_G, Qt::ControlModifier);
  QCOMPARE(m_ui->texts("input").size(), 1);
  find->hide();
  // Under a modal dialog the window's keys are the dialog's.
  QDialog modal(m_form);
  auto* field = new QLineEdit(&modal);
  // The timer fires once exec() has started its loop, so these keys are sent while the modal
  // dialog is open; reject() ends that loop.
  QTimer::singleShot(0, &modal, [&] {
    QVERIFY(QTest::qWaitForWindowActive(&modal));
    field->setFocus();
    QTest::keyClick(field, Qt::Key_2, Qt::AltModifier);
    QTest::keyClick(field, Qt::Key_G, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_PageDown, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier);
    modal.reject();
  });
  modal.exec();
  // None of the keys reached the window: the page, the prompt count and the zoom are all
  // unchanged.
  QCOMPARE(m_form->activeSlotIndex(), 0);
  QCOMPARE(m_ui->texts("input").size(), 1);
  QCOMPARE(zoomOf(m_form->ActiveMemo), 0L);
}

QTEST_MAIN(TypingHabitsTest)
#include "typing_habits_test.moc"
