/*
 * Builds the Rows group and the item grid that both list dialogs share, and returns the box, its
 * arrows and the grid. Nothing here links the box to the grid's row count; the caller wires that.
 */
#include "editor/dialogs/ListDialogParts.h"

#include <QBoxLayout>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>

#include "editor/dialogs/DialogParts.h"
#include "editor/dialogs/StringGrid.h"

namespace orvane {

using namespace ::platform;

ItemRows addItemRows(QDialog& dialog, QBoxLayout* layout, const QString& editName, const QString& gridName) {
  auto* group = new QGroupBox(QStringLiteral("Rows"), &dialog);
  auto* row = new QHBoxLayout(group);
  ItemRows parts;
  parts.edit = new QLineEdit(QStringLiteral("1"), group);
  parts.edit->setObjectName(editName);
  parts.edit->setMaximumWidth(60);
  parts.upDown = new UpDown(parts.edit, 1, 99, 1, group);
  parts.upDown->setObjectName(QStringLiteral("UpDown1"));
  row->addWidget(parts.edit);
  row->addWidget(parts.upDown);
  row->addStretch();
  // The grid belongs to the dialog, not the group. Stretch factor 1 gives it the spare height.
  parts.grid = new StringGrid(&dialog);
  parts.grid->setObjectName(gridName);
  parts.grid->horizontalHeader()->setStretchLastSection(true);
  layout->addWidget(group);
  layout->addWidget(parts.grid, 1);
  // StringGrid makes its note with the grid's parent, so it is added here, below the grid.
  layout->addWidget(parts.grid->limitNote());
  return parts;
}

}  // namespace orvane
