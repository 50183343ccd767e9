#pragma once
// The Object Pascal highlighter's lexer. Scintilla's own Pascal lexer styles an asm block as
// one run; this one also picks out the instructions and registers inside it. Comments,
// compiler directives and asm blocks may run over line ends: the state at each line end is
// kept in Scintilla's line states, so any line can be styled again on its own.
#include <Qsci/qscilexercustom.h>

#include <QByteArray>
#include <QSet>

namespace orvane {

class PascalLexer : public QsciLexerCustom {
public:
  enum Style {
    Default = 0,
    Keyword,       // begin, procedure, asm, end ...
    AsmKeyword,    // an instruction or register inside an asm block
    AsmBlock,      // the rest of an asm block
    String,        // 'text'
    LineComment,   // // up to the line end
    BraceComment,  // { ... }
    ParenComment,  // (* ... *)
    Directive,     // {$...} and (*$...*)
    Number,        // 42, 3.14, $FF
    StyleCount
  };

  explicit PascalLexer(QObject* parent = nullptr);

  const char* language() const override { return "Object Pascal"; }
  QString description(int style) const override;
  void styleText(int start, int end) override;

  bool isKeyword(const QByteArray& lowerWord) const { return m_keywords.contains(lowerWord); }
  bool isAsmKeyword(const QByteArray& lowerWord) const { return m_asmKeywords.contains(lowerWord); }

private:
  QSet<QByteArray> m_keywords;
  QSet<QByteArray> m_asmKeywords;
};

}  // namespace orvane
