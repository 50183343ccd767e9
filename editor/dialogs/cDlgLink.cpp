/*
 * Builds a link dialog whose three labelled line edits hold the URL, the description and the
 * target, set in a grid above the OK and Cancel row. Callers read the values straight from the
 * public edit members.
 */
#include "editor/dialogs/cDlgLink.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "editor/dialogs/DialogParts.h"

TDlgLink::TDlgLink(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TDlgLink"));
  setWindowTitle(QStringLiteral("Link"));
  auto* column = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  EditURL = named<QLineEdit>(this, "EditURL", QStringLiteral("http://www."));
  EditDesc = named<QLineEdit>(this, "EditDesc");
  EditTarget = named<QLineEdit>(this, "EditTarget");
  for (QLineEdit* edit : {EditURL, EditDesc, EditTarget}) edit->setMinimumWidth(220);
  addLabelled(grid, 0, QStringLiteral("URL:"), EditURL);
  addLabelled(grid, 1, QStringLiteral("Description:"), EditDesc);
  addLabelled(grid, 2, QStringLiteral("Target:"), EditTarget);
  column->addLayout(grid);
  addOkCancelRow(*this, column);
}
