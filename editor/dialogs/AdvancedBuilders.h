#pragma once
// Builders of the "Advanced" page: background sound, marquee, form, and the blocks that are
// written piece by piece with the caret left inside them.
#include <QString>
#include <QStringList>

#include "editor/dialogs/DialogParts.h"

namespace orvane {

using namespace ::platform;

// The sound forms of the background sound dialog, by the index of its "Type" group.
enum class SoundForm { Netscape = 0, InternetExplorer = 1, Crescendo = 2 };
QString buildBackgroundSound(const QString& path, int form);

struct MarqueeValues {
  QString align;  // "Top", "Middle", "Bottom" count (case too)
  QString height = QStringLiteral("0");
  bool heightPercent = false;
  QString width = QStringLiteral("0");
  bool widthPercent = false;
  int behavior = 0;  // scroll, slide, alternate
  QString scrollAmount = QStringLiteral("0");
  QString scrollDelay = QStringLiteral("0");
  int direction = 0;  // left, right
  bool bgColorWanted = false;
  QString bgColor;  // the colour box as HTML text
  QString hSpace = QStringLiteral("0");
  QString vSpace = QStringLiteral("0");
  bool infinite = true;
  QString loop = QStringLiteral("0");
};
// The opening MARQUEE tag; the closing one is "</MARQUEE>".
QString buildMarqueeOpen(const MarqueeValues& v);

TagPair buildFormTags(const QString& name, const QString& method, const QString& action);

// A block written with the editor's replace-selection, piece by piece: `before` is written,
// the caret position noted, `after` written, and the caret put back at the noted position.
struct CaretBlock {
  QStringList before;
  QStringList after;
};
CaretBlock scriptBlock();
CaretBlock selectionMenuBlock();

}  // namespace orvane
