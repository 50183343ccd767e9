#include "editor/core/TagInsertion.h"

#include "editor/control/TPlusMemo.h"

namespace orvane {

void insertBeforeSelection(TPlusMemo& memo, const QByteArray& text) {
  const int a = memo.selStart();
  const int b = memo.selLength();
  const int length = int(text.size());
  memo.setSelLength(0);
  if (b < 0) {
    // A backward selection covers a + b up to a: the text goes in at a + b.
    memo.setSelStart(a + b);
    memo.replaceSelection(text);
    memo.setSelStart(a + length);
  } else {
    memo.replaceSelection(text);
    memo.setSelStart(a + length);
  }
  memo.setSelLength(b);
}

void wrapSelection(TPlusMemo& memo, const QByteArray& openText, const QByteArray& closeText) {
  const int a = memo.selStart();
  const int b = memo.selLength();
  memo.setSelLength(0);
  // The close text goes in first, at the end of the range, so the start does not move.
  if (b < 0) {
    memo.replaceSelection(closeText);
    memo.setSelStart(a + b);
    memo.replaceSelection(openText);
  } else {
    memo.setSelStart(a + b);
    memo.replaceSelection(closeText);
    memo.setSelStart(a);
    memo.replaceSelection(openText);
  }
  memo.setSelStart(a + int(openText.size()));
  memo.setSelLength(b);
}

}  // namespace orvane
