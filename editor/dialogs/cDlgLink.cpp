#include "editor/dialogs/cDlgLink.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "editor/dialogs/DialogParts.h"

namespace {
QLineEdit* namedEdit(QWidget* parent, const char* name, const QString& text = QString()) {
  auto* edit = new QLineEdit(text, parent);
  edit->setObjectName(QLatin1String(name));
  edit->setMinimumWidth(220);
  return edit;
}
}  // namespace

TDlgLink::TDlgLink(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TDlgLink"));
  setWindowTitle(QStringLiteral("Link"));
  auto* column = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  EditURL = namedEdit(this, "EditURL", QStringLiteral("http://www."));
  EditDesc = namedEdit(this, "EditDesc");
  EditTarget = namedEdit(this, "EditTarget");
  addLabelled(grid, 0, QStringLiteral("URL:"), EditURL);
  addLabelled(grid, 1, QStringLiteral("Description:"), EditDesc);
  addLabelled(grid, 2, QStringLiteral("Target:"), EditTarget);
  column->addLayout(grid);
  addOkCancelRow(*this, column);
}
