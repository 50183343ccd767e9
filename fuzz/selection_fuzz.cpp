// The two insertions on random documents and selections: the texts go in around the
// selected bytes, those bytes are selected again with the same length and direction, and no
// byte of the document changes.
#include "FuzzSupport.h"
#include "editor/control/TPlusMemo.h"
#include "editor/core/TagInsertion.h"

using namespace orvane;

namespace {

struct Selection {
  int start;
  int length;
  int low() const { return qMin(start, start + length); }
  int high() const { return qMax(start, start + length); }
};

Selection selectionOf(const TPlusMemo& memo) { return {memo.selStart(), memo.selLength()}; }

// Selects what the input asks for, and returns what the control then reports: the
// insertions work from that.
Selection selectFrom(TPlusMemo& memo, FuzzInput& input) {
  const int size = memo.textLength();
  memo.setSelLength(0);
  memo.setSelStart(input.inRange(0, size));
  memo.setSelLength(input.inRange(-size, size));
  const Selection s = selectionOf(memo);
  FUZZ_CHECK(s.low() >= 0 && s.high() <= size);
  return s;
}

// Commands insert the UTF-8 bytes of their texts.
QByteArray insertedText(FuzzInput& input) { return input.text(64).toUtf8(); }

void checkInsertBefore(TPlusMemo& memo, FuzzInput& input) {
  const QByteArray before = memo.bytes();
  const Selection s = selectFrom(memo, input);
  const QByteArray text = insertedText(input);
  insertBeforeSelection(memo, text);
  const QByteArray expected = before.left(s.low()) + text + before.mid(s.low());
  FUZZ_CHECK(memo.bytes() == expected);
  const Selection after = selectionOf(memo);
  FUZZ_CHECK(after.length == s.length);
  FUZZ_CHECK(after.low() == s.low() + text.size());
}

void checkWrap(TPlusMemo& memo, FuzzInput& input) {
  const QByteArray before = memo.bytes();
  const Selection s = selectFrom(memo, input);
  const QByteArray open = insertedText(input);
  const QByteArray close = insertedText(input);
  wrapSelection(memo, open, close);
  const QByteArray selected = before.mid(s.low(), s.high() - s.low());
  const QByteArray expected = before.left(s.low()) + open + selected + close + before.mid(s.high());
  FUZZ_CHECK(memo.bytes() == expected);
  const Selection after = selectionOf(memo);
  FUZZ_CHECK(after.length == s.length);
  FUZZ_CHECK(after.low() == s.low() + open.size());
  FUZZ_CHECK(memo.selectedBytes() == selected);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ensureApplication();
  // Made after the application, so it goes before it at exit.
  static TPlusMemo memo;
  FuzzInput input(data, size);
  memo.clearText();
  memo.setBytes(input.chunk(2048));
  // A few commands in a row, each on the document the last one left.
  for (int step = input.inRange(1, 4); step > 0 && !input.empty(); --step) {
    if (input.flag())
      checkWrap(memo, input);
    else
      checkInsertBefore(memo, input);
  }
  return 0;
}
