#include "platform/Highlighters.h"

#include <Qsci/qscilexerhtml.h>
#include <Qsci/qscilexerpascal.h>

QsciLexer* createHighlighter(TPlusMemo::Highlighter kind, QObject* parent) {
  switch (kind) {
    case TPlusMemo::Highlighter::Html: return new QsciLexerHTML(parent);
    case TPlusMemo::Highlighter::Pascal: return new QsciLexerPascal(parent);
    case TPlusMemo::Highlighter::None: break;
  }
  return nullptr;
}
