// The Edit menu's enabling, the clipboard commands, undo and redo, and the highlighter
// choice per document slot.
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <Qsci/qscilexer.h>

#include "editor/window/Areas.h"
#include "editor/window/corvane.h"
#include "tests/support/FakeUi.h"
#include "tests/support/TestFiles.h"

namespace {
// The colour Scintilla shows at `position`, as 0xBBGGRR.
long foreAt(TPlusMemo* memo, int position) {
  // SCI_GETSTYLEAT gives the style number at a byte position, and SCI_STYLEGETFORE reads that
  // style's foreground in 0xBBGGRR order; for example, 0x0000FF is red.
  const long style = memo->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, static_cast<unsigned long>(position));
  return memo->SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE, static_cast<unsigned long>(style));
}
long backAt(TPlusMemo* memo, int position) {
  // Same lookup as foreAt, but it reads the style's background.
  const long style = memo->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, static_cast<unsigned long>(position));
  return memo->SendScintilla(QsciScintillaBase::SCI_STYLEGETBACK, static_cast<unsigned long>(style));
}
// Scintilla keeps the weight of a Qt font in its own form; the lexer knows it plainly.
bool boldAt(TPlusMemo* memo, int position) {
  const long style = memo->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, static_cast<unsigned long>(position));
  // Returns false when the memo has no lexer.
  return memo->lexer() && memo->lexer()->font(int(style)).bold();
}
bool italicAt(TPlusMemo* memo, int position) {
  const long style = memo->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, static_cast<unsigned long>(position));
  // Reads italic straight from Scintilla; any non-zero value means italic.
  return memo->SendScintilla(QsciScintillaBase::SCI_STYLEGETITALIC, static_cast<unsigned long>(style)) != 0;
}
}  // namespace

// All slots share one main window and one clipboard, both built once in initTestCase. Each slot
// therefore resets the active document through setText before it acts, and the later slots see the
// slots opened and the highlighters chosen earlier.
class EditCommandsTest : public QObject {
  Q_OBJECT
private slots:
  void initTestCase();
  void cleanupTestCase();
  void editMenuEnabling_data();
  void editMenuEnabling();
  void clipboardCommands();
  void buttonsWithNothingToDo();
  void selectAllIsBackward();
  void undoAndRedo();
  void highlighterOnlyInActiveSlot();
  void highlighterColours_data();
  void highlighterColours();

private:
  void setText(const QByteArray& text, int start, int length);

  // Created when the test object is built and removed with it. It serves as the window's directory
  // and holds the files that highlighterOnlyInActiveSlot writes.
  QTemporaryDir m_dir;
  FakeUi* m_ui = nullptr;
  TForm1* m_form = nullptr;
};

void EditCommandsTest::initTestCase() {
  // FakeUi is created before the window, so any message the window raises goes to it and is not
  // shown.
  m_ui = new FakeUi;
  m_form = new TForm1(m_dir.path());
  m_form->show();
  QVERIFY(QTest::qWaitForWindowExposed(m_form));
  m_ui->reset();  // the window's start-up messages (list files) are not ours
}

void EditCommandsTest::cleanupTestCase() {
  // The slots leave edited text behind, so every document is marked unmodified before the window
  // is deleted. FakeUi is deleted last, after the window.
  for (TPlusMemo* memo : m_form->Memo) memo->setModifiedFlag(false);
  delete m_form;
  delete m_ui;
}

void EditCommandsTest::setText(const QByteArray& text, int start, int length) {
  TPlusMemo* memo = m_form->ActiveMemo;
  memo->clearText();
  memo->setBytes(text);
  // Emptying the undo buffer makes the load itself impossible to undo. editMenuEnabling relies on
  // Undo staying disabled unless a row edits, and undoAndRedo relies on one undo returning to
  // "ab".
  memo->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
  // The length is zeroed before the start moves, and a negative length selects backwards from the
  // start. For example, start 4 and length -3 in "abcdef" select bytes 1 to 4, "bcd".
  memo->setSelLength(0);
  memo->setSelStart(start);
  memo->setSelLength(length);
}

void EditCommandsTest::editMenuEnabling_data() {
  // The columns hold the selection length (negative means backwards), whether the clipboard holds
  // text rather than a picture, and whether one edit is made first.
  QTest::addColumn<int>("length");
  QTest::addColumn<bool>("clipboardText");
  QTest::addColumn<bool>("edited");
  QTest::newRow("nothing selected, text on the clipboard") << 0 << true << false;
  QTest::newRow("forward selection, a picture only on the clipboard") << 2 << false << false;
  QTest::newRow("backward selection, after an edit") << -2 << true << true;
}

void EditCommandsTest::editMenuEnabling() {
  QFETCH(int, length);
  QFETCH(bool, clipboardText);
  QFETCH(bool, edited);
  setText("abcd", 2, 0);
  // Replaces the empty selection at caret 2 with "x", giving exactly one undo step.
  if (edited) m_form->ActiveMemo->replaceSelection(QByteArray("x"));
  m_form->ActiveMemo->setSelLength(length);
  if (clipboardText) {
    QApplication::clipboard()->setText("clip");
  } else {
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QApplication::clipboard()->setImage(picture);
  }
  // Emitting aboutToShow runs the window's refresh of the menu items without opening the menu.
  emit m_form->mmEdit->aboutToShow();
  // Cut and Copy follow whether anything is selected in either direction, Paste follows whether
  // the clipboard holds text, and Undo follows whether an edit was made.
  QCOMPARE(m_form->editCommands().mmiCut->isEnabled(), length != 0);
  QCOMPARE(m_form->editCommands().mmiCopy->isEnabled(), length != 0);
  QCOMPARE(m_form->editCommands().mmiPaste->isEnabled(), clipboardText);
  QCOMPARE(m_form->editCommands().mmiUndo->isEnabled(), edited);
  QVERIFY(!m_form->editCommands().mmiRedo->isEnabled());
  QVERIFY(m_form->editCommands().mmiSelectAll->isEnabled());
  // The buttons stay enabled whatever the menu shows.
  QVERIFY(m_form->sbCut->isEnabled() && m_form->sbCopy->isEnabled() && m_form->sbPaste->isEnabled());
}

void EditCommandsTest::clipboardCommands() {
  setText("abcdef", 4, -3);  // "bcd", selected backwards
  m_form->sbCopy->click();
  QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("bcd"));
  QCOMPARE(m_form->ActiveMemo->bytes(), QByteArray("abcdef"));
  // Removes "bcd" from "abcdef", leaving "aef".
  m_form->editCommands().mmiCut->trigger();
  QCOMPARE(m_form->ActiveMemo->bytes(), QByteArray("aef"));
  // Puts the caret at the end of "aef", so the paste appends "bcd".
  m_form->ActiveMemo->setSelStart(3);
  m_form->sbPaste->click();
  QCOMPARE(m_form->ActiveMemo->bytes(), QByteArray("aefbcd"));
  // Pasted line ends become CR LF, like every other line end of a document.
  QApplication::clipboard()->setText("1\n2");
  m_form->editCommands().mmiPaste->trigger();
  QCOMPARE(m_form->ActiveMemo->bytes(), QByteArray("aefbcd1\r\n2"));
}

void EditCommandsTest::buttonsWithNothingToDo() {
  QApplication::clipboard()->setText("kept");
  // Nothing is selected, so Cut and Copy must leave "kept" on the clipboard. Pasting a
  // picture-only clipboard must add nothing and raise no message.
  setText("abc", 1, 0);
  m_form->sbCut->click();
  m_form->sbCopy->click();
  QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("kept"));
  QImage picture(2, 2, QImage::Format_RGB32);
  picture.fill(Qt::blue);
  QApplication::clipboard()->setImage(picture);
  m_form->sbPaste->click();
  QCOMPARE(m_form->ActiveMemo->bytes(), QByteArray("abc"));
  QVERIFY(m_ui->shown.isEmpty());
}

void EditCommandsTest::selectAllIsBackward() {
  // "one\r\ntwo" is 3+2+3 = 8 bytes. Select All puts the start at the end with length -8, so the
  // selection runs backwards to 0.
  setText("one\r\ntwo", 1, 0);
  m_form->editCommands().mmiSelectAll->trigger();
  QCOMPARE(m_form->ActiveMemo->selStart(), 8);
  QCOMPARE(m_form->ActiveMemo->selLength(), -8);
}

void EditCommandsTest::undoAndRedo() {
  setText("ab", 2, 0);
  // Inserts "X" at caret 2 as one step that can be undone.
  m_form->html1("X");
  QCOMPARE(m_form->ActiveMemo->bytes(), QByteArray("abX"));
  m_form->editCommands().mmiUndo->trigger();
  QCOMPARE(m_form->ActiveMemo->bytes(), QByteArray("ab"));
  // Redo is checked only after the menu refresh, as in editMenuEnabling.
  emit m_form->mmEdit->aboutToShow();
  QVERIFY(m_form->editCommands().mmiRedo->isEnabled());
  m_form->editCommands().mmiRedo->trigger();
  QCOMPARE(m_form->ActiveMemo->bytes(), QByteArray("abX"));
}

void EditCommandsTest::highlighterOnlyInActiveSlot() {
  const QString a = m_dir.path() + "/a.pas";
  const QString b = m_dir.path() + "/b.html";
  QVERIFY(writeFileBytes(a, "begin end."));
  QVERIFY(writeFileBytes(b, "<B>b</B>"));
  // Slot 0 is made unmodified and its Edit cleared before the two files open. The second file is
  // then expected to be active in slot 1.
  m_form->Memo[0]->setModifiedFlag(false);
  m_form->Edit[0]->clear();
  m_form->OpenNewFile(a);
  m_form->OpenNewFile(b);
  QCOMPARE(m_form->activeSlotIndex(), 1);
  m_form->editCommands().mmiHIghlightOOP->trigger();
  QCOMPARE(m_form->Memo[1]->highlighter(), TPlusMemo::Highlighter::Pascal);
  // Slots 0, 2 and 8 are sampled to show that choosing Pascal changed only slot 1.
  for (int i : {0, 2, 8}) QCOMPARE(m_form->Memo[i]->highlighter(), TPlusMemo::Highlighter::Html);
  // The choice belongs to the slot: it stays when its document is closed and another opened there.
  m_form->mmiClose->trigger();
  QVERIFY(!m_form->pgcEdit->isTabVisible(1));
  m_form->OpenNewFile(b);
  QCOMPARE(m_form->activeSlotIndex(), 1);
  QCOMPARE(m_form->ActiveMemo->highlighter(), TPlusMemo::Highlighter::Pascal);
  m_form->editCommands().mmiHighlightNone->trigger();
  QCOMPARE(m_form->ActiveMemo->highlighter(), TPlusMemo::Highlighter::None);
  m_form->editCommands().mmiHighlighterHTML->trigger();
  QCOMPARE(m_form->ActiveMemo->highlighter(), TPlusMemo::Highlighter::Html);
  // Switching slot 1 back to HTML leaves slot 0 as it was.
  QCOMPARE(m_form->Memo[0]->highlighter(), TPlusMemo::Highlighter::Html);
  // The submenu carries the three items, without check marks.
  QCOMPARE(m_form->editCommands().mmiHighlighter->title(), QStringLiteral("Highlighter"));
  QStringList captions;
  // Collects the captions in menu order and requires that every item is non-checkable.
  for (QAction* item : m_form->editCommands().mmiHighlighter->actions()) {
    captions << item->text();
    QVERIFY(!item->isCheckable());
  }
  QCOMPARE(captions, QStringList({"None", "HTML", "Object Pascal"}));
}

void EditCommandsTest::highlighterColours_data() {
  // Each row colours a text with the chosen highlighter and inspects the style at one byte. fore
  // and back use -1 to skip that check, while bold and italic are always compared. For example, in
  // "<B>x</B>", position 1 is the tag name B and is expected to be green, 0x008000.
  QTest::addColumn<bool>("pascal");
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<int>("position");
  QTest::addColumn<int>("fore");  // 0xBBGGRR, -1 for "not looked at"
  QTest::addColumn<int>("back");
  QTest::addColumn<bool>("bold");
  QTest::addColumn<bool>("italic");
  // HTML
  QTest::newRow("html comment gray") << false << QByteArray("<!-- c -->") << 5 << 0x808080 << -1 << false << false;
  QTest::newRow("html bracket bold blue") << false << QByteArray("<B>x</B>") << 0 << 0xFF0000 << -1 << true << false;
  QTest::newRow("html closing bracket bold blue") << false << QByteArray("<B>x</B>") << 2 << 0xFF0000 << -1 << true << false;
  QTest::newRow("html end tag slash bold blue") << false << QByteArray("<B>x</B>") << 5 << 0xFF0000 << -1 << true << false;
  QTest::newRow("html tag name green") << false << QByteArray("<B>x</B>") << 1 << 0x008000 << -1 << false << false;
  QTest::newRow("html end tag name green") << false << QByteArray("<B>x</B>") << 6 << 0x008000 << -1 << false << false;
  QTest::newRow("html text after a tag") << false << QByteArray("<B>x</B>") << 3 << 0x000000 << -1 << false << false;
  QTest::newRow("html keyword (entity) bold navy") << false << QByteArray("a &amp; b") << 3 << 0x800000 << -1 << true << false;
  QTest::newRow("html script tag bold purple") << false << QByteArray("<SCRIPT>var a;</SCRIPT>") << 2 << 0x800080 << -1 << true << false;
  // Position 10 is the '>' of "<B>" on the comment's second line, so it must stay gray and not be
  // styled as a tag.
  QTest::newRow("html comment over lines") << false << QByteArray("<!-- a\r\n<B> -->x") << 10 << 0x808080 << -1 << false << false;
  QTest::newRow("html unknown tag red") << false << QByteArray("<ZORK>x") << 2 << 0x0000FF << -1 << false << false;
  QTest::newRow("html attribute green") << false << QByteArray("<A href=\"u\">") << 4 << 0x008000 << -1 << false << false;
  QTest::newRow("html attribute value maroon") << false << QByteArray("<A href=\"u\">") << 9 << 0x000080 << -1 << false << false;
  QTest::newRow("html script content in window text") << false << QByteArray("<SCRIPT>var a;</SCRIPT>") << 12 << 0x000000 << -1 << false << false;
  // Object Pascal
  QTest::newRow("pascal keyword bold") << true << QByteArray("begin end.") << 1 << -1 << -1 << true << false;
  QTest::newRow("pascal string black on silver") << true << QByteArray("s := 'abc';") << 7 << 0x000000 << 0xC0C0C0 << false << true;
  QTest::newRow("pascal line comment blue") << true << QByteArray("// c") << 3 << 0xFF0000 << -1 << false << true;
  QTest::newRow("pascal brace comment navy") << true << QByteArray("{ c }") << 2 << 0x800000 << -1 << false << true;
  QTest::newRow("pascal (* comment green") << true << QByteArray("(* c *)") << 3 << 0x008000 << -1 << false << true;
  QTest::newRow("pascal directive white on teal") << true << QByteArray("{$R+}") << 2 << 0xFFFFFF << 0x808000 << false << true;
  // In this block, byte 11 is inside "mov", 15 inside "eax", 19 is the number 1 and 22 is inside
  // the inner "end". So a number inside asm is purple, while outside asm it is red.
  const QByteArray asmBlock("begin asm mov eax, 1 end; end.");
  QTest::newRow("pascal asm instruction bold on yellow") << true << asmBlock << 11 << -1 << 0x00FFFF << true << false;
  QTest::newRow("pascal asm register bold on yellow") << true << asmBlock << 15 << -1 << 0x00FFFF << true << false;
  QTest::newRow("pascal assembler block purple") << true << asmBlock << 19 << 0x800080 << -1 << false << false;
  QTest::newRow("pascal end of asm a keyword") << true << asmBlock << 22 << -1 << 0xFFFFFF << true << false;
  QTest::newRow("pascal instruction name outside asm plain") << true << QByteArray("mov := 1;") << 1 << 0x000000 << 0xFFFFFF << false << false;
  QTest::newRow("pascal asm block over lines") << true << QByteArray("asm\r\n  push ebx\r\nend;") << 8 << -1 << 0x00FFFF << true << false;
  QTest::newRow("pascal comment in asm stays a comment") << true << QByteArray("asm { c } end;") << 6 << 0x800000 << -1 << false << true;
  QTest::newRow("pascal (*$ directive white on teal") << true << QByteArray("(*$I x*)") << 4 << 0xFFFFFF << 0x808000 << false << true;
  QTest::newRow("pascal hex number red") << true << QByteArray("x := $FF;") << 6 << 0x0000FF << -1 << false << false;
  // Position 5 is the "b" after CR LF, still inside the brace comment.
  QTest::newRow("pascal brace comment over lines") << true << QByteArray("{ a\r\nb } x") << 5 << 0x800000 << -1 << false << true;
  QTest::newRow("pascal number red") << true << QByteArray("x := 42;") << 6 << 0x0000FF << -1 << false << false;
}

void EditCommandsTest::highlighterColours() {
  QFETCH(bool, pascal);
  QFETCH(QByteArray, text);
  QFETCH(int, position);
  QFETCH(int, fore);
  QFETCH(int, back);
  QFETCH(bool, bold);
  QFETCH(bool, italic);
  // The text is loaded first, with the caret at 0 and no selection, and the highlighter is chosen
  // afterwards.
  setText(text, 0, 0);
  if (pascal) {
    m_form->editCommands().mmiHIghlightOOP->trigger();
  } else {
    m_form->editCommands().mmiHighlighterHTML->trigger();
  }
  TPlusMemo* memo = m_form->ActiveMemo;
  // Styles the whole document now, from 0 to the end, so that the styles read below are set.
  memo->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L);
  if (fore >= 0) QCOMPARE(foreAt(memo, position), long(fore));
  if (back >= 0) QCOMPARE(backAt(memo, position), long(back));
  QCOMPARE(boldAt(memo, position), bold);
  QCOMPARE(italicAt(memo, position), italic);
}

// Supplies main() for this test object, and the .moc include compiles its Q_OBJECT code.
QTEST_MAIN(EditCommandsTest)
#include "editcommands_test.moc"
