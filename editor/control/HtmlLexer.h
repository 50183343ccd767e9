#pragma once
// The HTML highlighter's lexer. Scintilla's own HTML lexer styles a tag's angle brackets
// together with its name; this one gives brackets, tag names, attributes, values, comments,
// entities, script tags and script content a style each. It keeps no tree: a small state
// (in text, in a comment, in a tag, in a quoted value, in a script) is carried from line to
// line in Scintilla's line states, so any line can be styled again on its own.
#include <Qsci/qscilexercustom.h>

#include <QByteArray>
#include <QSet>

namespace orvane {

class HtmlLexer : public QsciLexerCustom {
public:
  enum Style {
    Text = 0,
    Bracket,     // < > </ />
    TagName,     // a tag the lexer knows
    UnknownTag,  // a tag it does not know
    Attribute,
    Value,      // quoted or bare attribute value
    Comment,    // <!-- ... --> and <! ... > declarations
    Entity,     // &amp; &#169;
    ScriptTag,  // the name of a SCRIPT tag
    Script,     // what stands between <SCRIPT ...> and </SCRIPT>
    Hidden,     // a very long line outside the part shown (see LongLinePart)
    StyleCount
  };

  // A line longer than this is shown as plain text: highlighting it would cost time in
  // proportion to the line for every change in it, and the line after it starts afresh.
  static constexpr int LongestStyledLine = 64 * 1024;
  // Of such a line only a part about this long is given a visible style, around the caret
  // when it stands on the line; the rest is styled Hidden, which the editor does not lay
  // out. Scintilla lays out a whole line for every change in it and every repaint of it
  // after one, at a cost in proportion to its length: this keeps that cost bounded.
  static constexpr int LongLinePart = 32 * 1024;

  explicit HtmlLexer(QObject* parent = nullptr);

  const char* language() const override { return "HTML"; }
  QString description(int style) const override;
  void styleText(int start, int end) override;

  // Whether `name` (any case) is a tag of HTML.
  bool isKnownTag(const QByteArray& name) const;

  // Where the shown part of the long line `line` starts now, and where it should start for
  // the caret: the part moves when the caret comes near its ends (or leaves it).
  int shownPartStart(int line) const;
  int partStartForCaret(int line) const;

private:
  QSet<QByteArray> m_knownTags;
};

}  // namespace orvane
