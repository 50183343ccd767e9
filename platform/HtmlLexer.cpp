/*
 * Styles HTML one line at a time as a small state machine, with no tree of the document.
 * styleText() starts at the first line the range touches, takes the state the line before ended
 * in, and walks the bytes. Each step hands a styled run, and the state it leaves the lexer in, to
 * LexerRuns, which records the state for the next line. Tag names get their own style when they
 * appear in the set the constructor fills.
 */
#include "platform/HtmlLexer.h"

#include <Qsci/qscilexerhtml.h>
#include <Qsci/qsciscintilla.h>

#include <string_view>

#include "platform/LexerRuns.h"

namespace {

// What the lexer is inside of where a line ends; kept as the line's state.
enum State : int {
  // Zero is also the state that lexerSpan() assumes before the first line.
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

// Used for tag names and, with '#' added, for entity names.
bool isNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == ':' ||
         c == '_' || c == '.';
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

}  // namespace

// Names are stored in lower case, so isKnownTag() ignores case.
HtmlLexer::HtmlLexer(QObject* parent) : QsciLexerCustom(parent) {
  // The tag names Scintilla's HTML lexer knows.
  const QByteArray known = QsciLexerHTML().keywords(1);
  for (const QByteArray& name : known.split(' '))
    if (!name.isEmpty()) m_knownTags.insert(name.toLower());
}

// The order of the names follows the Style enum; a number outside it gives an empty string.
QString HtmlLexer::description(int style) const {
  static const char* const names[StyleCount] = {"Text",      "Bracket", "Tag",    "Unknown tag", "Attribute",
                                                "Value",     "Comment", "Entity", "Script tag",  "Script"};
  return style >= 0 && style < StyleCount ? QString::fromLatin1(names[style]) : QString();
}

bool HtmlLexer::isKnownTag(const QByteArray& name) const { return m_knownTags.contains(name.toLower()); }

void HtmlLexer::styleText(int start, int end) {
  QsciScintilla* ed = editor();
  if (!ed || end <= start) return;
  // Always from the start of a line, in the state the line before ended in.
  const LexerSpan span = lexerSpan(*ed, start, end, InText);
  const char* text = span.text;
  const int length = span.length;
  if (!text) return;
  LexerRuns out(*this, *ed, span.start, span.firstLine);
  int state = span.stateBefore;

  // The flag is taken off so the switch sees a plain state. tagState() puts it back on every state
  // recorded inside an opening SCRIPT tag, so a '>' on a later line still leads into InScript.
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

  int i = 0;
  // Each branch moves `i` forward through run(), except a '<' inside a tag, which only changes the
  // state.
  while (i < length) {
    switch (state) {
      case InComment: {
        const int close = find(i, "-->");
        // No "-->" on this line: the rest of it is comment, and InComment is carried to the next
        // line.
        if (close < 0) return run(i, length, Comment, InComment);
        run(i, close + 3, Comment, InComment);
        state = InText;
        break;
      }
      case InDeclaration: {
        const int close = find(i, ">");
        if (close < 0) return run(i, length, Comment, InDeclaration);
        run(i, close + 1, Comment, InDeclaration);
        state = InText;
        break;
      }
      case InScript: {
        // "</script" is matched in any case but not styled here. InText styles it next, so
        // "x</SCRIPT>" gives "x" as Script, "</" as Bracket and "SCRIPT" as ScriptTag.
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
        // An unclosed quote keeps the line in the quoted state, so the value goes on into the next
        // line.
        if (close == length) return run(i, length, Value, tagState(state));
        run(i, close + 1, Value, tagState(state));
        state = InTag;
        break;
      }
      case InTag: {
        const char c = text[i];
        if (c == '>' || (c == '/' && i + 1 < length && text[i + 1] == '>')) {
          run(i, i + (c == '>' ? 1 : 2), Bracket, tagState(InTag));
          // Only a plain '>' enters the script; "<script/>" goes back to text.
          state = scriptTag && c == '>' ? InScript : InText;
          scriptTag = false;
        } else if (c == '"' || c == '\'') {
          state = c == '"' ? InDoubleQuoted : InSingleQuoted;
          run(i, i + 1, Value, tagState(state));
        } else if (c == '<') {
          // A tag left open: the new one starts here.
          state = InText;
          // `i` stays on the '<', so the InText branch styles it as the start of the new tag.
          scriptTag = false;
        } else if (isBlank(c) || c == '=') {
          int stop = i + 1;
          while (stop < length && (isBlank(text[stop]) || text[stop] == '=')) ++stop;
          // For `a=b>`, the '=' is styled as Text, then "b" is a bare Value up to the '>'. A quote
          // after the '=' is left to the quoted states instead.
          const bool value = std::string_view(text + i, size_t(stop - i)).find('=') != std::string_view::npos;
          run(i, stop, Text, tagState(InTag));
          if (value && stop < length && text[stop] != '"' && text[stop] != '\'' && text[stop] != '>') {
            int valueEnd = stop;
            while (valueEnd < length && !isBlank(text[valueEnd]) && text[valueEnd] != '>') ++valueEnd;
            run(i, valueEnd, Value, tagState(InTag));
          }
        } else {
          // An attribute name ends at a blank, '=', '>', a quote, '<' or "/>".
          int stop = i + 1;
          while (stop < length && !isBlank(text[stop]) && text[stop] != '=' && text[stop] != '>' &&
                 text[stop] != '"' && text[stop] != '\'' && text[stop] != '<' &&
                 !(text[stop] == '/' && stop + 1 < length && text[stop + 1] == '>'))
            ++stop;
          run(i, stop, Attribute, tagState(InTag));
        }
        break;
      }
      default: {  // InText
        const char c = text[i];
        // "<!--" is tested before "<!", so a comment is not taken for a declaration.
        if (c == '<' && startsWithNoCase(text, length, i, "<!--")) {
          state = InComment;
          run(i, i + 4, Comment, InComment);
        } else if (c == '<' && i + 1 < length && (text[i + 1] == '!' || text[i + 1] == '?')) {
          state = InDeclaration;
          run(i, i + 2, Comment, InDeclaration);
        } else if (c == '<' && i + 1 < length && (isAsciiLetter(text[i + 1]) || text[i + 1] == '/')) {
          const bool closing = text[i + 1] == '/';
          // "</" makes a two-byte bracket; the name is read right after it.
          run(i, i + (closing ? 2 : 1), Bracket, InText);
          int stop = i;
          while (stop < length && isNameChar(text[stop])) ++stop;
          const QByteArray name(text + i, stop - i);
          const bool script = name.compare("script", Qt::CaseInsensitive) == 0;
          // Only an opening SCRIPT tag leads into script content.
          scriptTag = script && !closing;
          state = InTag;
          run(i, stop, script ? ScriptTag : (isKnownTag(name) ? TagName : UnknownTag), tagState(InTag));
        } else if (c == '&') {
          int stop = i + 1;
          while (stop < length && (isNameChar(text[stop]) || text[stop] == '#')) ++stop;
          // "&amp;" or "&#169;" is an Entity only when a ';' closes at least one name character;
          // otherwise only the '&' is styled, as Text.
          if (stop < length && text[stop] == ';' && stop > i + 1)
            run(i, stop + 1, Entity, InText);
          else
            run(i, i + 1, Text, InText);
        } else {
          // Plain text runs up to the next '<' or '&', where a tag or entity may start.
          int stop = i + 1;
          while (stop < length && text[stop] != '<' && text[stop] != '&') ++stop;
          run(i, stop, Text, InText);
        }
        break;
      }
    }
  }
}
