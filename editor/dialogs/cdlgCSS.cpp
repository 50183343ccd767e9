/*
 * Shows a tool window for a style-sheet path: a framed row holds the path edit and a file-pick
 * button whose dialog opens in the folder of `base`. When the button reports a pick, the chosen
 * file is made relative to `base` and written into the edit. A typed path stays as entered.
 */
#include "editor/dialogs/cdlgCSS.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "editor/core/myutils.h"
#include "editor/dialogs/DialogParts.h"
#include "platform/PathParts.h"

namespace orvane {

using namespace ::platform;

TDlgCSS::TDlgCSS(const QString& base, QWidget* parent) : QDialog(parent, Qt::Tool), m_base(base) {
  setObjectName(QStringLiteral("TDlgCSS"));
  setWindowTitle(QStringLiteral("Style Sheet"));
  auto* column = new QVBoxLayout(this);
  auto* bevel = new QFrame(this);
  bevel->setFrameShape(QFrame::StyledPanel);
  auto* line = new QHBoxLayout(bevel);
  EditFNCss = new QLineEdit(bevel);
  EditFNCss->setObjectName(QStringLiteral("EditFNCss"));
  EditFNCss->setMinimumWidth(260);
  // The filter string lists description|pattern pairs, with style sheets first and then all files.
  BtnFnEditCSS = new FilePickButton(QStringLiteral("Style Sheets (*.css)|*.css|All files (*.*)|*.*"), bevel);
  BtnFnEditCSS->setObjectName(QStringLiteral("BtnFnEditCSS"));
  BtnFnEditCSS->setInitialDir(folderPart(base));
  line->addWidget(EditFNCss, 1);
  line->addWidget(BtnFnEditCSS);
  column->addWidget(bevel);
  addOkCancelRow(*this, column);
  connect(BtnFnEditCSS, &FilePickButton::changed, this, &TDlgCSS::BtnFnEditCSSChange);
}

void TDlgCSS::BtnFnEditCSSChange() { EditFNCss->setText(RelativeUrl(m_base, BtnFnEditCSS->fileName())); }

}  // namespace orvane
