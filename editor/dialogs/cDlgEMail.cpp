/*
 * Builds the "E-Mail" dialog: two labelled line edits, address and description, in a grid above
 * the OK/Cancel row; the caller reads both edits after the dialog closes.
 */
#include "editor/dialogs/cDlgEMail.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "editor/dialogs/DialogParts.h"

namespace orvane {

using namespace ::platform;

TDlgEMail::TDlgEMail(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TDlgEMail"));
  setWindowTitle(QStringLiteral("E-Mail"));
  auto* column = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  EditEMail = new QLineEdit(this);
  EditEMail->setObjectName(QStringLiteral("EditEMail"));
  // Only the address edit gets a minimum width; the description shares its grid column and widens
  // with it.
  EditEMail->setMinimumWidth(220);
  EditDescription = new QLineEdit(this);
  EditDescription->setObjectName(QStringLiteral("EditDescription"));
  addLabelled(grid, 0, QStringLiteral("E-Mail Address:"), EditEMail);
  addLabelled(grid, 1, QStringLiteral("Description:"), EditDescription);
  column->addLayout(grid);
  addOkCancelRow(*this, column);
}

}  // namespace orvane
