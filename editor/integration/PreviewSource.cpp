/*
 * Prepares page source for the preview. markStartTags copies the HTML and adds to each start tag a
 * source-mark attribute holding that tag's byte offset. It also records a span per element, from
 * its start tag to the end of its end tag, in start order. elementAt maps a byte offset back to
 * the innermost element whose span contains it. declaredCharset and decodePage turn the raw bytes
 * into text, trying a byte-order mark first, then a meta charset, then UTF-8, then Windows-1252.
 */
#include "editor/integration/PreviewSource.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <algorithm>
#include <cstring>

namespace orvane {

namespace {

bool isNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isNameChar(char c) { return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == ':' || c == '_'; }

// These are never pushed on the open stack, so a stray end tag such as </br> closes nothing.
bool isVoidElement(const QByteArray& name) {
  static const char* const kVoid[] = {"area",  "base",     "br",      "col",   "embed",  "hr",     "img",
                                      "input", "keygen",   "link",    "meta",  "param",  "source", "track",
                                      "wbr",   "basefont", "bgsound", "frame", "isindex"};
  return std::any_of(std::begin(kVoid), std::end(kVoid), [&](const char* v) { return name == v; });
}

// Content of these elements is copied without scanning it for tags.
bool isRawTextElement(const QByteArray& name) {
  return name == "script" || name == "style" || name == "textarea" || name == "title" || name == "xmp";
}

// The index of `needle` at or after `from`, case-insensitive; -1 when absent.
qsizetype indexOfCaseless(const QByteArray& hay, const QByteArray& needle, qsizetype from) {
  // When needle is longer than hay, last is negative and the loop never runs.
  const qsizetype last = hay.size() - needle.size();
  for (qsizetype i = from; i <= last; ++i) {
    if (qstrnicmp(hay.constData() + i, needle.constData(), needle.size()) == 0) return i;
  }
  return -1;
}

// The index just past the '>' closing the tag whose name ends at `from` (quotes respected),
// or the end of the text for a tag never closed.
qsizetype endOfTag(const QByteArray& s, qsizetype from) {
  // A quote hides '>' until the matching quote returns, e.g. <a title="x>y"> ends after its second
  // '>'.
  char quote = 0;
  for (qsizetype i = from; i < s.size(); ++i) {
    const char c = s.at(i);
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      return i + 1;
    }
  }
  return s.size();
}

qsizetype nameEnd(const QByteArray& s, qsizetype from) {
  while (from < s.size() && isNameChar(s.at(from))) ++from;
  return from;
}

// span indexes out.spans, so the end can be filled in when the element closes.
struct OpenElement {
  QByteArray name;
  qsizetype span;
};

// Closes the innermost open element named `name`, and with it every element opened inside
// it and never closed.
void closeElement(QList<OpenElement>& open, QList<ElementSpan>& spans, const QByteArray& name, qint64 tagStart,
                  qint64 tagEnd) {
  // Searches from the innermost element outward; an end tag with no open match changes nothing.
  // Example: with open [div, p, b], </div> sets the ends of p and b to where </div> starts, sets
  // div's end past its '>', and empties the stack.
  for (qsizetype i = open.size() - 1; i >= 0; --i) {
    if (open.at(i).name != name) continue;
    for (qsizetype j = open.size() - 1; j > i; --j) spans[open.at(j).span].end = tagStart;
    spans[open.at(i).span].end = tagEnd;
    open.resize(i);
    return;
  }
}

}  // namespace

MarkedSource markStartTags(const QByteArray& s) {
  MarkedSource out;
  // A quarter of extra room for the inserted attributes.
  out.html.reserve(s.size() + s.size() / 4);
  QList<OpenElement> open;
  qsizetype i = 0;
  const qsizetype n = s.size();
  while (i < n) {
    // Text up to the next '<' is copied unchanged; when no '<' remains, the loop ends after
    // copying the rest.
    const char* lt = static_cast<const char*>(std::memchr(s.constData() + i, '<', size_t(n - i)));
    const qsizetype at = lt ? lt - s.constData() : n;
    out.html.append(s.constData() + i, at - i);
    i = at;
    if (i >= n) break;
    qsizetype next = i + 1;
    // A comment skips to just past "-->", or to the end if it is never closed, so tags inside it
    // get no mark.
    if (s.mid(i, 4) == "<!--") {
      const qsizetype close = s.indexOf("-->", i + 4);
      next = close < 0 ? n : close + 3;
    } else if (i + 1 < n && (s.at(i + 1) == '!' || s.at(i + 1) == '?')) {
      next = endOfTag(s, i + 2);
    } else if (i + 2 < n && s.at(i + 1) == '/' && isNameStart(s.at(i + 2))) {
      const qsizetype end = nameEnd(s, i + 2);
      next = endOfTag(s, end);
      closeElement(open, out.spans, s.mid(i + 2, end - i - 2).toLower(), i, next);
    } else if (i + 1 < n && isNameStart(s.at(i + 1))) {
      const qsizetype end = nameEnd(s, i + 1);
      const QByteArray name = s.mid(i + 1, end - i - 1).toLower();
      out.html.append(s.constData() + i, end - i);
      // Example: "<p class=x>" at offset 40 is copied as "<p", then the kSourceMarkAttribute
      // attribute with value "40", then " class=x>".
      out.html.append(' ').append(kSourceMarkAttribute).append("=\"").append(QByteArray::number(i)).append('"');
      next = endOfTag(s, end);
      out.html.append(s.constData() + end, next - end);
      // next >= 2 guards the look-back. An unclosed tag runs to the end of the text and is checked
      // at its last two bytes.
      const bool selfClosing = next >= 2 && s.at(next - 1) == '>' && s.at(next - 2) == '/';
      // Spans are appended in start order, which elementAt's binary search relies on. Each end
      // begins at the tag's end and moves out when the element closes.
      out.spans.append({i, next});
      if (!isVoidElement(name) && !selfClosing) open.append({name, out.spans.size() - 1});
      // The raw text's own end tag is not consumed: next stops at it, so the next round reads it
      // as an end tag and closes the element.
      if (isRawTextElement(name)) {
        // Its text is no mark-up: copy it as it stands up to its end tag.
        const qsizetype close = indexOfCaseless(s, "</" + name, next);
        const qsizetype stop = close < 0 ? n : close;
        out.html.append(s.constData() + next, stop - next);
        next = stop;
      }
      i = next;
      continue;
    }
    // Reached for "<!", "<?", comments and a '<' not followed by a letter or "/letter", e.g. "a <
    // b", which copies just the '<'.
    out.html.append(s.constData() + i, next - i);
    i = next;
  }
  // Elements never closed reach to the end of the source.
  for (const OpenElement& element : open) out.spans[element.span].end = n;
  return out;
}

// Example: with spans html [0,100), body [6,90) and p [12,30), offset 40 places upper_bound after
// p. p ends at 30 and is passed over, and body ends at 90 > 40, so the result is 6. An offset
// before every start, or past every end, gives -1.
qint64 elementAt(const QList<ElementSpan>& spans, qint64 offset) {
  // The last element starting at or before the offset, then out through its ancestors (which
  // start before it) until one reaches past the offset.
  auto it = std::upper_bound(spans.begin(), spans.end(), offset,
                             [](qint64 value, const ElementSpan& span) { return value < span.start; });
  while (it != spans.begin()) {
    --it;
    if (it->end > offset) return it->start;
  }
  return -1;
}

QString declaredCharset(const QByteArray& html) {
  // Byte-order marks decide before any meta tag is read.
  if (html.startsWith("\xEF\xBB\xBF")) return QStringLiteral("utf-8");
  if (html.startsWith("\xFF\xFE")) return QStringLiteral("utf-16le");
  if (html.startsWith("\xFE\xFF")) return QStringLiteral("utf-16be");
  static const QRegularExpression meta(QStringLiteral("<meta[^>]*charset\\s*=\\s*[\"']?\\s*([A-Za-z0-9_.:-]+)"),
                                       QRegularExpression::CaseInsensitiveOption);
  // Only the first 1024 bytes are searched, read as Latin-1 so each byte maps to one character.
  // The name is lowered, e.g. charset=UTF-8 gives "utf-8".
  const QRegularExpressionMatch m = meta.match(QString::fromLatin1(html.left(1024)));
  return m.hasMatch() ? m.captured(1).toLower() : QString();
}

QString decodePage(const QByteArray& html) {
  const QString charset = declaredCharset(html);
  if (!charset.isEmpty()) {
    // An unknown name decodes as a browser does with no name.
    QStringDecoder declared(charset.toLatin1().constData(), QStringDecoder::Flag::Stateless);
    if (declared.isValid()) return declared.decode(html);
  }
  // Stateless decoders decode the whole array in one call.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString text = utf8.decode(html);
  if (!utf8.hasError()) return text;
  // Reached when UTF-8 reports an error; Latin-1 is used where no windows-1252 codec is available.
  QStringDecoder windows1252("windows-1252", QStringDecoder::Flag::Stateless);
  return windows1252.isValid() ? windows1252.decode(html) : QString::fromLatin1(html);
}

}  // namespace orvane
