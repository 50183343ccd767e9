#include "platform/Highlighters.h"

#include <Qsci/qscilexerpascal.h>

#include <QFontDatabase>
#include <QWidget>

#include "platform/HtmlLexer.h"
#include "platform/TColor.h"

namespace {

constexpr TColor kWindowTextColor = clSystemBase + 8;

// The sixteen-colour palette names the colour tables use.
const QColor kBlack(0x00, 0x00, 0x00);
const QColor kMaroon(0x80, 0x00, 0x00);
const QColor kGreen(0x00, 0x80, 0x00);
const QColor kNavy(0x00, 0x00, 0x80);
const QColor kPurple(0x80, 0x00, 0x80);
const QColor kTeal(0x00, 0x80, 0x80);
const QColor kGray(0x80, 0x80, 0x80);
const QColor kSilver(0xC0, 0xC0, 0xC0);
const QColor kRed(0xFF, 0x00, 0x00);
const QColor kYellow(0xFF, 0xFF, 0x00);
const QColor kBlue(0x00, 0x00, 0xFF);
const QColor kWhite(0xFF, 0xFF, 0xFF);

enum FontStyle { Normal, Bold, Italic };

// Scintilla keeps style numbers below 128 for a lexer's own styles.
constexpr int kStyleCount = 128;

struct StyleSetter {
  QsciLexer* lexer;
  QFont base;
  QColor text;
  QColor paper;

  QFont font(FontStyle style, const QFont& from) const {
    QFont f = from;
    f.setBold(style == Bold);
    f.setItalic(style == Italic);
    return f;
  }
  void set(int styleNumber, FontStyle style, const QColor& color, const QColor& background = QColor()) const {
    lexer->setFont(font(style, base), styleNumber);
    lexer->setColor(color.isValid() ? color : text, styleNumber);
    lexer->setPaper(background.isValid() ? background : paper, styleNumber);
  }
  void setAll() const {
    lexer->setDefaultFont(base);
    lexer->setDefaultColor(text);
    lexer->setDefaultPaper(paper);
    for (int s = 0; s < kStyleCount; ++s) set(s, Normal, text);
  }
};

}  // namespace

QFont installedFont(const QFont& wanted) {
  // Scintilla measures and draws with the family it is given; one that is not installed
  // makes gaps and overlapping letters, and clicks land on the wrong character.
  if (QFontDatabase::hasFamily(wanted.family())) return wanted;
  QFont font = wanted;
  const bool monospaced = wanted.styleHint() == QFont::TypeWriter || wanted.styleHint() == QFont::Monospace;
  const QFont fallback = QFontDatabase::systemFont(monospaced ? QFontDatabase::FixedFont : QFontDatabase::GeneralFont);
  font.setFamily(fallback.family());
  return font;
}

namespace {

// The editor's font in points: Scintilla sizes its styles in points only, so a font given in
// pixels would show and print at a default size.
QFont documentFont(QObject* parent) {
  auto* widget = qobject_cast<QWidget*>(parent);
  QFont f = widget ? widget->font() : QFont(QStringLiteral("Sans Serif"));
  if (f.pixelSize() > 0) f.setPointSizeF(f.pixelSize() * 72.0 / (widget ? qMax(1, widget->logicalDpiY()) : 96));
  return installedFont(f);
}

// Script content is shown in the editor's second font, a monospaced one.
QFont secondFont(const QFont& base) {
  QFont f(QStringLiteral("Courier New"));
  f.setStyleHint(QFont::TypeWriter);
  f.setPointSizeF(base.pointSizeF());
  return installedFont(f);
}

QsciLexer* createHtmlHighlighter(QObject* parent) {
  auto* lexer = new HtmlLexer(parent);
  const StyleSetter s{lexer, documentFont(parent), toQColor(kWindowTextColor), toQColor(clWindow)};
  s.setAll();
  using L = HtmlLexer;
  s.set(L::Bracket, Bold, kBlue);
  s.set(L::TagName, Normal, kGreen);
  s.set(L::UnknownTag, Normal, kRed);
  s.set(L::Attribute, Normal, kGreen);
  s.set(L::Value, Normal, kMaroon);
  s.set(L::Comment, Normal, kGray);
  // The HTML keywords beside the tags: the named and numbered characters.
  s.set(L::Entity, Bold, kNavy);
  s.set(L::ScriptTag, Bold, kPurple);
  lexer->setFont(secondFont(s.base), L::Script);
  return lexer;
}

QsciLexer* createPascalHighlighter(QObject* parent) {
  auto* lexer = new QsciLexerPascal(parent);
  const StyleSetter s{lexer, documentFont(parent), toQColor(kWindowTextColor), toQColor(clWindow)};
  s.setAll();
  using L = QsciLexerPascal;
  s.set(L::Keyword, Bold, QColor());
  s.set(L::Asm, Normal, kPurple);
  for (int string : {L::SingleQuotedString, L::UnclosedString, L::Character}) s.set(string, Italic, kBlack, kSilver);
  s.set(L::CommentLine, Italic, kBlue);
  s.set(L::Comment, Italic, kNavy);
  s.set(L::CommentParenthesis, Italic, kGreen);
  s.set(L::PreProcessor, Italic, kWhite, kTeal);
  s.set(L::PreProcessorParenthesis, Italic, kWhite, kTeal);
  s.set(L::Number, Normal, kRed);
  s.set(L::HexNumber, Normal, kRed);
  return lexer;
}

}  // namespace

QsciLexer* createHighlighter(TPlusMemo::Highlighter kind, QObject* parent) {
  switch (kind) {
    case TPlusMemo::Highlighter::Html: return createHtmlHighlighter(parent);
    case TPlusMemo::Highlighter::Pascal: return createPascalHighlighter(parent);
    case TPlusMemo::Highlighter::None: break;
  }
  return nullptr;
}
