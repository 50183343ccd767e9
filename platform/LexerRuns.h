#pragma once
// What the highlighters' own lexers share: runs of one style handed to Scintilla in order,
// with the lexer's state noted at every line end, so any line can be styled again on its own
// from the state the line before ended in.
#include <Qsci/qscilexercustom.h>
#include <Qsci/qsciscintilla.h>

#include <cctype>

class LexerRuns {
public:
  LexerRuns(QsciLexerCustom& lexer, QsciScintilla& editor, int start, int firstLine)
      : m_lexer(lexer), m_editor(editor), m_line(firstLine) {
    m_lexer.startStyling(start);
  }
  // Styles `length` bytes of `text` (from the runs' position on) in `style`; each line end
  // passed gets `state`.
  void add(const char* text, int from, int length, int style, int state) {
    if (length <= 0) return;
    for (int i = from; i < from + length; ++i)
      if (text[i] == '\n')
        m_editor.SendScintilla(QsciScintillaBase::SCI_SETLINESTATE, static_cast<unsigned long>(m_line++), long(state));
    m_lexer.setStyling(length, style);
  }

private:
  QsciLexerCustom& m_lexer;
  QsciScintilla& m_editor;
  int m_line;
};

// The text a lexer is asked to style, widened to whole lines, and the state the line before
// it ended in.
struct LexerSpan {
  const char* text = nullptr;
  int start = 0;
  int length = 0;
  int firstLine = 0;
  int stateBefore = 0;
};

inline LexerSpan lexerSpan(QsciScintilla& ed, int start, int end, int firstState) {
  LexerSpan span;
  span.firstLine = int(ed.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(start)));
  span.start =
      int(ed.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(span.firstLine)));
  span.stateBefore =
      span.firstLine > 0
          ? int(ed.SendScintilla(QsciScintillaBase::SCI_GETLINESTATE, static_cast<unsigned long>(span.firstLine - 1)))
          : firstState;
  span.length = end - span.start;
  span.text = reinterpret_cast<const char*>(ed.SendScintilla(
      QsciScintillaBase::SCI_GETRANGEPOINTER, static_cast<unsigned long>(span.start), static_cast<long>(span.length)));
  return span;
}

inline bool startsWithNoCase(const char* text, int length, int at, const char* lowerWord) {
  for (int i = 0; lowerWord[i]; ++i) {
    if (at + i >= length) return false;
    if (std::tolower(static_cast<unsigned char>(text[at + i])) != lowerWord[i]) return false;
  }
  return true;
}

inline bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }
