#pragma once
// Builders of the rule, image, link, e-mail and font commands: the dialog's values in, the
// texts to insert out. Nothing is validated or escaped; number texts are only compared with "0".
#include <QString>

#include "editor/dialogs/DialogParts.h"

namespace orvane {

using namespace ::platform;

struct HrValues {
  QString align;  // "Left", "Center", "Right" count; anything else adds nothing
  QString size = QStringLiteral("0");
  QString width = QStringLiteral("0");
  bool noShade = false;
};
QString buildHr(const HrValues& v);

struct ImageValues {
  QString source;
  QString width;  // empty when the picture's kind gives no size
  QString height;
  bool background = false;
};
QString buildImage(const ImageValues& v);

// The link's pair; the description goes in with html1 after the wrap.
TagPair buildLink(const QString& url, const QString& target);
TagPair buildEMailLink(const QString& address);

struct FontValues {
  QString faces;
  QString size = QStringLiteral("0");
  bool colorWanted = false;
  QString color;  // the colour box as HTML text
};
TagPair buildFont(const FontValues& v);

}  // namespace orvane
