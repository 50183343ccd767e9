/*
 * Builds a tool window that stacks a caption label above each control for the form's name, method
 * and action, in the order the rows table gives. The OK and Cancel row closes the column, and
 * callers read the public controls directly.
 */
#include "editor/dialogs/cdlgForm.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "editor/dialogs/DialogParts.h"
#include "platform/EditableComboBox.h"

namespace orvane {

using namespace ::platform;

TdlgForm::TdlgForm(QWidget* parent) : QDialog(parent, Qt::Tool) {
  setObjectName(QStringLiteral("TdlgForm"));
  setWindowTitle(QStringLiteral("Form"));
  auto* column = new QVBoxLayout(this);
  edtFormName = new QLineEdit(this);
  edtFormName->setObjectName(QStringLiteral("edtFormName"));
  cbFormMethod = new EditableComboBox(this, QStringLiteral("cbFormMethod"),
                                      {QString(), QStringLiteral("get"), QStringLiteral("post")});
  // Index 0 is the empty entry, so no method shows until the user picks or types one.
  cbFormMethod->setCurrentIndex(0);
  edtFormAction = new QLineEdit(this);
  edtFormAction->setObjectName(QStringLiteral("edtFormAction"));
  const std::pair<const char*, QWidget*> rows[] = {
      {"Name:", edtFormName}, {"Method:", cbFormMethod}, {"Action:", edtFormAction}};
  for (const auto& [caption, control] : rows) {
    auto* label = new QLabel(QLatin1String(caption), this);
    label->setBuddy(control);
    column->addWidget(label);
    column->addWidget(control);
  }
  addOkCancelRow(*this, column);
}

}  // namespace orvane
