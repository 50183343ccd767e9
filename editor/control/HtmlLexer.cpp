#include "editor/control/HtmlLexer.h"

#include <Qsci/qscilexerhtml.h>
#include <Qsci/qsciscintilla.h>

#include <string_view>

#include "editor/control/LexerRuns.h"

namespace orvane {

namespace {

// What the lexer is inside of where a line ends; kept as the line's state.
enum State : int {
  InText = 0,
  InComment,       // <!-- up to -->
  InDeclaration,   // <! or <? up to >
  InTag,           // between the name and the closing bracket
  InDoubleQuoted,  // a value in "..."
  InSingleQuoted,  // a value in '...'
  InScript,        // after <SCRIPT ...>
};
// Set beside InTag and the quoted states while the tag is an opening SCRIPT tag.
constexpr int kScriptTagFlag = 0x100;
// The state of a line too long to highlight: this flag and where its shown part starts, in
// units of kPartUnit bytes from the line's start. The line after it starts in InText.
constexpr int kLongLineFlag = 0x40000000;
constexpr int kPartUnit = 1024;

bool isNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == ':' ||
         c == '_' || c == '.';
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

// The position after the end of the line that `from` stands in, or -1 when that line goes on
// past text[.., length).
int afterLineEnd(const char* text, int from, int length) {
  for (int i = from; i < length; ++i)
    if (endsLine(text, i, length)) return i + 1;
  return -1;
}

}  // namespace

HtmlLexer::HtmlLexer(QObject* parent) : QsciLexerCustom(parent) {
  // The tag names Scintilla's HTML lexer knows.
  const QByteArray known = QsciLexerHTML().keywords(1);
  for (const QByteArray& name : known.split(' '))
    if (!name.isEmpty()) m_knownTags.insert(name.toLower());
}

QString HtmlLexer::description(int style) const {
  static const char* const names[StyleCount] = {"Text",
                                                "Bracket",
                                                "Tag",
                                                "Unknown tag",
                                                "Attribute",
                                                "Value",
                                                "Comment",
                                                "Entity",
                                                "Script tag",
                                                "Script",
                                                "Hidden part of a long line"};
  return style >= 0 && style < StyleCount ? QString::fromLatin1(names[style]) : QString();
}

bool HtmlLexer::isKnownTag(const QByteArray& name) const { return m_knownTags.contains(name.toLower()); }

int HtmlLexer::shownPartStart(int line) const {
  const QsciScintilla* ed = editor();
  if (!ed) return 0;
  const int lineStart =
      int(ed->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line)));
  const int state = int(ed->SendScintilla(QsciScintillaBase::SCI_GETLINESTATE, static_cast<unsigned long>(line)));
  return state & kLongLineFlag ? lineStart + (state & ~kLongLineFlag) * kPartUnit : lineStart;
}

int HtmlLexer::partStartForCaret(int line) const {
  const QsciScintilla* ed = editor();
  if (!ed) return 0;
  const int lineStart =
      int(ed->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line)));
  const int lineEnd =
      lineStart + int(ed->SendScintilla(QsciScintillaBase::SCI_LINELENGTH, static_cast<unsigned long>(line)));
  const int latest = qMax(lineStart, lineEnd - LongLinePart);
  const int start = qBound(lineStart, shownPartStart(line), latest);
  const int caret = int(ed->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS));
  if (caret < lineStart || caret > lineEnd) return start;
  const int margin = LongLinePart / 4;
  const bool nearStart = caret < start + margin && start > lineStart;
  const bool nearEnd = caret > start + LongLinePart - margin && start < latest;
  if (!nearStart && !nearEnd) return start;
  const int centred = qBound(lineStart, caret - LongLinePart / 2, latest);
  return lineStart + (centred - lineStart) / kPartUnit * kPartUnit;
}

namespace {

// Styles text[from, to), which holds whole lines (the last one maybe cut at `to`), starting
// in `state`; answers the state at `to`.
int lexLines(const HtmlLexer& lexer, const char* text, int from, int to, int state, LexerRuns& out) {
  using enum HtmlLexer::Style;
  const int length = to;
  bool scriptTag = state & kScriptTagFlag;
  state &= ~kScriptTagFlag;
  auto tagState = [&](int s) { return scriptTag ? (s | kScriptTagFlag) : s; };
  // A run up to `stop` of `style` in which the lexer stays in `during`.
  auto run = [&](int& i, int stop, int style, int during) {
    out.add(text, i, stop - i, style, during);
    i = stop;
  };
  auto find = [&](int from, const char* what) {
    const std::string_view rest(text + from, size_t(length - from));
    const size_t at = rest.find(what);
    return at == std::string_view::npos ? -1 : from + int(at);
  };

  int i = from;
  while (i < length) {
    switch (state) {
      case InComment: {
        const int close = find(i, "-->");
        if (close < 0) {
          run(i, length, Comment, InComment);
          return InComment;
        }
        run(i, close + 3, Comment, InComment);
        state = InText;
        break;
      }
      case InDeclaration: {
        const int close = find(i, ">");
        if (close < 0) {
          run(i, length, Comment, InDeclaration);
          return InDeclaration;
        }
        run(i, close + 1, Comment, InDeclaration);
        state = InText;
        break;
      }
      case InScript: {
        int close = i;
        while (close < length && !(text[close] == '<' && startsWithNoCase(text, length, close, "</script"))) ++close;
        run(i, close, Script, InScript);
        if (close < length) state = InText;
        break;
      }
      case InDoubleQuoted:
      case InSingleQuoted: {
        const char quote = state == InDoubleQuoted ? '"' : '\'';
        int close = i;
        while (close < length && text[close] != quote) ++close;
        if (close == length) {
          run(i, length, Value, tagState(state));
          return tagState(state);
        }
        run(i, close + 1, Value, tagState(state));
        state = InTag;
        break;
      }
      case InTag: {
        const char c = text[i];
        if (c == '>' || (c == '/' && i + 1 < length && text[i + 1] == '>')) {
          run(i, i + (c == '>' ? 1 : 2), Bracket, tagState(InTag));
          state = scriptTag && c == '>' ? InScript : InText;
          scriptTag = false;
        } else if (c == '"' || c == '\'') {
          state = c == '"' ? InDoubleQuoted : InSingleQuoted;
          run(i, i + 1, Value, tagState(state));
        } else if (c == '<') {
          // A tag left open: the new one starts here.
          state = InText;
          scriptTag = false;
        } else if (isBlank(c) || c == '=') {
          int stop = i + 1;
          while (stop < length && (isBlank(text[stop]) || text[stop] == '=')) ++stop;
          const bool value = std::string_view(text + i, size_t(stop - i)).find('=') != std::string_view::npos;
          run(i, stop, Text, tagState(InTag));
          if (value && stop < length && text[stop] != '"' && text[stop] != '\'' && text[stop] != '>') {
            int valueEnd = stop;
            while (valueEnd < length && !isBlank(text[valueEnd]) && text[valueEnd] != '>') ++valueEnd;
            run(i, valueEnd, Value, tagState(InTag));
          }
        } else {
          int stop = i + 1;
          while (stop < length && !isBlank(text[stop]) && text[stop] != '=' && text[stop] != '>' && text[stop] != '"' &&
                 text[stop] != '\'' && text[stop] != '<' &&
                 !(text[stop] == '/' && stop + 1 < length && text[stop + 1] == '>'))
            ++stop;
          run(i, stop, Attribute, tagState(InTag));
        }
        break;
      }
      default: {  // InText
        const char c = text[i];
        if (c == '<' && startsWithNoCase(text, length, i, "<!--")) {
          state = InComment;
          run(i, i + 4, Comment, InComment);
        } else if (c == '<' && i + 1 < length && (text[i + 1] == '!' || text[i + 1] == '?')) {
          state = InDeclaration;
          run(i, i + 2, Comment, InDeclaration);
        } else if (c == '<' && i + 1 < length && (isAsciiLetter(text[i + 1]) || text[i + 1] == '/')) {
          const bool closing = text[i + 1] == '/';
          run(i, i + (closing ? 2 : 1), Bracket, InText);
          int stop = i;
          while (stop < length && isNameChar(text[stop])) ++stop;
          const QByteArray name(text + i, stop - i);
          const bool script = name.compare("script", Qt::CaseInsensitive) == 0;
          scriptTag = script && !closing;
          state = InTag;
          run(i, stop, script ? ScriptTag : (lexer.isKnownTag(name) ? TagName : UnknownTag), tagState(InTag));
        } else if (c == '&') {
          int stop = i + 1;
          while (stop < length && (isNameChar(text[stop]) || text[stop] == '#')) ++stop;
          if (stop < length && text[stop] == ';' && stop > i + 1)
            run(i, stop + 1, Entity, InText);
          else
            run(i, i + 1, Text, InText);
        } else {
          int stop = i + 1;
          while (stop < length && text[stop] != '<' && text[stop] != '&') ++stop;
          run(i, stop, Text, InText);
        }
        break;
      }
    }
  }
  return tagState(state);
}

}  // namespace

void HtmlLexer::styleText(int start, int end) {
  QsciScintilla* ed = editor();
  if (!ed || end <= start) return;
  const auto send = [ed](unsigned int message, long argument) {
    return int(ed->SendScintilla(message, static_cast<unsigned long>(argument)));
  };
  // Always from the start of a line, in the state the line before ended in.
  const LexerSpan span = lexerSpan(*ed, start, end, InText);
  const char* text = span.text;
  const int length = span.length;
  start = span.start;
  if (!text) return;
  int state = span.stateBefore & kLongLineFlag ? int(InText) : span.stateBefore;
  LexerRuns out(*ed, span);
  int i = 0;
  while (i < length) {
    // The short lines from i on, up to the end of the range or a line that is too long.
    int shortEnd = i;
    int longEnd = -1;
    while (shortEnd < length) {
      int next = afterLineEnd(text, shortEnd, length);
      if (next < 0) {  // the last line may go on past the range: its real end counts
        const int line = send(QsciScintillaBase::SCI_LINEFROMPOSITION, start + shortEnd);
        next =
            send(QsciScintillaBase::SCI_POSITIONFROMLINE, line) + send(QsciScintillaBase::SCI_LINELENGTH, line) - start;
      }
      if (next - shortEnd > LongestStyledLine) {
        longEnd = next;
        break;
      }
      shortEnd = qMin(next, length);
    }
    if (shortEnd > i) state = lexLines(*this, text, i, shortEnd, state, out);
    if (longEnd < 0) break;
    // A line too long to highlight: plain text, whole, most of it hidden; the next line
    // starts afresh.
    const int lineStart = start + shortEnd;
    const int partStart = partStartForCaret(send(QsciScintillaBase::SCI_LINEFROMPOSITION, lineStart));
    const int partEnd = qMin(start + longEnd, partStart + LongLinePart + kPartUnit);
    out.addLine({{partStart - lineStart, Hidden}, {partEnd - partStart, Text}, {start + longEnd - partEnd, Hidden}},
                kLongLineFlag | (partStart - lineStart) / kPartUnit);
    state = InText;
    i = longEnd;
  }
}

}  // namespace orvane
