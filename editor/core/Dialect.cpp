/*
 * Builds the CSS pieces HTML5 output needs: a px unit for bare whole numbers, and declarations
 * joined into one style attribute.
 */
#include "editor/core/Dialect.h"

namespace orvane {

QString cssLength(const QString& text) {
  bool number = false;
  // Only the success flag matters; a signed whole number such as "-5" also counts, giving "-5px".
  text.toInt(&number);
  return number ? text + QStringLiteral("px") : text;
}

QString styleAttribute(const QStringList& declarations) {
  if (declarations.isEmpty()) return QString();
  return QStringLiteral(" style=\"") + declarations.join(QLatin1Char(';')) + QLatin1Char('"');
}

}  // namespace orvane
