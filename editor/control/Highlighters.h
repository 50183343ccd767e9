#pragma once
// The highlighters of the documents: HTML and Object Pascal, coloured after the
// program's colour tables.
#include "editor/control/TPlusMemo.h"

class QFont;
class QsciLexer;

namespace orvane {

// `wanted` when its family is installed, otherwise the same font in the system's monospace
// family (for a typewriter or monospace hint) or its general family.
QFont installedFont(const QFont& wanted);

// A new lexer for `kind`, owned by `parent`; nullptr for no highlighting.
QsciLexer* createHighlighter(TPlusMemo::Highlighter kind, QObject* parent);

}  // namespace orvane
