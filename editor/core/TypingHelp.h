#pragma once
// What the editor does for an author while they type mark-up: the end tag written after a
// start tag, the innermost open element completing "</", and the names offered in the
// completion list. Each decision is made from the text before the caret (the character
// just typed last) and the program's own lists; the window only carries it out.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <string_view>

#include "editor/core/Dialect.h"

namespace orvane {

// The last "<!--" lying wholly before a place (npos for none), and whether a "-->" after it
// does too.
struct CommentState {
  size_t open = std::string_view::npos;
  bool closed = false;
  bool operator==(const CommentState&) const = default;
};
// The last script or style tag before a place (npos for none), and whether it is a start tag.
struct ScriptTag {
  size_t at = std::string_view::npos;
  bool start = false;
  bool operator==(const ScriptTag&) const = default;
};
// What the text before a place says about it: in a comment, or in a script's or a style's
// content (the nearest script or style tag before it is a start tag); typing help stays out
// of both.
struct RawTextState {
  CommentState comment;
  ScriptTag scriptTag;
  bool insideComment() const { return comment.open != std::string_view::npos && !comment.closed; }
  bool inside() const { return insideComment() || (scriptTag.at != std::string_view::npos && scriptTag.start); }
  bool operator==(const RawTextState&) const = default;
};
// The state before `at` of `text`, looked for back through the whole text before it.
RawTextState rawTextStateAt(std::string_view text, size_t at);

// What the looks back learned of one document, kept between keys: the state before a place
// a little behind the last key, so the next key near it looks at the text from there on
// only, not back through the whole page. Told of every edit; one before that place (or
// within the few bytes after it that tell a tag) forgets it.
class LookBackMemory {
public:
  RawTextState stateAt(std::string_view text, size_t at);
  void textEdited(size_t position);

  static constexpr size_t kSlack = 64;
  static constexpr size_t kTagBytes = 9;

private:
  size_t m_place = std::string_view::npos;
  RawTextState m_state;
};

// Each decision below takes an optional memory of the document the text is from; given
// one, it must have been told of every edit of that text.

// After '>': the end tag to put behind the caret ("</b>" for "<b>"), or "" when '>' did not
// end a start tag that wants one (a void element, an end tag, "/>", a comment, a doctype,
// a '>' inside a quoted value) or when the tag stands in a comment, script or style.
QByteArray endTagForStartTag(std::string_view before, LookBackMemory* memory = nullptr);

// After "</": the name of the innermost element still open and ">" ("ul>"), or "" when
// none is open or the "</" stands in a comment.
QByteArray endTagCompletion(std::string_view before, LookBackMemory* memory = nullptr);

// What typing "</" does, from the text before the caret (ending in that "</") and the text
// after it: the end tag of the innermost open element written (Complete), or, when that end
// tag already stands right after the caret (one written by the end tags as you type, say),
// the typed "</" taken as the start of it and the caret put behind it (StepOver). Nothing
// when no element is open, or when its end tag follows after blanks: the author is writing
// it by hand. `rest` is the element's name and ">" ("p>"), as the end tag has it.
struct EndTagStep {
  enum class Kind { None, Complete, StepOver };
  Kind kind = Kind::None;
  QByteArray rest;
  bool operator==(const EndTagStep&) const = default;
};
EndTagStep endTagStepForSlash(std::string_view before, std::string_view after, LookBackMemory* memory = nullptr);

enum class CompletionKind { None, TagName, AttributeName, AttributeValue, Entity };
struct CompletionContext {
  CompletionKind kind = CompletionKind::None;
  QString attribute;  // the attribute whose value is typed (lower case)
  bool operator==(const CompletionContext&) const = default;
};
// What the character just typed asks to be offered: '<' a tag name, a blank inside a start
// tag an attribute name, '"' after "name=" in a start tag that attribute's values, '&' an
// entity. Nothing inside a comment, script or style.
CompletionContext completionContext(std::string_view before, LookBackMemory* memory = nullptr);

// The names the completion list offers, taken from the entries of the program's list files
// (tag.lst, attrib.lst, spc.lst), so an author extends them by editing those files.
class CompletionLists {
public:
  // Tag entries ("<B>..</B>", "<BR>"): the names of the tags.
  void setTagEntries(const QStringList& entries);
  // Attribute entries ("align=", "async", "align=\"center\""): the names, with their "="
  // where the entry has one, and the values of the entries that carry one.
  void setAttributeEntries(const QStringList& entries);
  // Character entries ("&amp; ampersand"): the entity names behind the '&'.
  void setCharacterEntries(const QStringList& entries);

  // The items for `context`, sorted without regard to case; tag and attribute names in
  // lower case for HTML5, as listed otherwise.
  QStringList itemsFor(const CompletionContext& context, Dialect dialect) const;

private:
  QStringList m_tags;
  QStringList m_attributes;
  QHash<QString, QStringList> m_values;
  QStringList m_entities;
};

}  // namespace orvane
