#pragma once
// Builders of the ordered and unordered lists: the dialog's values in, the pieces html1
// inserts out. The item count is converted after the opening line, so a count that is not
// a whole number leaves that line alone. No closing LI tags; item texts are not escaped.
#include <QString>
#include <QStringList>

#include "editor/core/Dialect.h"
#include "editor/dialogs/Pieces.h"

namespace orvane {

// `type` is the index of "1", "A", "a", "I", "i" in the type group; `items` the grid's
// rows (an item beyond them is empty).
Pieces buildOrderedList(int type, const QString& count, const QStringList& items, Dialect dialect = Dialect::Html32);

// The definition list's skeleton: written piece by piece, the caret left behind the term tag.
CaretBlock definitionListBlock(Dialect dialect = Dialect::Html32);

enum class BulletType { Disc, Circle, Square };
Pieces buildUnorderedList(BulletType type, const QString& count, const QStringList& items,
                          Dialect dialect = Dialect::Html32);

}  // namespace orvane
