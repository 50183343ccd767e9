#pragma once
#include "editor/dialogs/Pieces.h"
#include "editor/window/Workspace.h"

namespace orvane {

// Inserts a builder's pieces with html1, one call each and one undo step for them all, then
// raises the error that stopped the build, if any.
void insertPieces(Workspace& workspace, const Pieces& pieces);

}  // namespace orvane
