#pragma once
// The highlighters of the documents: HTML and Object Pascal, coloured after the
// program's colour tables.
#include "platform/TPlusMemo.h"

class QsciLexer;
// A new lexer for `kind`, owned by `parent`; nullptr for no highlighting.
QsciLexer* createHighlighter(TPlusMemo::Highlighter kind, QObject* parent);
