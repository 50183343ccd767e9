#pragma once
// Builders of the "Style Sheets" page. The rule builders give the pieces in the order they
// go in with html1, one call each, so whatever was selected ends up after the whole rule.
#include <QString>
#include <QStringList>

#include "editor/dialogs/DialogParts.h"

namespace orvane {

using namespace ::platform;

QString buildStyleSheetLink(const QString& path);
// `tag` is "DIV", "SPAN" or "P".
TagPair buildClassElement(const QString& tag, const QString& className);

struct TypeRuleValues {
  QString selector;
  QString fontFamily, fontStyle, fontWeight, fontSize, lineHeight;
  QString color, background, wordSpacing, letterSpacing, textIndent, whiteSpace;
  QString textAlign, textDecoration, textTransform, fontVariant;
};
QStringList typeRulePieces(const TypeRuleValues& v);

QStringList linkRulePieces();

enum class ImagePosition { Relative, Absolute, None };
struct ImageRuleValues {
  ImagePosition position = ImagePosition::None;
  QString top, right, bottom, left;
  QString borderThickness, borderStyle, borderColor;
  QString padding, margin, verticalAlign, floatWrap;
};
QStringList imageRulePieces(const ImageRuleValues& v);

}  // namespace orvane
