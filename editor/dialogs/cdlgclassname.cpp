/*
 * Builds the Class Name dialog: a labelled line edit in one column above the OK/Cancel row that
 * addOkCancelRow adds.
 */
#include "editor/dialogs/cdlgclassname.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "editor/dialogs/DialogParts.h"

namespace orvane {

using namespace ::platform;

// Qt::Tool makes it a tool window that stays above its parent.
TdlgClassName::TdlgClassName(QWidget* parent) : QDialog(parent, Qt::Tool) {
  setObjectName(QStringLiteral("TdlgClassName"));
  setWindowTitle(QStringLiteral("Class Name"));
  auto* column = new QVBoxLayout(this);
  edtClassName = new QLineEdit(this);
  edtClassName->setObjectName(QStringLiteral("edtClassName"));
  auto* label = new QLabel(QStringLiteral("Class Name:"), this);
  // Pairs the label with the edit; the caption has no '&' mnemonic, so this sets no shortcut key.
  label->setBuddy(edtClassName);
  column->addWidget(label);
  column->addWidget(edtClassName);
  addOkCancelRow(*this, column);
}

}  // namespace orvane
