#pragma once
// The text search of the documents, over the bytes of the text: line by line, no
// wrap-around, the letters a-z folded onto their capitals unless the case must match, and
// the editor's word separators (tab, blank, ",", ".", ":", ";") for whole words.
#include <QByteArray>

namespace orvane {

struct SearchOptions {
  bool down = true;
  bool wholeWord = false;
  bool matchCase = false;
  bool wholeDocument = false;  // Replace All starts at the top instead of the caret
};

// The offset where a match of `what` begins, or -1. Down: the first match that begins at
// `start` or behind it; up: the nearest match that begins before `start`. A match never
// spans a line break, and an empty `what` is never found.
int findText(const char* text, int length, int start, const QByteArray& what, const SearchOptions& options);

// `a` and `b` equal once the letters a-z are folded onto their capitals (other bytes exact).
bool sameTextIgnoringAsciiCase(const QByteArray& a, const QByteArray& b);

// What replacing every match from `start` downwards does to a text, the way the replace
// loop does it: each search starts right behind the text just inserted, so the inserted
// text is never searched again.
struct ReplaceAllResult {
  int from = 0;  // the original bytes [from, to) ...
  int to = 0;
  QByteArray replacement;  // ... become these
  int count = 0;           // matches replaced
  int caretAfter = -1;     // caret behind the last inserted text (new offsets), -1 when none
};
ReplaceAllResult replaceAllFrom(const char* text, int length, int start, const QByteArray& what, const QByteArray& with,
                                bool wholeWord, bool matchCase);

// What the find dialogs offer as their search text: the selection when it is one line of
// at most `maxLength` bytes, else the word at the caret (letters, digits, "_", "-" and
// every byte of a UTF-8 sequence); empty when there is neither. `line` is the caret's line
// without its line end, `caret` the caret's offset in it, `selection` the selected bytes.
QByteArray suggestedSearchText(const QByteArray& selection, const QByteArray& line, int caret, int maxLength);

}  // namespace orvane
