#include "editor/workspace/TextSearch.h"

#include <array>
#include <cctype>
#include <iterator>

namespace orvane {

namespace {

inline unsigned char foldAscii(unsigned char c) { return (c >= 'a' && c <= 'z') ? c - ('a' - 'A') : c; }

inline bool isLineBreak(char c) { return c == '\r' || c == '\n'; }

// The word separators of the editor; line ends count as borders too.
inline bool isWordBorder(char c) {
  return c == '\t' || c == ' ' || c == ',' || c == '.' || c == ':' || c == ';' || isLineBreak(c);
}

// Boyer-Moore-Horspool over any random-access range of bytes (forwards, or backwards
// through reverse iterators for the upward search), optionally folding a-z.
template <typename It>
class Horspool {
public:
  Horspool(It patternBegin, It patternEnd, bool fold) : m_begin(patternBegin), m_end(patternEnd), m_fold(fold) {
    const auto n = m_end - m_begin;
    m_skip.fill(n);
    for (auto i = 0; i + 1 < n; ++i) m_skip[key(m_begin[i])] = n - 1 - i;
  }

  // The first occurrence in [first, last), or `last`.
  It find(It first, It last) const {
    const auto n = m_end - m_begin;
    if (n == 0 || last - first < n) return last;
    for (It at = first; last - at >= n; at += m_skip[key(at[n - 1])]) {
      auto i = n - 1;
      while (key(at[i]) == key(m_begin[i])) {
        if (i == 0) return at;
        --i;
      }
    }
    return last;
  }

private:
  unsigned char key(char c) const { return m_fold ? foldAscii(static_cast<unsigned char>(c)) : c; }

  It m_begin;
  It m_end;
  bool m_fold;
  std::array<std::ptrdiff_t, 256> m_skip{};
};

bool hasLineBreak(const QByteArray& what) { return what.contains('\r') || what.contains('\n'); }

bool borderAfter(const char* text, int length, int end) { return end >= length || isWordBorder(text[end]); }

}  // namespace

int findText(const char* text, int length, int start, const QByteArray& what, const SearchOptions& options) {
  const int n = int(what.size());
  if (n == 0 || hasLineBreak(what) || start < 0 || start > length) return -1;
  const bool fold = !options.matchCase;
  auto accepts = [&](int at) {
    if (!options.wholeWord) return true;
    return (at == 0 || isWordBorder(text[at - 1])) && borderAfter(text, length, at + n);
  };

  if (options.down) {
    const Horspool<const char*> searcher(what.constData(), what.constData() + n, fold);
    const char* last = text + length;
    for (const char* at = searcher.find(text + start, last); at != last; at = searcher.find(at + 1, last))
      if (accepts(int(at - text))) return int(at - text);
    return -1;
  }

  // Upwards: the match must begin before `start`, so it ends by start - 1 + n; searching
  // the reversed text for the reversed pattern meets the nearest one first.
  using Rev = std::reverse_iterator<const char*>;
  const Horspool<Rev> searcher(Rev(what.constData() + n), Rev(what.constData()), fold);
  const int regionEnd = qMin(length, start - 1 + n);
  const Rev first(text + regionEnd);
  const Rev last(text);
  for (Rev at = searcher.find(first, last); at != last; at = searcher.find(at + 1, last)) {
    // `at` points at the match's last byte, read backwards.
    const int begin = int(at.base() - text) - n;
    if (accepts(begin)) return begin;
  }
  return -1;
}

bool sameTextIgnoringAsciiCase(const QByteArray& a, const QByteArray& b) {
  if (a.size() != b.size()) return false;
  for (qsizetype i = 0; i < a.size(); ++i)
    if (foldAscii(static_cast<unsigned char>(a[i])) != foldAscii(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

ReplaceAllResult replaceAllFrom(const char* text, int length, int start, const QByteArray& what, const QByteArray& with,
                                bool wholeWord, bool matchCase) {
  ReplaceAllResult result;
  const int n = int(what.size());
  if (n == 0 || hasLineBreak(what) || start < 0 || start > length) return result;
  const Horspool<const char*> searcher(what.constData(), what.constData() + n, !matchCase);
  const char* end = text + length;
  int next = start;  // where the next search starts, in original offsets
  const char* at = searcher.find(text + next, end);
  while (at != end) {
    const int pos = int(at - text);
    bool accepted = true;
    if (wholeWord) {
      // Right behind a replacement the byte before the match is the inserted text's last
      // one (or, for an empty replacement, whatever the new text has there).
      char before = '\n';
      if (pos > next || result.count == 0) {
        if (pos > 0) before = text[pos - 1];
      } else if (!result.replacement.isEmpty()) {
        before = result.replacement.back();
      } else if (result.from > 0) {
        before = text[result.from - 1];
      }
      accepted = isWordBorder(before) && borderAfter(text, length, pos + n);
    }
    if (!accepted) {
      at = searcher.find(at + 1, end);
      continue;
    }
    if (result.count == 0) {
      result.from = pos;
    } else {
      result.replacement.append(text + next, pos - next);
    }
    result.replacement.append(with);
    ++result.count;
    next = pos + n;
    at = searcher.find(text + next, end);
  }
  if (result.count > 0) {
    result.to = next;
    result.caretAfter = result.from + int(result.replacement.size());
  }
  return result;
}

namespace {
bool isWordByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 0x80 || std::isalnum(byte) || c == '_' || c == '-';
}
}  // namespace

QByteArray suggestedSearchText(const QByteArray& selection, const QByteArray& line, int caret, int maxLength) {
  if (!selection.isEmpty()) {
    const bool oneLine = !selection.contains('\n') && !selection.contains('\r');
    return oneLine && selection.size() <= maxLength ? selection : QByteArray();
  }
  int from = qBound(0, caret, int(line.size()));
  int to = from;
  while (from > 0 && isWordByte(line.at(from - 1))) --from;
  while (to < line.size() && isWordByte(line.at(to))) ++to;
  return to - from <= maxLength ? line.mid(from, to - from) : QByteArray();
}

}  // namespace orvane
