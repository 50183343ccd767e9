/*
 * Builds the dialog for choosing a browser program: a line edit with a file-pick button beside it
 * inside a group box, and an OK/Cancel row. Choosing a file with the button copies its name into
 * the line edit.
 */
#include "editor/integration/cdlgNetscapeLocation.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/dialogs/DialogParts.h"

namespace orvane {

using namespace ::platform;

TdlgNetscapeLocation::TdlgNetscapeLocation(QWidget* parent) : QDialog(parent, Qt::Tool) {
  setObjectName(QStringLiteral("TdlgNetscapeLocation"));
  setWindowTitle(QStringLiteral("Choose Netscape Location"));
  resize(273, 130);
  auto* outer = new QVBoxLayout(this);
  Bevel1 = new QGroupBox(this);
  Bevel1->setObjectName(QStringLiteral("Bevel1"));
  auto* row = new QHBoxLayout(Bevel1);
  edtNetscapeLocation = new QLineEdit(Bevel1);
  edtNetscapeLocation->setObjectName(QStringLiteral("edtNetscapeLocation"));
  edtNetscapeLocation->setToolTip(QStringLiteral("Select Netscape executable file"));
  edtNetscapeLocationButton = new FilePickButton(QStringLiteral("All files (*)|*"), Bevel1);
  edtNetscapeLocationButton->setObjectName(QStringLiteral("edtNetscapeLocationButton"));
  edtNetscapeLocationButton->setToolTip(QStringLiteral("Select Netscape executable file"));
  row->addWidget(edtNetscapeLocation, 1);
  row->addWidget(edtNetscapeLocationButton);
  outer->addWidget(Bevel1);
  outer->addStretch(1);
  addOkCancelRow(*this, outer);
  // The buttons that addOkCancelRow made are looked up by the names btnOK and btnCancel and given
  // this dialog's own names.
  OKBtn = findChild<QPushButton*>(QStringLiteral("btnOK"));
  OKBtn->setObjectName(QStringLiteral("OKBtn"));
  CancelBtn = findChild<QPushButton*>(QStringLiteral("btnCancel"));
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  // The edit is filled from the button's changed signal, so the name it shows is the one last
  // picked.
  connect(edtNetscapeLocationButton, &FilePickButton::changed, this,
          [this] { edtNetscapeLocation->setText(edtNetscapeLocationButton->fileName()); });
}

}  // namespace orvane
