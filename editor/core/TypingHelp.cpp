#include "editor/core/TypingHelp.h"

#include <QSet>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace orvane {

namespace {

constexpr auto npos = std::string_view::npos;

bool isNameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == ':' || c == '_' || c == '.';
}

bool isLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)); }

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Elements that never have an end tag, HTML5's and the older ones a classic page may hold.
bool isVoidElement(std::string_view name) {
  static const char* const kVoid[] = {"area",  "base",  "basefont", "bgsound", "br",      "col",    "embed",
                                      "frame", "hr",    "img",      "input",   "isindex", "keygen", "link",
                                      "meta",  "param", "source",   "spacer",  "track",   "wbr"};
  const std::string key = lower(name);
  return std::any_of(std::begin(kVoid), std::end(kVoid), [&](const char* v) { return key == v; });
}

// The element name at the start of `text` ("div" of "div class=...").
std::string_view leadingName(std::string_view text) {
  size_t end = 0;
  while (end < text.size() && isNameChar(text[end])) ++end;
  return text.substr(0, end);
}

// ASCII only, inline: the looks back call it for every tag they pass.
char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool startsWithNoCase(std::string_view text, size_t at, std::string_view prefix) {
  if (at + prefix.size() > text.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (asciiLower(text[at + i]) != prefix[i]) return false;
  return true;
}

// The last `c` in text[0, end), or npos. The looks back from the caret cover up to the whole
// text before it, so they go at memory speed (memrchr) rather than byte by byte.
size_t lastOf(std::string_view text, char c, size_t end) {
  const void* hit = memrchr(text.data(), c, std::min(end, text.size()));
  return hit ? size_t(static_cast<const char*>(hit) - text.data()) : npos;
}

// Where the last `needle` lying wholly in text[0, end) starts, or npos; found by its
// character at `keyIndex`, which is chosen for being rare in mark-up ('!' of "<!--").
size_t lastIndexOf(std::string_view text, std::string_view needle, size_t end, size_t keyIndex) {
  end = std::min(end, text.size());
  size_t pos = end;
  while (pos > 0) {
    const size_t key = lastOf(text, needle[keyIndex], pos);
    if (key == npos || key < keyIndex) return npos;
    const size_t at = key - keyIndex;
    if (at + needle.size() <= end && text.compare(at, needle.size(), needle) == 0) return at;
    pos = key;
  }
  return npos;
}

// Whether "-->" lies wholly in text[from, end).
bool commentEndIn(std::string_view text, size_t from, size_t end) {
  end = std::min(end, text.size());
  return from < end && text.substr(from, end - from).find("-->") != npos;
}

// The comment state before `at`: the last "<!--" lying wholly before it, and whether a
// "-->" after that one does too.
CommentState commentStateAt(std::string_view text, size_t at) {
  const size_t open = lastIndexOf(text, "<!--", at, 1);
  if (open == npos) return {};
  return {open, commentEndIn(text, open + 4, at)};
}

// The last script or style tag ("<script", "</STYLE" ...) whose '<' lies in [from, end).
// A tag is told by its first nine bytes at most: "</script" and the byte after the name.
ScriptTag lastScriptOrStyleTag(std::string_view text, size_t end, size_t from = 0) {
  size_t pos = end;
  while (pos > from) {
    const size_t lt = lastOf(text, '<', pos);
    if (lt == npos || lt < from) return {};
    pos = lt;
    const bool closing = lt + 1 < text.size() && text[lt + 1] == '/';
    const size_t nameAt = lt + (closing ? 2 : 1);
    // Most tags are passed over on their first letter.
    if (nameAt >= text.size() || asciiLower(text[nameAt]) != 's') continue;
    for (std::string_view name : {std::string_view("script"), std::string_view("style")}) {
      if (!startsWithNoCase(text, nameAt, name)) continue;
      const size_t after = nameAt + name.size();
      if (after < text.size() && isNameChar(text[after])) continue;
      return {lt, !closing};
    }
  }
  return {};
}

bool quotesBalanced(std::string_view text) {
  return std::count(text.begin(), text.end(), '"') % 2 == 0 && std::count(text.begin(), text.end(), '\'') % 2 == 0;
}

// The start of the start tag that the end of `before` stands in ("<" of "<a href=x "), or
// npos when the end of `before` is not inside a start tag's attributes.
size_t openStartTag(std::string_view before) {
  const size_t lt = before.rfind('<');
  if (lt == npos || lt + 1 >= before.size() || !isLetter(before[lt + 1])) return npos;
  const std::string_view inside = before.substr(lt + 1);
  if (inside.find('>') != npos) return npos;
  return lt;
}

}  // namespace

RawTextState rawTextStateAt(std::string_view text, size_t at) {
  return {commentStateAt(text, at), lastScriptOrStyleTag(text, at)};
}

namespace {

// The state before `to`, from the one before `from` (at or before it): only text[from, to)
// and the few bytes either side a tag or a comment mark can straddle are looked at.
RawTextState advancedTo(RawTextState known, std::string_view text, size_t from, size_t to) {
  // A "<!--" starting three bytes or less before `from` did not lie wholly before it.
  const size_t openFrom = from >= 3 ? from - 3 : 0;
  const size_t open = to > openFrom ? text.substr(openFrom, to - openFrom).rfind("<!--") : npos;
  if (open != npos) {
    known.comment = {openFrom + open, commentEndIn(text, openFrom + open + 4, to)};
  } else if (known.comment.open != npos && !known.comment.closed) {
    known.comment.closed = commentEndIn(text, std::max(known.comment.open + 4, from >= 2 ? from - 2 : 0), to);
  }
  const ScriptTag tag = lastScriptOrStyleTag(text, to, from);
  if (tag.at != npos) known.scriptTag = tag;
  return known;
}

RawTextState rawTextAt(std::string_view text, size_t at, LookBackMemory* memory) {
  return memory ? memory->stateAt(text, at) : rawTextStateAt(text, at);
}

}  // namespace

QByteArray endTagForStartTag(std::string_view before, LookBackMemory* memory) {
  if (before.empty() || before.back() != '>') return {};
  const size_t gt = before.size() - 1;
  const size_t lt = before.substr(0, gt).rfind('<');
  if (lt == npos) return {};
  const std::string_view tag = before.substr(lt + 1, gt - lt - 1);
  // A '>' between them: this '>' ends no tag (or sits in a quoted value).
  if (tag.empty() || !isLetter(tag.front()) || tag.find('>') != npos) return {};
  if (tag.back() == '/' || !quotesBalanced(tag)) return {};
  const std::string_view name = leadingName(tag);
  if (isVoidElement(name) || rawTextAt(before, lt, memory).inside()) return {};
  return QByteArray("</") + QByteArray(name.data(), qsizetype(name.size())) + '>';
}

QByteArray endTagCompletion(std::string_view before, LookBackMemory* memory) {
  if (before.size() < 2 || before.substr(before.size() - 2) != "</") return {};
  const size_t slash = before.size() - 2;
  if (rawTextAt(before, slash, memory).insideComment()) return {};
  std::vector<std::string> closed;  // end tags met so far, the nearest last
  size_t pos = slash;
  while (pos > 0) {
    const size_t gt = lastOf(before, '>', pos);
    if (gt == npos) break;
    // A comment is passed over whole.
    if (gt >= 2 && before.substr(gt - 2, 3) == "-->") {
      const size_t open = lastIndexOf(before, "<!--", gt + 1, 1);
      if (open == npos) break;
      pos = open;
      continue;
    }
    const size_t lt = lastOf(before, '<', gt);
    if (lt == npos) break;
    pos = lt;
    const std::string_view tag = before.substr(lt + 1, gt - lt - 1);
    if (tag.empty()) continue;
    if (tag.front() == '/') {
      const std::string name = lower(leadingName(tag.substr(1)));
      if (name.empty()) continue;
      closed.push_back(name);
      // What a script or style holds is not mark-up: go straight to its start tag.
      if (name == "script" || name == "style") {
        const size_t start = [&] {
          size_t at = lt;
          while (at > 0) {
            const size_t candidate = lastOf(before, '<', at);
            if (candidate == npos) return npos;
            if (startsWithNoCase(before, candidate + 1, name)) return candidate;
            at = candidate;
          }
          return npos;
        }();
        if (start == npos) break;
        closed.pop_back();  // its start tag is the one found
        pos = start;
      }
      continue;
    }
    if (!isLetter(tag.front()) || tag.back() == '/') continue;
    const std::string_view name = leadingName(tag);
    if (isVoidElement(name)) continue;
    const std::string key = lower(name);
    const auto match = std::find(closed.rbegin(), closed.rend(), key);
    if (match == closed.rend()) {
      // Open, and not closed later: the innermost open element, unless an end tag of an
      // outer element closed it without its own.
      if (closed.empty()) return QByteArray(name.data(), qsizetype(name.size())) + '>';
      continue;
    }
    closed.erase(std::prev(match.base()), closed.end());
  }
  return {};
}

EndTagStep endTagStepForSlash(std::string_view before, std::string_view after, LookBackMemory* memory) {
  const QByteArray rest = endTagCompletion(before, memory);
  if (rest.isEmpty()) return {};
  const std::string name = lower(std::string_view(rest.constData(), size_t(rest.size() - 1)));
  // The end tag of `name` at `at` of `after`: its "</", the name in any case, then '>' (or,
  // with `whole` false, anything that ends the name).
  const auto endTagAt = [&](size_t at, bool whole) {
    if (after.substr(at, 2) != "</" || !startsWithNoCase(after, at + 2, name)) return false;
    const size_t next = at + 2 + name.size();
    return whole ? next < after.size() && after[next] == '>' : next >= after.size() || !isNameChar(after[next]);
  };
  if (endTagAt(0, true)) {
    const std::string_view own = after.substr(2, name.size() + 1);
    return {EndTagStep::Kind::StepOver, QByteArray(own.data(), qsizetype(own.size()))};
  }
  size_t first = 0;
  while (first < after.size() && std::isspace(static_cast<unsigned char>(after[first]))) ++first;
  if (endTagAt(first, false)) return {};
  return {EndTagStep::Kind::Complete, rest};
}

CompletionContext completionContext(std::string_view before, LookBackMemory* memory) {
  if (before.empty()) return {};
  const auto insideRawText = [&](size_t at) { return rawTextAt(before, at, memory).inside(); };
  const char typed = before.back();
  const size_t at = before.size() - 1;
  switch (typed) {
    case '<':
      return insideRawText(at) ? CompletionContext{} : CompletionContext{CompletionKind::TagName, {}};
    case '&':
      return insideRawText(at) ? CompletionContext{} : CompletionContext{CompletionKind::Entity, {}};
    case ' ':
    case '\t': {
      const size_t lt = openStartTag(before);
      if (lt == npos || !quotesBalanced(before.substr(lt)) || insideRawText(lt)) return {};
      return {CompletionKind::AttributeName, {}};
    }
    case '"': {
      if (before.size() < 2 || before[at - 1] != '=') return {};
      const size_t lt = openStartTag(before);
      if (lt == npos || !quotesBalanced(before.substr(lt, at - lt)) || insideRawText(lt)) return {};
      size_t start = at - 1;
      while (start > lt && isNameChar(before[start - 1])) --start;
      const std::string name = lower(before.substr(start, at - 1 - start));
      if (name.empty() || start == lt + 1) return {};
      return {CompletionKind::AttributeValue, QString::fromStdString(name)};
    }
    default:
      return {};
  }
}

RawTextState LookBackMemory::stateAt(std::string_view text, size_t at) {
  at = std::min(at, text.size());
  // The place kept lies a little behind `at`, so taking back what was just typed keeps it,
  // and far enough from the end that the tags before it are told by bytes all there.
  size_t place = at > kSlack ? at - kSlack : 0;
  place = text.size() >= kTagBytes ? std::min(place, text.size() - kTagBytes) : 0;
  if (m_place == npos || place < m_place || m_place + kTagBytes > text.size())
    m_state = rawTextStateAt(text, place);
  else if (place > m_place)
    m_state = advancedTo(m_state, text, m_place, place);
  m_place = place;
  return advancedTo(m_state, text, place, at);
}

void LookBackMemory::textEdited(size_t position) {
  if (m_place != npos && position < m_place + kTagBytes) m_place = npos;
}

namespace {
void sortAndDedupe(QStringList& items) {
  items.removeDuplicates();
  std::sort(items.begin(), items.end(), [](const QString& a, const QString& b) {
    const int byCase = a.compare(b, Qt::CaseInsensitive);
    return byCase != 0 ? byCase < 0 : a < b;
  });
}
}  // namespace

void CompletionLists::setTagEntries(const QStringList& entries) {
  m_tags.clear();
  for (const QString& entry : entries) {
    if (entry.size() < 2 || entry[0] != QLatin1Char('<') || !entry[1].isLetter()) continue;
    const QByteArray bytes = entry.mid(1).toUtf8();
    const std::string_view name = leadingName(std::string_view(bytes.constData(), size_t(bytes.size())));
    m_tags << QString::fromUtf8(name.data(), qsizetype(name.size()));
  }
  sortAndDedupe(m_tags);
}

void CompletionLists::setAttributeEntries(const QStringList& entries) {
  m_attributes.clear();
  m_values.clear();
  for (const QString& entry : entries) {
    const qsizetype equals = entry.indexOf(QLatin1Char('='));
    const QString name = (equals < 0 ? entry : entry.left(equals)).trimmed();
    if (name.isEmpty() || name.contains(QLatin1Char(' '))) continue;
    // "align=" goes in as listed, ready for its value; "async" stands alone.
    m_attributes << (equals < 0 ? name : name + QLatin1Char('='));
    QString value = equals < 0 ? QString() : entry.mid(equals + 1).trimmed();
    if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
      value = value.mid(1, value.size() - 2);
    if (!value.isEmpty()) m_values[name.toLower()] << value;
  }
  sortAndDedupe(m_attributes);
  for (QStringList& values : m_values) sortAndDedupe(values);
}

void CompletionLists::setCharacterEntries(const QStringList& entries) {
  m_entities.clear();
  for (const QString& entry : entries) {
    const QString entity = entry.section(QLatin1Char(' '), 0, 0);
    if (entity.size() > 1 && entity.startsWith(QLatin1Char('&'))) m_entities << entity.mid(1);
  }
  sortAndDedupe(m_entities);
}

QStringList CompletionLists::itemsFor(const CompletionContext& context, Dialect dialect) const {
  QStringList items;
  switch (context.kind) {
    case CompletionKind::TagName:
      items = m_tags;
      break;
    case CompletionKind::AttributeName:
      items = m_attributes;
      break;
    case CompletionKind::AttributeValue:
      return m_values.value(context.attribute);
    case CompletionKind::Entity:
      return m_entities;
    case CompletionKind::None:
      return {};
  }
  if (dialect == Dialect::Html5) {
    for (QString& item : items) item = item.toLower();
    sortAndDedupe(items);
  }
  return items;
}

}  // namespace orvane
