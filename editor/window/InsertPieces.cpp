#include "editor/window/InsertPieces.h"

#include "editor/control/TPlusMemo.h"
#include "platform/AppError.h"

namespace orvane {

using namespace ::platform;

void insertPieces(Workspace& workspace, const Pieces& pieces) {
  // Wrapping waits until the block is in.
  TPlusMemo* memo = workspace.activeMemo();
  memo->beginBatch();
  for (const QString& piece : pieces.texts) workspace.html1(piece);
  memo->endBatch();
  if (!pieces.error.isEmpty()) throw AppError(pieces.error);
}

}  // namespace orvane
