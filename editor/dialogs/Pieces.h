#pragma once
// What a builder hands to its command: the texts to insert with html1, in order, and the
// error that stopped the build right after them ("" when the build ran to its end). What
// went in before the error stays in the document, as when the command stops there.
#include <QString>
#include <QStringList>

namespace orvane {

struct Pieces {
  QStringList texts;
  QString error;
};

// A block written with the editor's replace-selection, piece by piece: `before` is written,
// the caret position noted, `after` written, and the caret put back at the noted position.
struct CaretBlock {
  QStringList before;
  QStringList after;
};

// Converts a count text for a builder. On a text that is not a whole number it records the
// standard error in `out` and returns false.
bool toCount(const QString& text, int& count, Pieces& out);

}  // namespace orvane
