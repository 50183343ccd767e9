#pragma once
// What the highlighters' own lexers share: runs of one style handed to Scintilla in order,
// with the lexer's state noted at every line end, so any line can be styled again on its own
// from the state the line before ended in.
#include <Qsci/qscilexercustom.h>
#include <Qsci/qsciscintilla.h>

#include <cctype>
#include <initializer_list>
#include <utility>

namespace orvane {

// The text a lexer is asked to style, widened to whole lines (and never ending between the
// CR and the LF of a line end), and the state the line before it ended in.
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
  if (end < ed.SendScintilla(QsciScintillaBase::SCI_GETLENGTH) &&
      ed.SendScintilla(QsciScintillaBase::SCI_GETCHARAT, static_cast<unsigned long>(end)) == '\n')
    ++end;
  span.length = end - span.start;
  span.text = reinterpret_cast<const char*>(ed.SendScintilla(
      QsciScintillaBase::SCI_GETRANGEPOINTER, static_cast<unsigned long>(span.start), static_cast<long>(span.length)));
  return span;
}

// Whether text[i] of a span `length` long ends a line (LF, or a CR not followed by LF:
// Scintilla's line ends).
inline bool endsLine(const char* text, int i, int length) {
  return text[i] == '\n' || (text[i] == '\r' && (i + 1 == length || text[i + 1] != '\n'));
}

class LexerRuns {
public:
  LexerRuns(QsciScintilla& editor, const LexerSpan& span)
      : m_editor(editor), m_length(span.length), m_line(span.firstLine) {
    m_editor.SendScintilla(QsciScintillaBase::SCI_STARTSTYLING, static_cast<unsigned long>(span.start), 0L);
    m_styles.reserve(kBlock);
  }
  ~LexerRuns() { flush(); }
  // Styles `length` bytes of the span's `text` from `from` on in `style`; each line ending
  // among them gets `state`.
  void add(const char* text, int from, int length, int style, int state) {
    if (length <= 0) return;
    for (int i = from; i < from + length; ++i)
      if (endsLine(text, i, m_length)) setLineState(state);
    m_styles.append(length, char(style));
    if (m_styles.size() >= kBlock) flush();
  }
  // A whole line: the runs' lengths in their styles in turn, its end in `state`.
  void addLine(std::initializer_list<std::pair<int, int>> runs, int state) {
    flush();
    for (const auto& [length, style] : runs)
      if (length > 0)
        m_editor.SendScintilla(QsciScintillaBase::SCI_SETSTYLING, static_cast<unsigned long>(length), long(style));
    setLineState(state);
  }

private:
  // Styles go to Scintilla in blocks: one message per run would make it work out what to
  // repaint for every run.
  static constexpr int kBlock = 64 * 1024;
  void setLineState(int state) {
    m_editor.SendScintilla(QsciScintillaBase::SCI_SETLINESTATE, static_cast<unsigned long>(m_line++), long(state));
  }
  void flush() {
    if (m_styles.isEmpty()) return;
    m_editor.SendScintilla(QsciScintillaBase::SCI_SETSTYLINGEX, static_cast<unsigned long>(m_styles.size()),
                           m_styles.constData());
    m_styles.clear();
  }
  QsciScintilla& m_editor;
  int m_length;
  int m_line;
  QByteArray m_styles;
};

inline bool startsWithNoCase(const char* text, int length, int at, const char* lowerWord) {
  for (int i = 0; lowerWord[i]; ++i) {
    if (at + i >= length) return false;
    if (std::tolower(static_cast<unsigned char>(text[at + i])) != lowerWord[i]) return false;
  }
  return true;
}

inline bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace orvane
