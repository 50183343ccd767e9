/*
 * Builds the "Horizontal Rule" dialog: an alignment box whose first entry is empty, a size row and
 * a width row, each an edit stepped by an up-down control, and a shading checkbox. values()
 * returns the alignment, size and width as text and the checkbox as a flag in an HrValues.
 */
#include "editor/dialogs/cDlgHR.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "platform/EditableComboBox.h"

namespace orvane {

using namespace ::platform;

TDlgHR::TDlgHR(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TDlgHR"));
  setWindowTitle(QStringLiteral("Horizontal Rule"));
  auto* column = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  CBAlign =
      new EditableComboBox(this, QStringLiteral("CBAlign"),
                           {QString(), QStringLiteral("Left"), QStringLiteral("Center"), QStringLiteral("Right")});
  // The empty first entry is selected, so by default no alignment text is given.
  CBAlign->setCurrentIndex(0);
  addLabelled(grid, 0, QStringLiteral("Alignment:"), CBAlign);

  // Builds one labelled row: an edit starting at "0", which the tooltip gives as the default, and
  // an up-down limited to 0..max in steps of step. Both new widgets are handed back through the
  // reference parameters.
  auto numberRow = [&](int row, const QString& caption, const char* editName, const char* upDownName, int max, int step,
                       QLineEdit*& edit, UpDown*& upDown) {
    auto* holder = new QWidget(this);
    auto* line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, 0, 0);
    edit = new QLineEdit(QStringLiteral("0"), holder);
    edit->setObjectName(QLatin1String(editName));
    edit->setToolTip(QStringLiteral("0 = Default"));
    upDown = new UpDown(edit, 0, max, step, holder);
    upDown->setObjectName(QLatin1String(upDownName));
    line->addWidget(edit);
    line->addWidget(upDown);
    addLabelled(grid, row, caption, holder);
  };
  numberRow(1, QStringLiteral("Size:"), "EditSize", "UpDown1", 999, 1, EditSize, UpDown1);
  // Width moves by 5 up to 995; size moves by 1 up to 999.
  numberRow(2, QStringLiteral("Width:"), "EditWidth", "UpDown2", 995, 5, EditWidth, UpDown2);
  column->addLayout(grid);
  CheckBox1 = new QCheckBox(QStringLiteral("No Shading"), this);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  column->addWidget(CheckBox1);
  addOkCancelRow(*this, column);
}

HrValues TDlgHR::values() const {
  return {CBAlign->currentText(), EditSize->text(), EditWidth->text(), CheckBox1->isChecked()};
}

}  // namespace orvane
