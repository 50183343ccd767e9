// Every style of every highlighter draws with a font that is installed: a family that is not
// would be drawn with gaps and overlapping letters, and clicks would land on the wrong
// character. Script content keeps a monospaced font.
#include "editor/control/Highlighters.h"

#include <Qsci/qscilexer.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QtTest>

#include "editor/control/TPlusMemo.h"

using namespace orvane;

namespace {
QString faceOf(TPlusMemo& memo, int style) {
  QByteArray face(256, '\0');
  memo.SendScintilla(QsciScintillaBase::SCI_STYLEGETFONT, static_cast<unsigned long>(style), face.data());
  return QString::fromUtf8(face.constData());
}
}  // namespace

Q_DECLARE_METATYPE(TPlusMemo::Highlighter)

class HighlightersTest : public QObject {
  Q_OBJECT
private slots:
  void everyStyleHasAnInstalledFont_data() {
    QTest::addColumn<TPlusMemo::Highlighter>("kind");
    QTest::newRow("HTML") << TPlusMemo::Highlighter::Html;
    QTest::newRow("Object Pascal") << TPlusMemo::Highlighter::Pascal;
    QTest::newRow("none") << TPlusMemo::Highlighter::None;
  }
  void everyStyleHasAnInstalledFont() {
    QFETCH(TPlusMemo::Highlighter, kind);
    TPlusMemo memo;
    memo.setHighlighter(kind);
    // The styles text can be drawn in: the lexer's own (those it names) and the default.
    QList<int> styles{QsciScintillaBase::STYLE_DEFAULT, 0};
    for (int style = 0; memo.lexer() && style < 128; ++style)
      if (!memo.lexer()->description(style).isEmpty()) styles << style;
    for (int style : styles) {
      const QString face = faceOf(memo, style);
      QVERIFY2(QFontDatabase::hasFamily(face), qPrintable(QString("style %1: %2").arg(style).arg(face)));
    }
  }

  void scriptContentIsMonospaced() {
    TPlusMemo memo;
    memo.setHighlighter(TPlusMemo::Highlighter::Html);
    memo.setBytes("<SCRIPT>var a = 1;</SCRIPT>");
    memo.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L);
    const long style = memo.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, 10UL);
    const QString face = faceOf(memo, int(style));
    QVERIFY(QFontDatabase::isFixedPitch(face));
    QVERIFY(face != faceOf(memo, 0));
  }

  void missingFamilyFallsBack_data() {
    QTest::addColumn<QFont::StyleHint>("hint");
    QTest::addColumn<bool>("fixed");
    QTest::newRow("typewriter") << QFont::TypeWriter << true;
    QTest::newRow("monospace") << QFont::Monospace << true;
    QTest::newRow("sans serif") << QFont::SansSerif << false;
  }
  void missingFamilyFallsBack() {
    QFETCH(QFont::StyleHint, hint);
    QFETCH(bool, fixed);
    QFont wanted(QStringLiteral("No Such Family 12345"));
    wanted.setStyleHint(hint);
    wanted.setPointSize(11);
    wanted.setBold(true);
    const QFont font = installedFont(wanted);
    QVERIFY(QFontDatabase::hasFamily(font.family()));
    QCOMPARE(QFontDatabase::isFixedPitch(font.family()), fixed);
    QCOMPARE(font.pointSize(), 11);
    QVERIFY(font.bold());
    // An installed family stays as it is.
    const QString installed = QFontDatabase::families().value(0);
    QCOMPARE(installedFont(QFont(installed)).family(), installed);
  }
};

QTEST_MAIN(HighlightersTest)
#include "highlighters_test.moc"
