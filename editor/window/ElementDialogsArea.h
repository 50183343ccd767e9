#pragma once
// The rule, colour, image, link, e-mail and font commands (buttons on the Standard and
// Fonts pages, which the quick tags build).
#include <QHash>

#include "editor/window/Area.h"

class QToolButton;

namespace orvane {

struct TagPair;

class ElementDialogsArea : public Area {
  Q_OBJECT
public:
  // `buttons`: the toolbar buttons by objectName; this area serves the ones of its commands.
  ElementDialogsArea(Workspace& workspace, const QHash<QString, QToolButton*>& buttons);

  void sbHRClick();
  void sbColorClick();
  void sbImageClick();
  void sbLinkClick();
  void sbEMailClick();
  void sbFontSelectClick();

private:
  // Wraps the selection in `link` and puts `description` in front of the old selection.
  void insertLinkWithDescription(const TagPair& link, const QString& description);
};

}  // namespace orvane
