#pragma once
// Builders of the "Advanced" page: background sound, marquee, form, and the blocks that are
// written piece by piece with the caret left inside them.
#include <QString>
#include <QStringList>

#include "editor/core/Dialect.h"
#include "editor/dialogs/DialogParts.h"
#include "editor/dialogs/Pieces.h"

namespace orvane {

// The sound forms of the background sound dialog, by the index of its "Type" group.
enum class SoundForm { Netscape = 0, InternetExplorer = 1, Crescendo = 2 };
// HTML5 plays sounds with AUDIO: the Netscape form starts by itself, the Internet Explorer
// form also loops, the plug-in form shows the player's controls.
QString buildBackgroundSound(const QString& path, int form, Dialect dialect = Dialect::Html32);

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
// The opening MARQUEE tag; the closing one is marqueeClose. HTML5 has no MARQUEE: the text
// scrolls by a CSS animation, and a note says which rule the page's style needs for it.
QString buildMarqueeOpen(const MarqueeValues& v, Dialect dialect = Dialect::Html32);
QString marqueeClose(Dialect dialect = Dialect::Html32);

TagPair buildFormTags(const QString& name, const QString& method, const QString& action,
                      Dialect dialect = Dialect::Html32);

// The fixed form controls: an opening text, and a closing one for the text area only.
enum class FormPiece { Text, Password, TextArea, Radio, Checkbox, Hidden, MenuItem, Submit, Reset, Button };
TagPair formPieceTexts(FormPiece piece, Dialect dialect = Dialect::Html32);

CaretBlock scriptBlock(Dialect dialect = Dialect::Html32);
CaretBlock selectionMenuBlock(Dialect dialect = Dialect::Html32);

}  // namespace orvane
