#pragma once
// The two ways every command puts text into a document. Both keep the old selection
// selected (same length, same direction) behind or between the inserted texts.
#include <QByteArray>

namespace orvane {

class TPlusMemo;

// Inserts `text` at the start of the selected range.
void insertBeforeSelection(TPlusMemo& memo, const QByteArray& text);
// Inserts `openText` before the selected range and `closeText` after it.
void wrapSelection(TPlusMemo& memo, const QByteArray& openText, const QByteArray& closeText);

}  // namespace orvane
