#pragma once
// The HTML highlighter's lexer. Scintilla's own HTML lexer styles a tag's angle brackets
// together with its name; this one gives brackets, tag names, attributes, values, comments,
// entities, script tags and script content a style each. It keeps no tree: a small state
// (in text, in a comment, in a tag, in a quoted value, in a script) is carried from line to
// line in Scintilla's line states, so any line can be styled again on its own.
#include <Qsci/qscilexercustom.h>

#include <QByteArray>
#include <QSet>

class HtmlLexer : public QsciLexerCustom {
public:
  enum Style {
    Text = 0,
    Bracket,     // < > </ />
    TagName,     // a tag the lexer knows
    UnknownTag,  // a tag it does not know
    Attribute,
    Value,       // quoted or bare attribute value
    Comment,     // <!-- ... --> and <! ... > declarations
    Entity,      // &amp; &#169;
    ScriptTag,   // the name of a SCRIPT tag
    Script,      // what stands between <SCRIPT ...> and </SCRIPT>
    StyleCount
  };

  explicit HtmlLexer(QObject* parent = nullptr);

  const char* language() const override { return "HTML"; }
  QString description(int style) const override;
  void styleText(int start, int end) override;

  // Whether `name` (any case) is a tag of HTML.
  bool isKnownTag(const QByteArray& name) const;

private:
  QSet<QByteArray> m_knownTags;
};
