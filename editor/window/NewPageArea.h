#pragma once
// File > New: asks for the new document's name and, for an HTML page, the answers of its
// skeleton; puts an empty document under that name into a free slot. Nothing is written to
// disk until the next Save.
#include "editor/window/Area.h"

class QToolButton;

namespace orvane {

class TdlgNew;

class NewPageArea : public Area {
  Q_OBJECT
public:
  NewPageArea(Workspace& workspace, QToolButton* sbNew, QAction* mmiNew);

  void mmiNewClick();

private:
  // Adds the page skeleton of the dialog's answers to the active document.
  void addPageSkeleton(const TdlgNew& dialog);
};

}  // namespace orvane
