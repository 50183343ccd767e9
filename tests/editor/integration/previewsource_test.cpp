// The source marks that tie the preview to the text, and the decoding of a page's bytes.
#include "editor/integration/PreviewSource.h"

#include <QtTest>

using namespace orvane;

// Registering the span list as a metatype lets it serve as a data column that QFETCH reads back in
// marksAndSpans.
Q_DECLARE_METATYPE(QList<ElementSpan>)

class PreviewSourceTest : public QObject {
  Q_OBJECT

private slots:
  // Each span is {start, end} as byte offsets into the unmarked source, running from the start
  // tag's '<' to just past its closing tag. For example, in "<p>a<b>c</b></p>" the b element
  // covers 4 to 12, which is "<b>c</b>".
  void marksAndSpans_data() {
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("marked");
    QTest::addColumn<QList<ElementSpan>>("spans");
    QTest::newRow("nested, closed") << QByteArray("<p>a<b>c</b></p>")
                                    << QByteArray("<p data-orvane-at=\"0\">a<b data-orvane-at=\"4\">c</b></p>")
                                    << QList<ElementSpan>{{0, 16}, {4, 12}};
    // The '>' inside the quoted src does not end the tag, so img spans 0 to 15. Each empty element
    // ends with its own tag. The mark goes right after the tag name, so on br it comes before the
    // "/".
    QTest::newRow("empty elements and attributes with >")
        << QByteArray("<img src=\"a>b\"><br/>x")
        << QByteArray("<img data-orvane-at=\"0\" src=\"a>b\"><br data-orvane-at=\"15\"/>x")
        << QList<ElementSpan>{{0, 15}, {15, 20}};
    // The unclosed i element runs to the end of the source, so its span is 31 to 34.
    QTest::newRow("comment, doctype and end tags are not marked")
        << QByteArray("<!DOCTYPE html><!-- <p> --></x><i>")
        << QByteArray("<!DOCTYPE html><!-- <p> --></x><i data-orvane-at=\"31\">") << QList<ElementSpan>{{31, 34}};
    // Everything up to "</script>" is taken as text, so the "<p>" inside the string gets no mark
    // and script spans 0 to 34.
    QTest::newRow("script text is no mark-up")
        << QByteArray("<script>if (a<b) x='<p>';</script><p>")
        << QByteArray("<script data-orvane-at=\"0\">if (a<b) x='<p>';</script><p data-orvane-at=\"34\">")
        << QList<ElementSpan>{{0, 34}, {34, 37}};
    // "</div>" also ends the open p, so p stops where that end tag starts (offset 9).
    QTest::newRow("an end tag closes what it holds")
        << QByteArray("<div><p>x</div>y") << QByteArray("<div data-orvane-at=\"0\"><p data-orvane-at=\"5\">x</div>y")
        << QList<ElementSpan>{{0, 15}, {5, 9}};
    // "</P>" matches case-insensitively. "< " is no tag, so P spans all 14 bytes.
    QTest::newRow("upper case, CR LF, a bare <")
        << QByteArray("<P>\r\n1 < 2</P>") << QByteArray("<P data-orvane-at=\"0\">\r\n1 < 2</P>")
        << QList<ElementSpan>{{0, 14}};
    // A partial tag is still marked, and every unclosed element ends at the end of the text (9).
    QTest::newRow("a tag cut off while typing")
        << QByteArray("<p>x<a hr") << QByteArray("<p data-orvane-at=\"0\">x<a data-orvane-at=\"4\" hr")
        << QList<ElementSpan>{{0, 9}, {4, 9}};
  }
  void marksAndSpans() {
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, marked);
    QFETCH(QList<ElementSpan>, spans);
    const MarkedSource result = markStartTags(source);
    QCOMPARE(result.html, marked);
    QCOMPARE(result.spans, spans);
  }

  // The innermost element holding the offset wins. A span's first byte counts as inside, and -1
  // means no element.
  void elementUnderTheCaret_data() {
    QTest::addColumn<int>("offset");
    QTest::addColumn<qint64>("element");
    // <div><p>ab</p> cd <i>e</i></div> tail
    // 0    5        14   18       27    33
    QTest::newRow("before everything") << 0 << qint64(0);
    // Offset 9 lies within p (5 to 14), which sits inside div, so p's start 5 is returned.
    QTest::newRow("inside the paragraph") << 9 << qint64(5);
    QTest::newRow("on the paragraph's start tag") << 5 << qint64(5);
    QTest::newRow("after the paragraph, in the div") << 15 << qint64(0);
    // Offset 22 falls on "</i>", which still belongs to the i element starting at 18.
    QTest::newRow("in the second child") << 22 << qint64(18);
    QTest::newRow("after the div") << 35 << qint64(-1);
  }
  void elementUnderTheCaret() {
    QFETCH(int, offset);
    QFETCH(qint64, element);
    const MarkedSource marked = markStartTags("<div><p>ab</p> cd <i>e</i></div> tail");
    QCOMPARE(elementAt(marked.spans, offset), element);
  }

  void decoding_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("valid UTF-8 without a charset") << QByteArray("<p>caf\xC3\xA9</p>") << QString("<p>caf\u00e9</p>");
    // 0x93, 0x94 and 0xE9 are not valid UTF-8 here, so the whole page is read as Windows-1252.
    QTest::newRow("not UTF-8 and no charset: Windows-1252")
        << QByteArray("<p>\x93quoted\x94 caf\xE9</p>") << QString("<p>\u201cquoted\u201d caf\u00e9</p>");
    QTest::newRow("the meta charset wins") << QByteArray("<meta charset=\"iso-8859-7\"><p>\xE1</p>")
                                           << QString("<meta charset=\"iso-8859-7\"><p>\u03b1</p>");
    // The attribute and tag names are upper case and unquoted, and the charset is taken from
    // inside the content value.
    QTest::newRow("http-equiv form") << QByteArray(
                                            "<META http-equiv=Content-Type content=\"text/html; "
                                            "charset=windows-1251\">\xC0")
                                     << QString(
                                            "<META http-equiv=Content-Type content=\"text/html; "
                                            "charset=windows-1251\">\u0410");
    // Both sides are built with explicit lengths, so the NUL byte is counted as content rather
    // than ending the string.
    QTest::newRow("NUL bytes survive decoding") << QByteArray("a\0b", 3) << QString::fromUtf16(u"a\0b", 3);
  }
  void decoding() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(decodePage(bytes), text);
  }
};

// These tests call only free functions, so no application object is created.
QTEST_APPLESS_MAIN(PreviewSourceTest)
#include "previewsource_test.moc"
