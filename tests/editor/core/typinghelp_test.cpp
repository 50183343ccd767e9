// What typing help writes or offers after a typed character, decided from the text before
// the caret, as tables: the end tag after '>', the element "</" completes, the kind of
// completion list, and the lists made from the list files' entries.
#include "editor/core/TypingHelp.h"

#include <QtTest>

using namespace orvane;

// CompletionKind is used as a data column, so it has to be a registered metatype before addColumn
// and QFETCH can carry it.
Q_DECLARE_METATYPE(CompletionKind)

namespace {
// Views the array's own bytes without copying. The view is valid only while the QByteArray lives,
// which here is the row fetched in the same test function.
std::string_view view(const QByteArray& bytes) { return {bytes.constData(), size_t(bytes.size())}; }
}  // namespace

class TypingHelpTest : public QObject {
  Q_OBJECT
private slots:
  void endTagAfterStartTag_data();
  void endTagAfterStartTag();
  void completingAnEndTag_data();
  void completingAnEndTag();
  void slashBeforeAnEndTag_data();
  void slashBeforeAnEndTag();
  void whatIsOffered_data();
  void whatIsOffered();
  void listsFromTheListFiles();
  void rememberedLookBackAnswersAsTheWholeOne();
};

void TypingHelpTest::endTagAfterStartTag_data() {
  QTest::addColumn<QByteArray>("before");
  QTest::addColumn<QByteArray>("endTag");
  QTest::newRow("plain") << QByteArray("<b>") << QByteArray("</b>");
  QTest::newRow("case kept") << QByteArray("x <DIV>") << QByteArray("</DIV>");
  QTest::newRow("attributes") << QByteArray("<a href=\"x.html\" title='t'>") << QByteArray("</a>");
  QTest::newRow("custom element") << QByteArray("<my-card>") << QByteArray("</my-card>");
  // Void elements get no end tag, with or without attributes and in either case.
  QTest::newRow("void element") << QByteArray("<br>") << QByteArray();
  QTest::newRow("void element with attributes") << QByteArray("<IMG src=\"a.png\">") << QByteArray();
  QTest::newRow("self-closed") << QByteArray("<span/>") << QByteArray();
  // A '>' that closes an end tag or a self-closed tag never asks for another end tag.
  QTest::newRow("end tag") << QByteArray("<b>x</b>") << QByteArray();
  QTest::newRow("doctype") << QByteArray("<!DOCTYPE html>") << QByteArray();
  QTest::newRow("comment end") << QByteArray("<!-- x -->") << QByteArray();
  // Inside an open comment a start tag is only text. Once "-->" has been seen, the tags after it
  // count again.
  QTest::newRow("inside a comment") << QByteArray("<!-- <b>") << QByteArray();
  QTest::newRow("after a comment") << QByteArray("<!-- x --><b>") << QByteArray("</b>");
  // Inside script content '<b>' is text. The script start tag itself still gets its own end tag,
  // and after "</script>" tags count again.
  QTest::newRow("inside a script") << QByteArray("<script>if (a <b>") << QByteArray();
  QTest::newRow("the script tag itself") << QByteArray("<p><script>") << QByteArray("</script>");
  QTest::newRow("after a script") << QByteArray("<script>x</script><i>") << QByteArray("</i>");
  QTest::newRow("inside a style") << QByteArray("<STYLE>a <b>") << QByteArray();
  // The '>' falls inside a quoted value that is still open, so the tag has not ended.
  QTest::newRow("'>' in a quoted value") << QByteArray("<a title=\"1 >") << QByteArray();
  QTest::newRow("'>' of text") << QByteArray("a > b") << QByteArray();
  // The tag already ended at the first '>', so the second one is text.
  QTest::newRow("second '>'") << QByteArray("<b>>") << QByteArray();
}

void TypingHelpTest::endTagAfterStartTag() {
  QFETCH(QByteArray, before);
  QFETCH(QByteArray, endTag);
  QCOMPARE(endTagForStartTag(view(before)), endTag);
}

void TypingHelpTest::completingAnEndTag_data() {
  QTest::addColumn<QByteArray>("before");
  QTest::addColumn<QByteArray>("completion");
  QTest::newRow("innermost") << QByteArray("<div><p>x</") << QByteArray("p>");
  // Elements already closed are passed over, so the completion names the innermost element still
  // open.
  QTest::newRow("closed inner passed over") << QByteArray("<div><p>x</p></") << QByteArray("div>");
  QTest::newRow("case kept") << QByteArray("<UL><LI>a</") << QByteArray("LI>");
  // Void elements never wait for an end tag, so they are skipped when looking for what is open.
  QTest::newRow("void elements passed over") << QByteArray("<td>a<br><img src=x></") << QByteArray("td>");
  // The li is never closed by hand, but the ul's end tag shuts it as well, so the div is what
  // remains open.
  QTest::newRow("unclosed item shut by its list") << QByteArray("<div><ul><li>a</ul></") << QByteArray("div>");
  QTest::newRow("comment passed over") << QByteArray("<em><!-- <b> --></") << QByteArray("em>");
  // Neither the '<b' in the condition nor the '<i>' in the string opens an element, because both
  // sit inside script content.
  QTest::newRow("script content passed over")
      << QByteArray("<main><script>if (a<b) x = '<i>';</script></") << QByteArray("main>");
  // Nothing is open, so an empty completion means that nothing is offered.
  QTest::newRow("everything closed") << QByteArray("<b>x</b></") << QByteArray();
  QTest::newRow("inside a comment") << QByteArray("<b><!-- </") << QByteArray();
  QTest::newRow("no '</' typed") << QByteArray("<b>x") << QByteArray();
}

void TypingHelpTest::completingAnEndTag() {
  QFETCH(QByteArray, before);
  QFETCH(QByteArray, completion);
  QCOMPARE(endTagCompletion(view(before)), completion);
}

// "</" with an end tag after the caret: the one that closes the element is stepped over,
// one after blanks is left to the author, any other leaves the completion as it was.
void TypingHelpTest::slashBeforeAnEndTag_data() {
  QTest::addColumn<QByteArray>("before");
  QTest::addColumn<QByteArray>("after");
  QTest::addColumn<int>("kind");
  QTest::addColumn<QByteArray>("rest");
  // Kinds are carried as ints, so the column needs no metatype for EndTagStep::Kind.
  const int none = int(EndTagStep::Kind::None);
  const int complete = int(EndTagStep::Kind::Complete);
  const int stepOver = int(EndTagStep::Kind::StepOver);
  QTest::newRow("nothing after") << QByteArray("<p>text</") << QByteArray() << complete << QByteArray("p>");
  QTest::newRow("its end tag right after")
      << QByteArray("<p>text</") << QByteArray("</p>\r\n") << stepOver << QByteArray("p>");
  // The rest follows the case of the end tag already after the caret, "P>", not the "p" of the
  // start tag.
  QTest::newRow("its end tag in another case")
      << QByteArray("<p>text</") << QByteArray("</P><br>") << stepOver << QByteArray("P>");
  // An end tag after the caret that closes an outer element is not stepped over. The inner li is
  // completed as usual.
  QTest::newRow("an outer element's end tag after")
      << QByteArray("<ul><li>a</") << QByteArray("</ul>") << complete << QByteArray("li>");
  // "</body>" starts with "</b", but its name is longer, so it is not the b element's end tag.
  QTest::newRow("a longer name after") << QByteArray("<b>x</") << QByteArray("</body>") << complete << QByteArray("b>");
  // The blanks before the end tag lead to None with an empty rest, so nothing is written or
  // skipped.
  QTest::newRow("its end tag after blanks")
      << QByteArray("<div>x</") << QByteArray("  \r\n</div>") << none << QByteArray();
  // Text stands between the caret and the end tag, so it is not "right after" and the completion
  // is offered as if nothing followed.
  QTest::newRow("its end tag further on")
      << QByteArray("<p>x</") << QByteArray("y</p>") << complete << QByteArray("p>");
  // With nothing open there is nothing to complete, whatever follows the caret.
  QTest::newRow("nothing open") << QByteArray("<p>x</p></") << QByteArray("</p>") << none << QByteArray();
}

void TypingHelpTest::slashBeforeAnEndTag() {
  QFETCH(QByteArray, before);
  QFETCH(QByteArray, after);
  QFETCH(int, kind);
  QFETCH(QByteArray, rest);
  const EndTagStep step = endTagStepForSlash(view(before), view(after));
  QCOMPARE(int(step.kind), kind);
  QCOMPARE(step.rest, rest);
}

void TypingHelpTest::whatIsOffered_data() {
  QTest::addColumn<QByteArray>("before");
  QTest::addColumn<CompletionKind>("kind");
  QTest::addColumn<QString>("attribute");
  using enum CompletionKind;
  QTest::newRow("tag") << QByteArray("text <") << TagName << "";
  QTest::newRow("attribute after the name") << QByteArray("<img ") << AttributeName << "";
  QTest::newRow("attribute after a value") << QByteArray("<a href=\"x\" ") << AttributeName << "";
  QTest::newRow("blank inside a value") << QByteArray("<img alt=\"a ") << None << "";
  QTest::newRow("blank in text") << QByteArray("<p>a ") << None << "";
  QTest::newRow("blank in an end tag") << QByteArray("</p ") << None << "";
  // The attribute's name is reported in lower case, whatever case was typed.
  QTest::newRow("value") << QByteArray("<p ALIGN=\"") << AttributeValue << "align";
  // A quote that closes a value offers nothing; only the quote that opens one does.
  QTest::newRow("closing quote") << QByteArray("<p align=\"left\"") << None << "";
  QTest::newRow("quote in text") << QByteArray("<p>x=\"") << None << "";
  QTest::newRow("entity") << QByteArray("<p>Tom &") << Entity << "";
  QTest::newRow("tag in a comment") << QByteArray("<!-- <") << None << "";
  QTest::newRow("tag in a script") << QByteArray("<script>if (a <") << None << "";
  // The kind is decided by the character just typed: a letter after '<' offers nothing.
  QTest::newRow("other character") << QByteArray("<p") << None << "";
}

void TypingHelpTest::whatIsOffered() {
  QFETCH(QByteArray, before);
  QFETCH(CompletionKind, kind);
  QFETCH(QString, attribute);
  // The whole context is compared, kind and attribute together. The extra parentheses keep the
  // comma in the braces from splitting the macro's arguments.
  QCOMPARE(completionContext(view(before)), (CompletionContext{kind, attribute}));
}

void TypingHelpTest::listsFromTheListFiles() {
  CompletionLists lists;
  // Comment and doctype entries give no tag name, an empty entry is dropped, and "<TABLE
  // border=1>" gives only "TABLE".
  lists.setTagEntries({"<!-- .. -->", "<!DOCTYPE html>", "<B>..</B>", "<BR>", "<A>..</A>", "<a>..</a>", "",
                       "<TABLE border=1>..</TABLE>"});
  // An entry with a blank ("odd entry") and an empty entry give nothing. A name with a value gives
  // both a name and a value.
  lists.setAttributeEntries({"align=", "async", "align=\"center\"", "align=\"left\"", "type=text", "", "odd entry"});
  // Only entries that begin with '&' count; the description after the blank is not part of the
  // item.
  lists.setCharacterEntries({"&amp; ampersand", "&lt; less than", "&nbsp;", "no entity"});
  using enum CompletionKind;
  // For HTML 3.2, names keep their case and are sorted without regard to case, as "a" falls
  // between "A" and "B".
  QCOMPARE(lists.itemsFor({TagName, {}}, Dialect::Html32), QStringList({"A", "a", "B", "BR", "TABLE"}));
  // For HTML5, names are lowered and merged, so "A" and "a" become one "a" and "B" becomes "b".
  QCOMPARE(lists.itemsFor({TagName, {}}, Dialect::Html5), QStringList({"a", "b", "br", "table"}));
  // The three align entries give "align=" once, "type=text" gives "type=", and "async", written
  // without '=', stays as it is.
  QCOMPARE(lists.itemsFor({AttributeName, {}}, Dialect::Html5), QStringList({"align=", "async", "type="}));
  // Quoted values lose their quotes. "align=" alone adds no value, and an attribute with no value
  // entries ("href") gets an empty list.
  QCOMPARE(lists.itemsFor({AttributeValue, "align"}, Dialect::Html5), QStringList({"center", "left"}));
  QCOMPARE(lists.itemsFor({AttributeValue, "type"}, Dialect::Html5), QStringList({"text"}));
  QCOMPARE(lists.itemsFor({AttributeValue, "href"}, Dialect::Html5), QStringList());
  // The '&' already typed is left off each item, while the ';' is kept.
  QCOMPARE(lists.itemsFor({Entity, {}}, Dialect::Html32), QStringList({"amp;", "lt;", "nbsp;"}));
  QCOMPARE(lists.itemsFor({None, {}}, Dialect::Html5), QStringList());
}

// Typing, deleting and moving about at random in texts made of the pieces that open and
// close comments, scripts and styles (and pieces of those): after every step the memory,
// told of each edit, answers for the caret and for places just behind it exactly as the
// look back through the whole text does.
void TypingHelpTest::rememberedLookBackAnswersAsTheWholeOne() {
  // Whole markers and their fragments ("<!-", "<s", "cript", "--") let inserts and erases join or
  // split comment, script and style openers across edits.
  const char* const pieces[] = {"<script>", "</script>", "<STYLE type=x>",
                                "</style>", "<!--",      "-->",
                                "<!-",      "--",        "<s",
                                "</s",      "cript",     "tyle",
                                ">",        "<",         "/",
                                "x",        "<b>",       "</b>",
                                " ",        "-",         "!"};
  // The fixed seed makes every run draw the same edits, so a failure named by round and step can
  // be repeated.
  QRandomGenerator random(20261217);
  for (int round = 0; round < 1000; ++round) {
    std::string text;
    size_t caret = 0;
    // Each round starts with an empty text and a fresh memory. In every branch the memory is told
    // the place of an edit before the text changes.
    LookBackMemory memory;
    for (int step = 0; step < 400; ++step) {
      // Of 20 draws, 14 type a piece at the caret, 2 erase behind it, 1 moves the caret anywhere,
      // 1 moves it to the end and 2 edit elsewhere. The two erase draws at caret 0 fall through to
      // the erase elsewhere.
      const quint32 what = random.bounded(20);
      if (what < 14) {
        const std::string piece = pieces[random.bounded(int(std::size(pieces)))];
        memory.textEdited(caret);
        text.insert(caret, piece);
        caret += piece.size();
      } else if (what < 16 && caret > 0) {
        // Mostly what was just typed, sometimes back past the place remembered.
        const size_t length = std::min<size_t>(caret, 1 + random.bounded(what == 14 ? 12 : 30));
        memory.textEdited(caret - length);
        text.erase(caret - length, length);
        caret -= length;
      } else if (what == 16) {
        // Moving the caret is no edit, so the memory is not told of it.
        caret = random.bounded(quint32(text.size() + 1));
      } else if (what == 17) {
        caret = text.size();
      } else {
        // An edit elsewhere (a replacement, an undo): the caret stays by its text. Half of
        // them land near the place remembered from the last question (64 bytes before it).
        const size_t at = random.bounded(2) && caret >= 74 ? caret - 74 + random.bounded(20)
                                                           : random.bounded(quint32(text.size() + 1));
        memory.textEdited(at);
        if (what == 18) {
          const std::string piece = pieces[random.bounded(int(std::size(pieces)))];
          text.insert(at, piece);
          // An insert at or before the caret pushes the caret on by the piece's length, so it
          // stays by its own text.
          if (at <= caret) caret += piece.size();
        } else {
          // The length is clamped to what lies after the place. At the very end this is 0, and
          // nothing is erased.
          const size_t length = std::min<size_t>(text.size() - at, 1 + random.bounded(8));
          text.erase(at, length);
          // A caret past the erased span moves back by its length, and one inside the span moves
          // to its start. With the place at 10 and 4 bytes erased, a caret at 12 goes to 10 and
          // one at 20 goes to 16.
          if (caret > at) caret = caret - at > length ? caret - length : at;
        }
      }
      // Both lookups see only the text before the caret, as typing help does.
      const std::string_view before(text.data(), caret);
      // Mostly the caret, as keys ask; now and then places behind it too (a tag's '<').
      for (size_t back : {size_t(70), size_t(5), size_t(1), size_t(0)}) {
        // The caret itself (back 0) is checked at every step. Places 70, 5 and 1 back are checked
        // only on every eighth step, and only when they lie within the text.
        if (back > caret || (back > 0 && step % 8 != 0)) continue;
        const size_t at = caret - back;
        // The state from the memory, which may start from a place it kept from earlier questions.
        const RawTextState remembered = memory.stateAt(before, at);
        // The state from a look back over the whole prefix, taken as the right answer.
        const RawTextState whole = rawTextStateAt(before, at);
        if (!(remembered == whole))
          QFAIL(qPrintable(
              QStringLiteral("round %1 step %2, at %3 of \"%4\": remembered %5/%6 %7/%8, whole %9/%10 %11/%12")
                  .arg(round)
                  .arg(step)
                  .arg(at)
                  .arg(QString::fromStdString(std::string(before)))
                  .arg(qint64(remembered.comment.open))
                  .arg(remembered.comment.closed)
                  .arg(qint64(remembered.scriptTag.at))
                  .arg(remembered.scriptTag.start)
                  .arg(qint64(whole.comment.open))
                  .arg(whole.comment.closed)
                  .arg(qint64(whole.scriptTag.at))
                  .arg(whole.scriptTag.start)));
      }
    }
  }
}

QTEST_GUILESS_MAIN(TypingHelpTest)
#include "typinghelp_test.moc"
