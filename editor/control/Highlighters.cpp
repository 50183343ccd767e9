#include "editor/control/Highlighters.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QWidget>

#include "editor/control/HtmlLexer.h"
#include "editor/control/PascalLexer.h"
#include "platform/TColor.h"

namespace orvane {

using namespace ::platform;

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

// On a dark window colour the named colours above turn into ones that read well on it:
// the same hue, lighter; the coloured backgrounds darker so their text stays readable.
QColor onDarkWindow(const QColor& light, bool background) {
  struct Pair {
    QRgb light;
    QRgb text;
    QRgb paper;
  };
  static const Pair table[] = {
      {kBlack.rgb(), qRgb(0xE6, 0xE6, 0xE6), qRgb(0x20, 0x20, 0x20)},
      {kMaroon.rgb(), qRgb(0xF0, 0xA0, 0x78), qRgb(0x5A, 0x20, 0x10)},
      {kGreen.rgb(), qRgb(0x8C, 0xDC, 0x8C), qRgb(0x1E, 0x4A, 0x1E)},
      {kNavy.rgb(), qRgb(0x9C, 0xB8, 0xFF), qRgb(0x1C, 0x28, 0x5A)},
      {kPurple.rgb(), qRgb(0xDC, 0xA0, 0xF0), qRgb(0x46, 0x1E, 0x50)},
      {kTeal.rgb(), qRgb(0x6C, 0xD8, 0xD8), qRgb(0x12, 0x50, 0x50)},
      {kGray.rgb(), qRgb(0xA0, 0xA0, 0xA0), qRgb(0x40, 0x40, 0x40)},
      {kSilver.rgb(), qRgb(0xD0, 0xD0, 0xD0), qRgb(0x48, 0x48, 0x48)},
      {kRed.rgb(), qRgb(0xFF, 0x78, 0x78), qRgb(0x60, 0x18, 0x18)},
      {kYellow.rgb(), qRgb(0xFF, 0xF0, 0x80), qRgb(0x5A, 0x52, 0x00)},
      {kBlue.rgb(), qRgb(0x70, 0xA8, 0xFF), qRgb(0x18, 0x30, 0x70)},
      {kWhite.rgb(), qRgb(0xFF, 0xFF, 0xFF), qRgb(0x30, 0x30, 0x30)},
  };
  for (const Pair& pair : table)
    if (pair.light == light.rgb()) return QColor(background ? pair.paper : pair.text);
  return background ? light.darker(250) : light.lighter(170);
}

// Scintilla keeps style numbers below 128 for a lexer's own styles.
constexpr int kStyleCount = 128;

struct StyleSetter {
  QsciLexer* lexer;
  QFont base;
  QColor text;
  QColor paper;
  // The window colour is dark (a dark desktop theme): the named colours take their dark table.
  bool dark = paper.lightness() < 128;

  QColor foreground(const QColor& named) const { return dark ? onDarkWindow(named, false) : named; }
  QColor background(const QColor& named) const { return dark ? onDarkWindow(named, true) : named; }

  QFont font(FontStyle style, const QFont& from) const {
    QFont f = from;
    f.setBold(style == Bold);
    f.setItalic(style == Italic);
    return f;
  }
  void set(int styleNumber, FontStyle style, const QColor& color, const QColor& background = QColor()) const {
    lexer->setFont(font(style, base), styleNumber);
    lexer->setColor(color.isValid() ? foreground(color) : text, styleNumber);
    lexer->setPaper(background.isValid() ? this->background(background) : paper, styleNumber);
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
  const bool monospaced = wanted.styleHint() == QFont::TypeWriter || wanted.styleHint() == QFont::Monospace;
  // The system's own choice first, then what the font engine matches for the hint, then any
  // installed family of the right pitch.
  QFont probe = wanted;
  probe.setStyleHint(monospaced ? QFont::TypeWriter : QFont::SansSerif);
  QStringList candidates{
      QFontDatabase::systemFont(monospaced ? QFontDatabase::FixedFont : QFontDatabase::GeneralFont).family(),
      QFontInfo(probe).family()};
  candidates << QFontDatabase::families();
  for (const QString& family : candidates) {
    if (family.isEmpty() || !QFontDatabase::hasFamily(family)) continue;
    if (monospaced != QFontDatabase::isFixedPitch(family)) continue;
    QFont font = wanted;
    font.setFamily(family);
    return font;
  }
  return wanted;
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
  auto* lexer = new PascalLexer(parent);
  const StyleSetter s{lexer, documentFont(parent), toQColor(kWindowTextColor), toQColor(clWindow)};
  s.setAll();
  using L = PascalLexer;
  s.set(L::Keyword, Bold, QColor());
  s.set(L::AsmKeyword, Bold, QColor(), kYellow);
  s.set(L::AsmBlock, Normal, kPurple);
  s.set(L::String, Italic, kBlack, kSilver);
  s.set(L::LineComment, Italic, kBlue);
  s.set(L::BraceComment, Italic, kNavy);
  s.set(L::ParenComment, Italic, kGreen);
  s.set(L::Directive, Italic, kWhite, kTeal);
  s.set(L::Number, Normal, kRed);
  return lexer;
}

}  // namespace

QsciLexer* createHighlighter(TPlusMemo::Highlighter kind, QObject* parent) {
  switch (kind) {
    case TPlusMemo::Highlighter::Html:
      return createHtmlHighlighter(parent);
    case TPlusMemo::Highlighter::Pascal:
      return createPascalHighlighter(parent);
    case TPlusMemo::Highlighter::None:
      break;
  }
  return nullptr;
}

}  // namespace orvane
