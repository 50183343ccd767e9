// The editor control on large documents: a 50 MB file goes in and out byte for byte, and
// the highlighting after edits (restyled only as far as an edit changes anything), after a
// jump to a part not yet styled and on lines too long to highlight is the same as a fresh
// styling of the whole text.
#include <QAccessible>
#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>

#include "editor/control/HtmlLexer.h"
#include "editor/control/TPlusMemo.h"
#include "tests/support/TestFiles.h"

using namespace orvane;

namespace {

// One style byte per text byte.
QByteArray styleBytes(const TPlusMemo& memo) {
  QByteArray styles(memo.textLength(), '\0');
  for (int i = 0; i < styles.size(); ++i)
    styles[i] = char(memo.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, static_cast<unsigned long>(i)));
  return styles;
}

int endStyled(const TPlusMemo& memo) { return int(memo.SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED)); }

// The styles a lexer gives `text` when it styles all of it at once.
QByteArray freshStyles(const QByteArray& text) {
  TPlusMemo reference;
  reference.setBytes(text);
  reference.styleWholeText();
  return styleBytes(reference);
}

// A page with tags, attributes and strings, and every 64 KiB a comment and a script, about
// `bytes` long: an edit that opens a comment or a script changes the styles far past the
// part of the page that is shown.
QByteArray samplePage(int bytes) {
  const QByteArray block = "<TR><TD align=center bgcolor=\"#FFCC00\">Cell <A href='page.html'>link</A></TD>\r\n";
  const QByteArray rare =
      "<!-- a comment\r\n spanning two lines --><P>Text &amp; more</P>\r\n"
      "<SCRIPT language=\"JavaScript\">\r\nvar s = \"<B>\"; // not a tag\r\n</SCRIPT>\r\n";
  QByteArray page;
  while (page.size() < bytes) {
    page += rare;
    for (int i = 0; i < 64 * 1024 / block.size(); ++i) page += block;
  }
  return page;
}

// The range of text the view shows, from the start of its first line to the end of its last.
QPair<int, int> shownRange(TPlusMemo& memo) {
  const long first = memo.SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE);
  const long last = qMin(first + memo.SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN),
                         memo.SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT) - 1);
  const auto start =
      int(memo.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(first)));
  const auto end = int(memo.SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(last)));
  return {start, end};
}

int lineStart(const TPlusMemo& memo, long line) {
  return int(memo.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line)));
}

struct Edit {
  int line;  // -1: the middle line
  int column;
  int deleted;
  QByteArray inserted;
};

}  // namespace
Q_DECLARE_METATYPE(Edit)

class PlusMemoLargeTest : public QObject {
  Q_OBJECT
private slots:
  void fiftyMegabytesLoadAndSaveByteForByte();
  void stylesAfterEditsMatchAFreshStyling_data();
  void stylesAfterEditsMatchAFreshStyling();
  void jumpToTheEndShowsItsStylesRight_data();
  void jumpToTheEndShowsItsStylesRight();
  void farJumpIsStyledRoughlyThenMadeGood_data();
  void farJumpIsStyledRoughlyThenMadeGood();
  void longLinesAreShownPlain_data();
  void longLinesAreShownPlain();
  void caretMovesAreNotCountedFromTheStart();

private:
  QTemporaryDir m_dir;
};

void PlusMemoLargeTest::fiftyMegabytesLoadAndSaveByteForByte() {
  // Every byte value, all kinds of line ends, and the places where the loader's 1 MiB
  // pieces meet: a CR LF and a UTF-8 character cut in two there.
  QByteArray unit;
  for (int c = 0; c < 256; ++c) unit.append(char(c));
  unit += "<P>caf\xC3\xA9</P>\r\nline\nend\r";
  QByteArray data;
  data.reserve(50 << 20);
  while (data.size() < 50 << 20) data += unit;
  const int piece = 1 << 20;
  data.replace(piece - 1, 2, "\r\n");
  data.replace(2 * piece - 1, 2, "\xC3\xA9");
  data.replace(3 * piece - 1, 2, QByteArray("\0\xFF", 2));
  const QString in = m_dir.filePath("big.html");
  const QString out = m_dir.filePath("big-saved.html");
  QVERIFY(writeFileBytes(in, data));

  TPlusMemo memo;
  memo.setBytes("old text");
  memo.loadFromFile(in);
  QVERIFY(!memo.wrapActive());
  QVERIFY(!memo.isUndoAvailable());
  QCOMPARE(memo.textLength(), int(data.size()));
  QVERIFY(memo.bytes() == data);
  memo.saveToFile(out);
  QVERIFY(readFileBytes(out) == data);
}

void PlusMemoLargeTest::stylesAfterEditsMatchAFreshStyling_data() {
  QTest::addColumn<QList<Edit>>("edits");
  QTest::addColumn<bool>("undoAfter");
  QTest::newRow("a letter typed in the middle") << QList<Edit>{{-1, 20, 0, "x"}} << false;
  QTest::newRow("a comment opened near the top") << QList<Edit>{{10, 0, 0, "<!--"}} << false;
  QTest::newRow("a script opened near the top") << QList<Edit>{{10, 0, 0, "<SCRIPT>"}} << false;
  QTest::newRow("an unclosed string in a tag") << QList<Edit>{{10, 9, 0, "\""}} << false;
  QTest::newRow("a tag's closing bracket deleted") << QList<Edit>{{-1, 3, 1, ""}} << false;
  QTest::newRow("a line end deleted") << QList<Edit>{{-1, 80, 2, ""}} << false;
  QTest::newRow("a block pasted in the middle")
      << QList<Edit>{{-1, 0, 0, "<SCRIPT>\r\nvar a = \"<P>\";\r\n</SCRIPT>\r\n<!-- x\r\n"}} << false;
  QTest::newRow("two edits far apart") << QList<Edit>{{10, 4, 0, "<B"}, {-1, 0, 3, "'"}} << false;
  QTest::newRow("a comment opened, then undone") << QList<Edit>{{10, 0, 0, "<!--"}} << true;
}

void PlusMemoLargeTest::stylesAfterEditsMatchAFreshStyling() {
  QFETCH(QList<Edit>, edits);
  QFETCH(bool, undoAfter);
  TPlusMemo memo;
  memo.resize(600, 400);
  memo.show();
  memo.setBytes(samplePage(300 * 1024));
  QTRY_COMPARE_WITH_TIMEOUT(endStyled(memo), memo.textLength(), 20000);

  for (const Edit& edit : edits) {
    const long lines = memo.SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT);
    const long line = edit.line < 0 ? lines / 2 : edit.line;
    const int position =
        int(memo.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line))) +
        edit.column;
    memo.setSelStart(position);
    memo.setSelLength(edit.deleted);
    memo.replaceSelection(edit.inserted);
  }
  if (undoAfter) memo.undo();
  memo.grab();  // Scintilla styles what it paints itself
  QTRY_COMPARE_WITH_TIMEOUT(endStyled(memo), memo.textLength(), 20000);
  QVERIFY(styleBytes(memo) == freshStyles(memo.bytes()));
}

void PlusMemoLargeTest::jumpToTheEndShowsItsStylesRight_data() {
  QTest::addColumn<QByteArray>("edit");
  QTest::addColumn<int>("shownStyle");  // the style of all that the end shows; -1: several
  QTest::newRow("straight after loading") << QByteArray() << -1;
  // Everything after the comment's start turns into comment, 3 MB further down too.
  QTest::newRow("after a comment opened at the top") << QByteArray("<!--") << int(HtmlLexer::Comment);
  QTest::newRow("after a script opened at the top") << QByteArray("<SCRIPT>") << int(HtmlLexer::Script);
}

void PlusMemoLargeTest::jumpToTheEndShowsItsStylesRight() {
  QFETCH(QByteArray, edit);
  QFETCH(int, shownStyle);
  QByteArray page;
  const QByteArray block = "<TR><TD align=center>Cell <A href='page.html'>link</A> &amp; more</TD></TR>\r\n";
  while (page.size() < 3 << 20) page += block;
  const QString path = m_dir.filePath("jump.html");
  QVERIFY(writeFileBytes(path, page));
  TPlusMemo memo;
  memo.resize(600, 400);
  memo.show();
  QVERIFY(QTest::qWaitForWindowExposed(&memo));
  memo.loadFromFile(path);
  memo.grab();
  if (!edit.isEmpty()) {
    QTRY_COMPARE_WITH_TIMEOUT(endStyled(memo), memo.textLength(), 20000);
    memo.setSelStart(lineStart(memo, 3));
    memo.replaceSelection(edit);
    memo.grab();
  }
  // Before the background styling gets there: the jump's repaint styles what it shows.
  QVERIFY(endStyled(memo) < memo.textLength() / 2);
  QTest::keyClick(&memo, Qt::Key_End, Qt::ControlModifier);
  memo.grab();
  const auto [from, to] = shownRange(memo);
  QCOMPARE(to, memo.textLength());
  QVERIFY(endStyled(memo) >= to);
  const QByteArray shown = styleBytes(memo).mid(from, to - from);
  QVERIFY(shown == freshStyles(memo.bytes()).mid(from, to - from));
  if (shownStyle >= 0) QVERIFY(shown == QByteArray(shown.size(), char(shownStyle)));
}

void PlusMemoLargeTest::farJumpIsStyledRoughlyThenMadeGood_data() {
  QTest::addColumn<QByteArray>("atTop");      // typed at the top before the jump
  QTest::addColumn<QByteArray>("inBetween");  // typed half-way down right after it
  QTest::addColumn<bool>("wholeAtOnce");      // styled whole at once, as before printing
  QTest::addColumn<bool>("shownRightAtOnce");
  QTest::newRow("pasted page") << QByteArray() << QByteArray() << false << true;
  QTest::newRow("edited half-way while styled") << QByteArray() << QByteArray("<SCRIPT>") << false << true;
  // Everything after the comment's start is comment: the end shows it once styled properly.
  QTest::newRow("comment opened at the top") << QByteArray("<!--") << QByteArray() << false << false;
  QTest::newRow("styled whole for printing") << QByteArray("<!--") << QByteArray() << true << false;
}

// A page far larger than what is styled, put in whole with the caret at its end (a paste):
// the end is shown at once, the text before it styled in the background, and in the end
// every style is what a styling of the whole text gives.
void PlusMemoLargeTest::farJumpIsStyledRoughlyThenMadeGood() {
  QFETCH(QByteArray, atTop);
  QFETCH(QByteArray, inBetween);
  QFETCH(bool, wholeAtOnce);
  QFETCH(bool, shownRightAtOnce);
  QByteArray page = atTop;
  const QByteArray block = "<TR><TD align=center>Cell <A href='page.html'>link</A> &amp; more</TD></TR>\r\n";
  while (page.size() < 6 << 20) page += block;
  TPlusMemo memo;
  memo.resize(600, 400);
  memo.show();
  QVERIFY(QTest::qWaitForWindowExposed(&memo));
  memo.replaceSelection(page);
  QCoreApplication::processEvents();  // the view goes to the caret
  memo.grab();
  const auto [from, to] = shownRange(memo);
  QCOMPARE(to, memo.textLength());
  QVERIFY(endStyled(memo) >= to);
  QVERIFY(memo.stylingPending());
  const QByteArray fresh = freshStyles(memo.bytes());
  if (shownRightAtOnce) QVERIFY(styleBytes(memo).mid(from, to - from) == fresh.mid(from, to - from));
  QByteArray expected = fresh;
  if (!inBetween.isEmpty()) {
    memo.setSelStart(lineStart(memo, memo.SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT) / 2));
    memo.replaceSelection(inBetween);
    expected = freshStyles(memo.bytes());
  }
  if (wholeAtOnce)
    memo.styleWholeText();
  else
    QTRY_VERIFY_WITH_TIMEOUT(!memo.stylingPending(), 60000);
  QVERIFY(!memo.stylingPending());
  QVERIFY(styleBytes(memo) == expected);
}

void PlusMemoLargeTest::longLinesAreShownPlain_data() {
  QTest::addColumn<int>("line");  // the line edited, or the line whose end the caret goes to
  QTest::addColumn<int>("column");
  QTest::addColumn<int>("deleted");
  QTest::addColumn<int>("inserted");  // bytes of tags put in; -1: a comment opened
  QTest::addColumn<QList<bool>>("plainLines");
  const QList<bool> asLoaded{false, true, false, true, false};
  QTest::newRow("as loaded") << 0 << 0 << 0 << 0 << asLoaded;
  QTest::newRow("a tag typed into a long line") << 1 << 100 << 0 << 4 << asLoaded;
  QTest::newRow("a tag typed near the end of a long line") << 3 << (1 << 20) - 10 << 0 << 4 << asLoaded;
  QTest::newRow("the caret at the end of a long line") << 3 << -1 << 0 << 0 << asLoaded;
  QTest::newRow("a short line made long")
      << 2 << 0 << 0 << HtmlLexer::LongestStyledLine << QList<bool>{false, true, true, true, false};
  QTest::newRow("a long line cut short") << 1 << 10 << HtmlLexer::LongestStyledLine << 0
                                         << QList<bool>{false, false, false, true, false};
  QTest::newRow("a comment left open before a long line") << 0 << 53 << 0 << -1 << asLoaded;
}

void PlusMemoLargeTest::longLinesAreShownPlain() {
  QFETCH(int, line);
  QFETCH(int, column);
  QFETCH(int, deleted);
  QFETCH(int, inserted);
  QFETCH(QList<bool>, plainLines);
  // Short lines and long ones, all full of tags; lone LF and CR line ends too.
  const QByteArray tags = "<P align=center>text <B>bold</B> &amp; <!-- c --></P>";
  const auto longLine = [&](int bytes) {
    QByteArray text;
    while (text.size() < bytes) text += tags;
    return text.left(bytes);
  };
  const QByteArray page = tags + "\r\n" + longLine(HtmlLexer::LongestStyledLine + 100) + "\r\n" + tags + "\n" +
                          longLine(1 << 20) + "\r" + tags;
  TPlusMemo memo;
  memo.resize(600, 400);
  memo.show();
  memo.setBytes(page);
  QTRY_COMPARE_WITH_TIMEOUT(endStyled(memo), memo.textLength(), 20000);
  memo.setSelStart(
      column < 0 ? int(memo.SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line)))
                 : lineStart(memo, line) + column);
  memo.setSelLength(deleted);
  if (inserted != 0 || deleted != 0) memo.replaceSelection(inserted < 0 ? QByteArray("<!--") : longLine(inserted));
  const int caret = memo.caretPosition();
  const auto styleAtCaret = [&] {
    QApplication::processEvents();
    return memo.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, static_cast<unsigned long>(qMax(0, caret - 1)));
  };
  // The part of a long line shown follows the caret.
  if (plainLines[line]) QTRY_COMPARE(styleAtCaret(), long(HtmlLexer::Text));
  memo.grab();
  QTRY_COMPARE_WITH_TIMEOUT(endStyled(memo), memo.textLength(), 20000);

  // As a fresh styling, but for which part of a long line is shown.
  QByteArray styles = styleBytes(memo);
  QByteArray fresh = freshStyles(memo.bytes());
  QVERIFY(styles.replace(char(HtmlLexer::Hidden), char(HtmlLexer::Text)) ==
          fresh.replace(char(HtmlLexer::Hidden), char(HtmlLexer::Text)));
  QCOMPARE(memo.SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT), long(plainLines.size()));
  for (int i = 0; i < plainLines.size(); ++i) {
    const int from = lineStart(memo, i);
    const int to = int(memo.SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(i)));
    const QByteArray lineStyles = styles.mid(from, to - from);
    const bool plain = lineStyles == QByteArray(lineStyles.size(), char(HtmlLexer::Text));
    QVERIFY2(plain == plainLines[i], qPrintable(QString("line %1").arg(i)));
    // The lines highlighted start with a tag's name, a comment left open before a long line
    // included: the line after a long one starts afresh.
    if (!plain) QCOMPARE(styles.at(from + 1), char(HtmlLexer::TagName));
  }
}

// QScintilla's accessibility interface counts the characters from the start of the text to
// the caret after every command: while no assistive tool listens the editor has Qt's plain
// interface, which offers no text (a bare QScintilla editor shows the difference).
void PlusMemoLargeTest::caretMovesAreNotCountedFromTheStart() {
  QVERIFY(!QAccessible::isActive());
  TPlusMemo memo;
  QsciScintilla bare;
  for (QWidget* editor : std::initializer_list<QWidget*>{&memo, &bare}) {
    editor->show();
    editor->setFocus();
  }
  QAccessibleInterface* ours = QAccessible::queryAccessibleInterface(&memo);
  QAccessibleInterface* theirs = QAccessible::queryAccessibleInterface(&bare);
  QVERIFY(ours && theirs);
  QVERIFY(theirs->textInterface() != nullptr);
  QVERIFY(ours->textInterface() == nullptr);
  QCOMPARE(ours->role(), QAccessible::EditableText);
}

QTEST_MAIN(PlusMemoLargeTest)
#include "plusmemo_large_test.moc"
