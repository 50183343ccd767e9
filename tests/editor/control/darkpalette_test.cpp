// The highlighters on a dark desktop: the light colour table stays as it is on a light
// palette, and on a dark one every coloured style reads well against the window colour.
#include <Qsci/qscilexerhtml.h>
#include <Qsci/qscilexerpascal.h>

#include <QApplication>
#include <QPalette>
#include <QtTest>

#include "editor/control/HtmlLexer.h"
#include "editor/control/TPlusMemo.h"

using namespace orvane;

namespace {

// WCAG contrast ratio of two colours (1 to 21).
double contrast(const QColor& a, const QColor& b) {
  auto luminance = [](const QColor& c) {
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
  };
  const double la = luminance(a) + 0.05;
  const double lb = luminance(b) + 0.05;
  return la > lb ? la / lb : lb / la;
}

QPalette darkPalette() {
  QPalette p;
  p.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2b));
  p.setColor(QPalette::WindowText, QColor(0xe0, 0xe0, 0xe0));
  p.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
  p.setColor(QPalette::Text, QColor(0xe0, 0xe0, 0xe0));
  return p;
}

}  // namespace

class DarkPaletteTest : public QObject {
  Q_OBJECT
private slots:
  void cleanup() { QApplication::setPalette(m_light); }
  void lightPaletteKeepsTheTable();
  void darkPaletteReadsWell_data();
  void darkPaletteReadsWell();

private:
  QPalette m_light = QApplication::palette();
};

void DarkPaletteTest::lightPaletteKeepsTheTable() {
  TPlusMemo memo;
  memo.setHighlighter(TPlusMemo::Highlighter::Html);
  QsciLexer* lexer = memo.lexer();
  QCOMPARE(lexer->color(HtmlLexer::TagName), QColor(0x00, 0x80, 0x00));     // green
  QCOMPARE(lexer->color(HtmlLexer::Value), QColor(0x80, 0x00, 0x00));       // maroon
  QCOMPARE(lexer->color(HtmlLexer::UnknownTag), QColor(0xFF, 0x00, 0x00));  // red
}

void DarkPaletteTest::darkPaletteReadsWell_data() {
  QTest::addColumn<int>("kind");
  QTest::newRow("HTML") << int(TPlusMemo::Highlighter::Html);
  QTest::newRow("Object Pascal") << int(TPlusMemo::Highlighter::Pascal);
}

void DarkPaletteTest::darkPaletteReadsWell() {
  QFETCH(int, kind);
  QApplication::setPalette(darkPalette());
  TPlusMemo memo;
  memo.setHighlighter(TPlusMemo::Highlighter(kind));
  QsciLexer* lexer = memo.lexer();
  QVERIFY(lexer);
  int checked = 0;
  for (int style = 0; style < 128; ++style) {
    if (lexer->description(style).isEmpty()) continue;
    const double ratio = contrast(lexer->color(style), lexer->paper(style));
    QVERIFY2(ratio >= 4.5,
             qPrintable(QStringLiteral("%1: %2 on %3, ratio %4")
                            .arg(lexer->description(style), lexer->color(style).name(), lexer->paper(style).name())
                            .arg(ratio)));
    ++checked;
  }
  QVERIFY(checked >= 10);
  // Still a colour table, not one grey: tags and attribute values differ.
  if (kind == int(TPlusMemo::Highlighter::Html))
    QVERIFY(lexer->color(HtmlLexer::TagName) != lexer->color(HtmlLexer::Value));
}

QTEST_MAIN(DarkPaletteTest)
#include "darkpalette_test.moc"
