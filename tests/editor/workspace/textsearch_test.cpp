// The document search over bytes: where it starts, which way it goes, what a whole word and
// a folded case are, and what replacing every match from the caret does to a text.
#include "editor/workspace/TextSearch.h"

#include <QtTest>

using namespace orvane;

namespace {

// The replace loop the one-pass replacement must agree with: search down from the caret,
// replace, continue behind the inserted text.
QByteArray replaceByLoop(QByteArray text, int start, const QByteArray& what, const QByteArray& with, bool wholeWord,
                         bool matchCase) {
  // The options are whole word and match case only; the direction keeps SearchOptions' default.
  SearchOptions o;
  o.wholeWord = wholeWord;
  o.matchCase = matchCase;
  // The search starts at the caret, so nothing before it is ever replaced.
  int at = start;
  for (;;) {
    const int found = findText(text.constData(), int(text.size()), at, what, o);
    // The loop ends only when findText gives a negative index; it relies on an empty `what` never
    // matching, which the empty-text rows in find_data check.
    if (found < 0) return text;
    // `text` is taken by value, so the caller's copy stays untouched.
    text.replace(found, what.size(), with);
    // Continuing right behind the inserted text keeps a replacement that contains `what` from
    // being matched again. For "aaa", a to aa from 0: found 0 gives "aaaa" and at 2, then "aaaaa"
    // and at 4, then "aaaaaa" and at 6, then no match. With an empty replacement, `at` stays at
    // the match's old start.
    at = found + int(with.size());
  }
}

}  // namespace

class TextSearchTest : public QObject {
  Q_OBJECT
private slots:
  void find_data();
  void find();
  void replaceAll_data();
  void replaceAll();
  void replaceAllReportsRangeAndCaret();
  void caseFoldOfSelection();
  void suggestedSearchText_data();
  void suggestedSearchText();
};

// `start` and `found` are byte offsets into `text`; `found` is a match's first byte, or -1.
void TextSearchTest::find_data() {
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<int>("start");
  QTest::addColumn<QByteArray>("what");
  QTest::addColumn<bool>("down");
  QTest::addColumn<bool>("wholeWord");
  QTest::addColumn<bool>("matchCase");
  QTest::addColumn<int>("found");
  // direction and start
  QTest::newRow("down: a match at the start counts")
      << QByteArray("cat cat") << 0 << QByteArray("cat") << true << false << false << 0;
  // A downward match must begin at or after the start, so from offset 1 the match at 0 is passed
  // over and the one at 4 is found.
  QTest::newRow("down: from inside a match, the next")
      << QByteArray("cat cat") << 1 << QByteArray("cat") << true << false << false << 4;
  // Start 3 lies right behind the first match, so the next begins at 4.
  QTest::newRow("down: behind a down match, the next")
      << QByteArray("cat cat cat") << 3 << QByteArray("cat") << true << false << false << 4;
  // An upward match must begin before the start. Start 4 excludes the match at 4 and gives 0.
  QTest::newRow("up: a match at the start does not count")
      << QByteArray("cat cat") << 4 << QByteArray("cat") << false << false << false << 0;
  // Start 11 is the text's length, so every match qualifies; the nearest one begins at 8.
  QTest::newRow("up: the nearest one before")
      << QByteArray("cat cat cat") << 11 << QByteArray("cat") << false << false << false << 8;
  // In "xcat" from 2, the match at 1 ends at 4, past the start, and still counts: only its first
  // byte must lie before the start.
  QTest::newRow("up: a match beginning before the start may reach past it")
      << QByteArray("xcat") << 2 << QByteArray("cat") << false << false << false << 1;
  QTest::newRow("up: from the very start nothing")
      << QByteArray("cat") << 0 << QByteArray("cat") << false << false << false << -1;
  // no wrap-around
  QTest::newRow("down: no wrap-around") << QByteArray("cat dog") << 1 << QByteArray("cat") << true << false << false
                                        << -1;
  // From 4 upward, "dog" holds no match and the search does not continue from the end.
  QTest::newRow("up: no wrap-around") << QByteArray("dog cat") << 4 << QByteArray("cat") << false << false << false
                                      << -1;
  // Starting at the text's length downward leaves nothing to search.
  QTest::newRow("down from the end") << QByteArray("cat") << 3 << QByteArray("cat") << true << false << false << -1;
  // line breaks
  QTest::newRow("a match never spans CR LF")
      << QByteArray("ab\r\ncd") << 0 << QByteArray("b\r\nc") << true << false << false << -1;
  // A lone LF breaks a line as CR LF does.
  QTest::newRow("a match never spans LF")
      << QByteArray("ab\ncd") << 0 << QByteArray("b\nc") << true << false << false << -1;
  // The match's offset counts the two line-break bytes: 2 + 2 = 4.
  QTest::newRow("matches on a later line")
      << QByteArray("ab\r\ncat") << 0 << QByteArray("cat") << true << false << false << 4;
  // case
  QTest::newRow("CAT finds cat without match case")
      << QByteArray("a cat") << 0 << QByteArray("CAT") << true << false << false << 2;
  // With match case on, ASCII letters are compared exactly.
  QTest::newRow("CAT misses cat with match case")
      << QByteArray("a cat") << 0 << QByteArray("CAT") << true << false << true << -1;
  // Upward, from the end, "cAT" folds onto "Cat" at 0.
  QTest::newRow("up folds case too") << QByteArray("Cat x") << 5 << QByteArray("cAT") << false << false << false << 0;
  // Only ASCII letters fold; bytes of multi-byte UTF-8 letters are compared as they are, so these
  // differing bytes never match.
  QTest::newRow("an accented capital does not find its small letter")
      << QByteArray("caf\xc3\xa9") << 0 << QByteArray("CAF\xc3\x89") << true << false << false << -1;
  // '@' and '`' differ by the same 0x20 bit as 'A' and 'a', yet only A–Z and a–z are folded.
  QTest::newRow("@ and ` are not folded onto letters")
      << QByteArray("`") << 0 << QByteArray("@") << true << false << false << -1;
  // whole word
  QTest::newRow("whole word: not inside concatenate")
      << QByteArray("concatenate") << 0 << QByteArray("cat") << true << true << false << -1;
  // The "cat" inside "concatenate" at 3 is skipped; the whole word at 12 is found.
  QTest::newRow("whole word: skips inner ones down")
      << QByteArray("concatenate cat") << 0 << QByteArray("cat") << true << true << false << 12;
  // Upward from 10, the "cat" ending "concat" at 7 is skipped and the one at 0 is found.
  QTest::newRow("whole word: skips inner ones up")
      << QByteArray("cat concat") << 10 << QByteArray("cat") << false << true << false << 0;
  // A comma right after the match counts as a word boundary.
  QTest::newRow("whole word: before a comma")
      << QByteArray("a cat, b") << 0 << QByteArray("cat") << true << true << false << 2;
  // A line break before the match, and the end of the text after it, are both boundaries.
  QTest::newRow("whole word: at the start of a line")
      << QByteArray("x\r\ncat") << 0 << QByteArray("cat") << true << true << false << 3;
  // The start of the text, and the CR after the match, are both boundaries.
  QTest::newRow("whole word: at the end of a line")
      << QByteArray("cat\r\nx") << 0 << QByteArray("cat") << true << true << false << 0;
  // Tab, '.', ':' and ';' all separate words.
  QTest::newRow("whole word: tab . : ; separate")
      << QByteArray("\t.:cat;") << 0 << QByteArray("cat") << true << true << false << 3;
  // '-' counts as part of a word for whole-word search, so "-cat-" has no whole "cat".
  QTest::newRow("whole word: a dash does not separate")
      << QByteArray("-cat-") << 0 << QByteArray("cat") << true << true << false << -1;
  // A double quote counts as part of a word too.
  QTest::newRow("whole word: a quote does not separate")
      << QByteArray("\"cat\"") << 0 << QByteArray("cat") << true << true << false << -1;
  // the empty text
  QTest::newRow("an empty text is never found")
      << QByteArray("abc") << 0 << QByteArray() << true << false << false << -1;
  // Even upward from the end, an empty search text gives -1 rather than a match at every position.
  QTest::newRow("an empty text is never found upwards")
      << QByteArray("abc") << 3 << QByteArray() << false << false << false << -1;
  // A search text longer than the text gives -1.
  QTest::newRow("longer than the text") << QByteArray("ca") << 0 << QByteArray("cat") << true << false << false << -1;
}

void TextSearchTest::find() {
  QFETCH(QByteArray, text);
  QFETCH(int, start);
  QFETCH(QByteArray, what);
  QFETCH(bool, down);
  QFETCH(bool, wholeWord);
  QFETCH(bool, matchCase);
  QFETCH(int, found);
  SearchOptions o;
  o.down = down;
  o.wholeWord = wholeWord;
  o.matchCase = matchCase;
  // The size is cast because QByteArray::size() is qsizetype and findText takes int.
  QCOMPARE(findText(text.constData(), int(text.size()), start, what, o), found);
}

// Each row's expected text must equal both the one-pass replaceAllFrom result and replaceByLoop.
void TextSearchTest::replaceAll_data() {
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<int>("start");
  QTest::addColumn<QByteArray>("what");
  QTest::addColumn<QByteArray>("with");
  QTest::addColumn<bool>("wholeWord");
  QTest::addColumn<bool>("matchCase");
  QTest::addColumn<QByteArray>("after");
  QTest::newRow("a by aa from the start")
      << QByteArray("aaa") << 0 << QByteArray("a") << QByteArray("aa") << false << false << QByteArray("aaaaaa");
  // From 1, the first 'a' stays: "a" + "aaaa" = "aaaaa".
  QTest::newRow("a by aa from the middle")
      << QByteArray("aaa") << 1 << QByteArray("a") << QByteArray("aa") << false << false << QByteArray("aaaaa");
  // Start 2 lies behind the only 'a'; replacing goes forward from the caret only.
  QTest::newRow("nothing behind the caret")
      << QByteArray("a b") << 2 << QByteArray("a") << QByteArray("x") << false << false << QByteArray("a b");
  QTest::newRow("case folded") << QByteArray("A a") << 0 << QByteArray("a") << QByteArray("b") << false << false
                               << QByteArray("b b");
  QTest::newRow("match case") << QByteArray("A a") << 0 << QByteArray("a") << QByteArray("b") << false << true
                              << QByteArray("A b");
  // An empty replacement removes each match.
  QTest::newRow("removing") << QByteArray("xaxax") << 0 << QByteArray("a") << QByteArray() << false << false
                            << QByteArray("xxx");
  // The CR LF bytes between the matches are kept.
  QTest::newRow("over line breaks") << QByteArray("ab\r\nab") << 0 << QByteArray("b") << QByteArray("c") << false
                                    << false << QByteArray("ac\r\nac");
  // Only the two whole words change; "concat" stays.
  QTest::newRow("whole words only") << QByteArray("cat concat cat") << 0 << QByteArray("cat") << QByteArray("dog")
                                    << true << false << QByteArray("dog concat dog");
  // Right behind a replacement the byte before the next match is the inserted text's last.
  QTest::newRow("whole word sees the inserted text before it")
      << QByteArray(";a;a") << 0 << QByteArray(";a") << QByteArray("b,") << true << false << QByteArray("b,b,");
  // ";a" at 2 follows a space and is removed. The second ";a" originally followed 'a', but after
  // the removal it follows the space, so it is a whole word too. The one-pass result must judge by
  // the text as changed.
  QTest::newRow("whole word sees the text before an empty replacement")
      << QByteArray("x ;a;a") << 0 << QByteArray(";a") << QByteArray() << true << false << QByteArray("x ");
  // After the first removal, the second ";a" stands at the start of the text, which is a boundary,
  // so both go and nothing is left.
  QTest::newRow("whole word after an empty replacement at the start of the text")
      << QByteArray(";a;a") << 0 << QByteArray(";a") << QByteArray() << true << false << QByteArray();
}

// replaceAllFrom returns one splice instead of a rewritten text: `replacement` covers [from, to),
// from the first match's start to the last match's end.
void TextSearchTest::replaceAll() {
  QFETCH(QByteArray, text);
  QFETCH(int, start);
  QFETCH(QByteArray, what);
  QFETCH(QByteArray, with);
  QFETCH(bool, wholeWord);
  QFETCH(bool, matchCase);
  QFETCH(QByteArray, after);
  const ReplaceAllResult r =
      replaceAllFrom(text.constData(), int(text.size()), start, what, with, wholeWord, matchCase);
  QByteArray result = text;
  // With no match, the text stays as it is and `from`/`to` are not used.
  if (r.count > 0) result.replace(r.from, r.to - r.from, r.replacement);
  QCOMPARE(result, after);
  // The splice must agree with the match-by-match loop, including where whole-word checks see the
  // inserted text.
  QCOMPARE(result, replaceByLoop(text, start, what, with, wholeWord, matchCase));
}

// In "xx a y a zz" the matches are at 3 and 7, so `to` is 8. The replacement rewrites the gap " y
// " as well, giving "bbb y bbb". The caret goes to from + replacement length = 3 + 9 = 12.
void TextSearchTest::replaceAllReportsRangeAndCaret() {
  const QByteArray text("xx a y a zz");
  const ReplaceAllResult r = replaceAllFrom(text.constData(), int(text.size()), 0, "a", "bbb", false, false);
  QCOMPARE(r.count, 2);
  QCOMPARE(r.from, 3);
  QCOMPARE(r.to, 8);
  QCOMPARE(r.replacement, QByteArray("bbb y bbb"));
  QCOMPARE(r.caretAfter, 12);  // right behind the second "bbb" in "xx bbb y bbb zz"
  const ReplaceAllResult none = replaceAllFrom(text.constData(), int(text.size()), 0, "q", "bbb", false, false);
  QCOMPARE(none.count, 0);
  // With no match, the caret position is -1.
  QCOMPARE(none.caretAfter, -1);
}

// Texts of different lengths never match. Non-ASCII bytes are compared exactly. '[' and '{' differ
// by 0x20 but are not letters, so they are not folded.
void TextSearchTest::caseFoldOfSelection() {
  QVERIFY(sameTextIgnoringAsciiCase("Cat", "cAT"));
  QVERIFY(!sameTextIgnoringAsciiCase("Cat", "cats"));
  QVERIFY(!sameTextIgnoringAsciiCase("\xc3\x89", "\xc3\xa9"));
  QVERIFY(!sameTextIgnoringAsciiCase("[", "{"));
}

// The selection is used if it holds no line break and fits maxLength; otherwise the word touching
// the caret byte offset is used. Over the shared line, "my-word_2" spans bytes 12 to 20, and the
// last word starts at 22.
void TextSearchTest::suggestedSearchText_data() {
  QTest::addColumn<QByteArray>("selection");
  QTest::addColumn<QByteArray>("line");
  QTest::addColumn<int>("caret");
  QTest::addColumn<int>("maxLength");
  QTest::addColumn<QByteArray>("expected");
  const QByteArray line = "<a href=\"x\">my-word_2 caf\xC3\xA9</a>";
  QTest::newRow("selection wins") << QByteArray("href") << line << 0 << 255 << QByteArray("href");
  QTest::newRow("selection over lines: none") << QByteArray("a\r\nb") << line << 0 << 255 << QByteArray();
  // A selection longer than maxLength (4 > 3) gives nothing rather than a shortened text.
  QTest::newRow("selection too long: none") << QByteArray("href") << line << 0 << 3 << QByteArray();
  QTest::newRow("caret inside a word") << QByteArray() << line << 15 << 255 << QByteArray("my-word_2");
  // Caret 12 lies on the word's first byte, 21 right behind its last; both pick the word, whose
  // '-', '_' and digit are part of it.
  QTest::newRow("caret before a word") << QByteArray() << line << 12 << 255 << QByteArray("my-word_2");
  QTest::newRow("caret behind a word") << QByteArray() << line << 21 << 255 << QByteArray("my-word_2");
  // The word's 9 bytes exceed 8, so nothing is suggested.
  QTest::newRow("word too long: none") << QByteArray() << line << 15 << 8 << QByteArray();
  // Bytes of a multi-byte UTF-8 letter count as word bytes.
  QTest::newRow("UTF-8 letters") << QByteArray() << line << 23 << 255 << QByteArray("caf\xC3\xA9");
  // Caret 1 sits between '<' and the tag name "a", which is taken as the word.
  QTest::newRow("between marks") << QByteArray() << line << 1 << 255 << QByteArray("a");
  // Caret 2 sits on the space between marks, and neither side has a word byte.
  QTest::newRow("no word") << QByteArray() << QByteArray("<> <>") << 2 << 255 << QByteArray();
  QTest::newRow("empty line") << QByteArray() << QByteArray() << 0 << 255 << QByteArray();
}

void TextSearchTest::suggestedSearchText() {
  QFETCH(QByteArray, selection);
  QFETCH(QByteArray, line);
  QFETCH(int, caret);
  QFETCH(int, maxLength);
  QFETCH(QByteArray, expected);
  QCOMPARE(orvane::suggestedSearchText(selection, line, caret, maxLength), expected);
}

QTEST_MAIN(TextSearchTest)
#include "textsearch_test.moc"
