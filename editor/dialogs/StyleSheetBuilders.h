#pragma once
// Builders of the "Style Sheets" page. The rule builders give the pieces in the order they
// go in with html1, one call each, so whatever was selected ends up after the whole rule.
#include <QString>
#include <QStringList>

#include "editor/core/Dialect.h"
#include "editor/dialogs/DialogParts.h"

namespace orvane {

QString buildStyleSheetLink(const QString& path, Dialect dialect = Dialect::Html32);
// The STYLE element around the selection.
TagPair styleElement(Dialect dialect = Dialect::Html32);
// `tag` is "DIV", "SPAN" or "P" (lower case in HTML5).
TagPair buildClassElement(const QString& tag, const QString& className, Dialect dialect = Dialect::Html32);

struct TypeRuleValues {
  QString selector;
  QString fontFamily, fontStyle, fontWeight, fontSize, lineHeight;
  QString color, background, wordSpacing, letterSpacing, textIndent, whiteSpace;
  QString textAlign, textDecoration, textTransform, fontVariant;
};
QStringList typeRulePieces(const TypeRuleValues& v);

// The rules are CSS in both dialects; HTML5 only writes the element names in lower case.
QStringList linkRulePieces(Dialect dialect = Dialect::Html32);

enum class ImagePosition { Relative, Absolute, None };
struct ImageRuleValues {
  ImagePosition position = ImagePosition::None;
  QString top, right, bottom, left;
  QString borderThickness, borderStyle, borderColor;
  QString padding, margin, verticalAlign, floatWrap;
};
QStringList imageRulePieces(const ImageRuleValues& v, Dialect dialect = Dialect::Html32);

}  // namespace orvane
