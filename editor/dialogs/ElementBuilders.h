#pragma once
// Builders of the rule, image, link, e-mail and font commands: the dialog's values in, the
// texts to insert out. Nothing is validated or escaped; number texts are only compared with "0".
#include <QString>

#include "editor/core/Dialect.h"
#include "editor/dialogs/DialogParts.h"

namespace orvane {

struct HrValues {
  QString align;  // "Left", "Center", "Right" count; anything else adds nothing
  QString size = QStringLiteral("0");
  QString width = QStringLiteral("0");
  bool noShade = false;
};
QString buildHr(const HrValues& v, Dialect dialect = Dialect::Html32);

struct ImageValues {
  QString source;
  QString width;  // empty when the picture's kind gives no size
  QString height;
  bool background = false;
  QString alt = {};  // HTML5 only, where every picture has one
};
// In HTML5 a size that is not known is left out, and a background is a CSS background image.
QString buildImage(const ImageValues& v, Dialect dialect = Dialect::Html32);

// The link's pair; the description goes in with html1 after the wrap.
TagPair buildLink(const QString& url, const QString& target, Dialect dialect = Dialect::Html32);
TagPair buildEMailLink(const QString& address, Dialect dialect = Dialect::Html32);

struct FontValues {
  QString faces;
  QString size = QStringLiteral("0");
  bool colorWanted = false;
  QString color;  // the colour box as HTML text
};
// HTML5 has no FONT: a SPAN with the same looks in its style.
TagPair buildFont(const FontValues& v, Dialect dialect = Dialect::Html32);

}  // namespace orvane
