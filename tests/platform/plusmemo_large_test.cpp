// The editor control on large documents: a 50 MB file goes in and out byte for byte, and
// the highlighting after edits (restyled only as far as an edit changes anything) is the
// same as a fresh styling of the whole text.
#include <QTemporaryDir>
#include <QtTest>

#include "platform/TPlusMemo.h"
#include "tests/support/TestFiles.h"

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
  reference.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L);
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

QTEST_MAIN(PlusMemoLargeTest)
#include "plusmemo_large_test.moc"
