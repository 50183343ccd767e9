// The editor control on a line of megabytes, of which only a part around the caret is shown
// (the rest has a hidden style): the part is laid out as the same text on its own, the
// hidden text takes no room, clicks and the selection land on the characters under them,
// and typing does not make the line's layout afresh on every key.
#include <QApplication>
#include <QtTest>
#include <atomic>
#include <cstdlib>
#include <new>

#include "editor/control/HtmlLexer.h"
#include "editor/control/TPlusMemo.h"

using namespace orvane;

// Large blocks are counted while `g_countBlocksFrom` is set, by replacing the global
// allocation functions (not under AddressSanitizer, which has its own).
#if defined(__SANITIZE_ADDRESS__)
#define ORVANE_COUNTS_ALLOCATIONS 0
#else
#define ORVANE_COUNTS_ALLOCATIONS 1
namespace {
std::atomic<std::size_t> g_countBlocksFrom{0};
std::atomic<int> g_largeBlocks{0};
}  // namespace

void* operator new(std::size_t size) {
  const std::size_t from = g_countBlocksFrom.load(std::memory_order_relaxed);
  if (from != 0 && size >= from) g_largeBlocks.fetch_add(1, std::memory_order_relaxed);
  if (void* block = std::malloc(size ? size : 1)) return block;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
#endif

namespace {

long send(const TPlusMemo& memo, unsigned int message, unsigned long wParam = 0, long lParam = 0) {
  return memo.SendScintilla(message, wParam, lParam);
}
int xOf(const TPlusMemo& memo, int position) {
  return int(send(memo, QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, position));
}
int yOf(const TPlusMemo& memo, int position) {
  return int(send(memo, QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, position));
}

// Plain words (no mark-up, so the part shown has one style), one line of `bytes`.
QByteArray wordsLine(int bytes) {
  const QByteArray words = "lorem ipsum dolor sit amet, consectetur adipiscing elit; Wide MMM iii. ";
  QByteArray line;
  while (line.size() < bytes) line += words;
  return line.left(bytes);
}

// Short lines around one long line, with `lineEnd` after each line; where the long line
// starts and where it ends (its line end not counted).
struct MixedPage {
  QByteArray bytes;
  int longStart = 0;
  int longEnd = 0;
};
MixedPage mixedPage(const QByteArray& lineEnd) {
  MixedPage page;
  for (int i = 1; i <= 3; ++i) page.bytes += "<P>short line " + QByteArray::number(i) + "</P>" + lineEnd;
  page.longStart = page.bytes.size();
  page.bytes += wordsLine(300 * 1000);
  page.longEnd = page.bytes.size();
  page.bytes += lineEnd + "<P>after</P>" + lineEnd + "<P>last</P>";
  return page;
}

const HtmlLexer& lexerOf(const TPlusMemo& memo) { return *dynamic_cast<const HtmlLexer*>(memo.lexer()); }

void showUnwrapped(TPlusMemo& memo, const QByteArray& page) {
  memo.setWrapWanted(false);
  memo.resize(700, 300);
  memo.show();
  memo.setBytes(page);
}

// A memo shown in a window on `page`, the caret at `caret` and in view, and the part of a
// long line shown around it.
void showWithCaret(TPlusMemo& memo, const QByteArray& page, int caret) {
  showUnwrapped(memo, page);
  memo.setSelStart(caret);
  const int line = int(send(memo, QsciScintillaBase::SCI_LINEFROMPOSITION, caret));
  QTRY_COMPARE(lexerOf(memo).shownPartStart(line), lexerOf(memo).partStartForCaret(line));
  QTRY_COMPARE(send(memo, QsciScintillaBase::SCI_GETSTYLEAT, caret), long(HtmlLexer::Text));
  send(memo, QsciScintillaBase::SCI_SCROLLCARET);
  memo.grab();
}

// Where the shown part of the first line ends: its first hidden byte after it starts.
int shownPartEnd(const TPlusMemo& memo, int partStart) {
  int end = partStart;
  while (end < memo.textLength() && send(memo, QsciScintillaBase::SCI_GETSTYLEAT, end) != HtmlLexer::Hidden) ++end;
  return end;
}

}  // namespace

class PlusMemoLongLineTest : public QObject {
  Q_OBJECT
private slots:
  void shownPartIsLaidOutAsOnItsOwn_data();
  void shownPartIsLaidOutAsOnItsOwn();
  void selectionAcrossHiddenTextIsDrawnOnTheShownPart();
  void typingKeepsTheLineLayout();
  void jumpsShowTheTextBesideTheCaret_data();
  void jumpsShowTheTextBesideTheCaret();
  void caretMovesThroughHiddenText_data();
  void caretMovesThroughHiddenText();
  void editsReachHiddenText_data();
  void editsReachHiddenText();
  void selectionsMadeByTheProgramAreShownWhole_data();
  void selectionsMadeByTheProgramAreShownWhole();
};

void PlusMemoLongLineTest::shownPartIsLaidOutAsOnItsOwn_data() {
  QTest::addColumn<int>("caret");
  QTest::newRow("caret at the start: hidden text after the part") << 10;
  QTest::newRow("caret in the middle: hidden text on both sides") << 500 * 1000;
  QTest::newRow("caret at the end: hidden text before the part") << 1000 * 1000 - 10;
}

void PlusMemoLongLineTest::shownPartIsLaidOutAsOnItsOwn() {
  QFETCH(int, caret);
  const QByteArray page = wordsLine(1000 * 1000);
  TPlusMemo memo;
  showWithCaret(memo, page, caret);
  const int partStart = lexerOf(memo).shownPartStart(0);
  const int partEnd = shownPartEnd(memo, partStart);
  QVERIFY(partEnd - partStart >= HtmlLexer::LongLinePart / 2);
  QVERIFY(caret >= partStart && caret <= partEnd);

  // The hidden text takes no room on either side of the part.
  QCOMPARE(xOf(memo, 0), xOf(memo, partStart));
  QCOMPARE(xOf(memo, page.size()), xOf(memo, partEnd));

  // Each character of the part stands where it stands in the same text on a line of its own.
  TPlusMemo alone;
  showUnwrapped(alone, page.mid(partStart, partEnd - partStart));
  alone.grab();
  // (Positions are fractions of a pixel: whole pixels may round either way.)
  for (int offset : {1, 2, 71, 1000, (partEnd - partStart) / 2, partEnd - partStart - 1, partEnd - partStart}) {
    const int shown = xOf(memo, partStart + offset) - xOf(memo, partStart);
    const int onItsOwn = xOf(alone, offset) - xOf(alone, 0);
    QVERIFY2(qAbs(shown - onItsOwn) <= 1,
             qPrintable(QString("offset %1: %2, not %3").arg(offset).arg(shown).arg(onItsOwn)));
  }

  // A click lands on the character under the mouse, near the caret (which is in view).
  for (int target : {caret - 5, caret - 40}) {
    if (target < partStart || target > partEnd) continue;
    const QPoint point(xOf(memo, target) + 1, yOf(memo, target) + 2);
    QVERIFY(memo.viewport()->rect().contains(point));
    QTest::mouseClick(memo.viewport(), Qt::LeftButton, {}, point);
    QCOMPARE(memo.caretPosition(), target);
  }
}

// The selection starts in hidden text before the part and ends inside it: the characters of
// the part it covers get the selection's background, those after it do not.
void PlusMemoLongLineTest::selectionAcrossHiddenTextIsDrawnOnTheShownPart() {
  const QByteArray page = wordsLine(1000 * 1000);
  const int caret = 500 * 1000;
  TPlusMemo memo;
  showWithCaret(memo, page, caret);
  const int partStart = lexerOf(memo).shownPartStart(0);
  QVERIFY(partStart > 1000);
  // The background just inside the character's top left corner.
  const auto backgroundAt = [&](int position) {
    const QPoint point(xOf(memo, position) + 1, yOf(memo, position) + 1);
    const QImage image = memo.viewport()->grab().toImage();
    return image.rect().contains(point) ? image.pixel(point) : QRgb(0);
  };
  const int selected = caret - 30;
  const int unselected = caret - 5;
  const QRgb selectedBefore = backgroundAt(selected);
  const QRgb unselectedBefore = backgroundAt(unselected);
  QVERIFY(selectedBefore != 0 && unselectedBefore != 0);

  // Set in Scintilla itself: the view stays where it is.
  send(memo, QsciScintillaBase::SCI_SETANCHOR, partStart - 500);
  send(memo, QsciScintillaBase::SCI_SETCURRENTPOS, caret - 10);
  QApplication::processEvents();
  QCOMPARE(lexerOf(memo).shownPartStart(0), partStart);
  QVERIFY(backgroundAt(selected) != selectedBefore);
  QCOMPARE(backgroundAt(unselected), unselectedBefore);
}

// Each key makes the line one byte longer; its cached layout has room to grow instead of
// being freed and allocated again (several bytes per character of the line) for every key.
void PlusMemoLongLineTest::typingKeepsTheLineLayout() {
#if ORVANE_COUNTS_ALLOCATIONS
  const QByteArray page = wordsLine(4 * 1000 * 1000);
  TPlusMemo memo;
  showWithCaret(memo, page, page.size() / 2);
  QTest::keyClick(&memo, Qt::Key_A);
  memo.grab();
  // The layout's positions take four bytes a character; nothing else per key comes close.
  g_largeBlocks = 0;
  g_countBlocksFrom = std::size_t(3) * std::size_t(page.size());
  for (int key = 0; key < 20; ++key) {
    QTest::keyClick(&memo, Qt::Key_B);
    memo.grab();
  }
  g_countBlocksFrom = 0;
  QCOMPARE(memo.textLength(), page.size() + 21);
  QCOMPARE(g_largeBlocks.load(), 0);
#else
  QSKIP("blocks are counted by replacing the allocation functions, which AddressSanitizer owns");
#endif
}

void PlusMemoLongLineTest::jumpsShowTheTextBesideTheCaret_data() {
  QTest::addColumn<int>("from");
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("besideCaret");  // a character that must be in view, from the caret
  QTest::newRow("End from the start") << 10 << int(Qt::Key_End) << -60;
  QTest::newRow("Home from the end") << 1000 * 1000 - 10 << int(Qt::Key_Home) << 60;
  QTest::newRow("End from the middle") << 500 * 1000 << int(Qt::Key_End) << -60;
}

// The jump moves the shown part of the line (and with it every x on the line) after the view
// has scrolled to the caret: the caret and the text on its side are in view afterwards.
void PlusMemoLongLineTest::jumpsShowTheTextBesideTheCaret() {
  QFETCH(int, from);
  QFETCH(int, key);
  QFETCH(int, besideCaret);
  const QByteArray page = wordsLine(1000 * 1000);
  TPlusMemo memo;
  showWithCaret(memo, page, from);
  const int partBefore = lexerOf(memo).shownPartStart(0);
  QTest::keyClick(&memo, Qt::Key(key));
  QTRY_VERIFY(lexerOf(memo).shownPartStart(0) != partBefore);
  QApplication::processEvents();
  const int caret = memo.caretPosition();
  const int width = memo.viewport()->width();
  for (int position : {caret, caret + besideCaret})
    QVERIFY2(xOf(memo, position) >= 0 && xOf(memo, position) < width,
             qPrintable(QString("x of %1 (caret %2): %3").arg(position).arg(caret).arg(xOf(memo, position))));
}

// Keys that move the caret into the hidden text of a long line: it stands there (the part
// shown follows it) instead of being pushed past the hidden text.
void PlusMemoLongLineTest::caretMovesThroughHiddenText_data() {
  QTest::addColumn<QByteArray>("lineEnd");
  QTest::addColumn<int>("key");
  QTest::addColumn<QString>("from");  // "long" (100 bytes into the long line) or "next" (the line after)
  QTest::addColumn<int>("expected");  // from the long line's end; -1: anywhere on the long line
  for (const QByteArray& lineEnd : {QByteArray("\n"), QByteArray("\r\n")}) {
    const QByteArray name = lineEnd == "\n" ? "LF" : "CR LF";
    QTest::newRow("End on the long line, " + name) << lineEnd << int(Qt::Key_End) << "long" << 0;
    QTest::newRow("Left from the next line, " + name) << lineEnd << int(Qt::Key_Left) << "next" << 0;
    QTest::newRow("Up from the next line, " + name) << lineEnd << int(Qt::Key_Up) << "next" << -1;
  }
}

void PlusMemoLongLineTest::caretMovesThroughHiddenText() {
  QFETCH(QByteArray, lineEnd);
  QFETCH(int, key);
  QFETCH(QString, from);
  QFETCH(int, expected);
  const MixedPage page = mixedPage(lineEnd);
  TPlusMemo memo;
  const int nextLine = page.longEnd + lineEnd.size();
  showWithCaret(memo, page.bytes, from == "long" ? page.longStart + 100 : nextLine);
  memo.setFocus();
  QTest::keyClick(&memo, Qt::Key(key));
  QApplication::processEvents();
  if (expected >= 0) {
    QCOMPARE(memo.caretPosition(), page.longEnd + expected);
  } else {
    // Up keeps the column on the screen: the caret lands in the part shown, not past its text.
    QVERIFY(memo.caretPosition() >= page.longStart && memo.caretPosition() < page.longEnd);
  }
}

// A selection across hidden text is edited as any other: deleted, typed over, cut.
void PlusMemoLongLineTest::editsReachHiddenText_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("modifiers");
  QTest::addColumn<QByteArray>("typed");  // what the key puts in place of the selection
  QTest::newRow("Delete") << int(Qt::Key_Delete) << int(Qt::NoModifier) << QByteArray();
  QTest::newRow("Backspace") << int(Qt::Key_Backspace) << int(Qt::NoModifier) << QByteArray();
  QTest::newRow("a letter typed over it") << int(Qt::Key_X) << int(Qt::NoModifier) << QByteArray("x");
  QTest::newRow("Cut") << int(Qt::Key_X) << int(Qt::ControlModifier) << QByteArray();
}

void PlusMemoLongLineTest::editsReachHiddenText() {
  QFETCH(int, key);
  QFETCH(int, modifiers);
  QFETCH(QByteArray, typed);
  const MixedPage page = mixedPage("\r\n");
  TPlusMemo memo;
  showWithCaret(memo, page.bytes, page.longStart + 100);
  memo.setFocus();
  // From the part shown, across the hidden rest of the long line, into the next line.
  const int from = page.longStart + 100;
  const int to = page.longEnd + 5;
  memo.setSelStart(from);
  memo.setSelLength(to - from);
  QApplication::processEvents();
  QTest::keyClick(&memo, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
  QCOMPARE(memo.bytes(), page.bytes.left(from) + typed + page.bytes.mid(to));
  QCOMPARE(memo.caretPosition(), from + int(typed.size()));
}

// A selection the program makes (a match found downwards has the caret at its start) is
// scrolled into view whole where it fits, after the part shown has moved to it.
void PlusMemoLongLineTest::selectionsMadeByTheProgramAreShownWhole_data() {
  QTest::addColumn<int>("lineBytes");
  QTest::addColumn<int>("matchAt");
  QTest::newRow("a match in the hidden text of a long line") << 1000 * 1000 << 700 * 1000;
  QTest::newRow("a match at the end of a line wider than the window") << 3000 << 2980;
}

void PlusMemoLongLineTest::selectionsMadeByTheProgramAreShownWhole() {
  QFETCH(int, lineBytes);
  QFETCH(int, matchAt);
  const QByteArray page = wordsLine(lineBytes);
  const int matchLength = 12;
  TPlusMemo memo;
  showWithCaret(memo, page, 10);
  memo.setSelLength(0);
  memo.setSelStart(matchAt + matchLength);
  memo.setSelLength(-matchLength);
  QTRY_COMPARE(lexerOf(memo).shownPartStart(0), lexerOf(memo).partStartForCaret(0));
  QApplication::processEvents();
  const int width = memo.viewport()->width();
  for (int position : {matchAt, matchAt + matchLength})
    QVERIFY2(xOf(memo, position) >= 0 && xOf(memo, position) < width,
             qPrintable(QString("x of %1: %2").arg(position).arg(xOf(memo, position))));
}

QTEST_MAIN(PlusMemoLongLineTest)
#include "plusmemo_longline_test.moc"
