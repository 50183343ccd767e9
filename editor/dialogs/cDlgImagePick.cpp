/*
 * Builds the "Image" dialog: a source line with a file-pick button, an alternative-text line shown
 * only when askAlt is set, a background checkbox and a note. Picking a file writes its URL,
 * relative to the base, into the source line. The same pick fills the alt line with the file's
 * stem, unless the user has typed a text of their own. pickedFile returns the picker's file name
 * as it stands, not the relative URL.
 */
#include "editor/dialogs/cDlgImagePick.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "editor/core/myutils.h"
#include "editor/dialogs/DialogParts.h"
#include "platform/PathParts.h"

namespace orvane {

using namespace ::platform;

TDlgImagePick::TDlgImagePick(const QString& base, bool askAlt, QWidget* parent) : QDialog(parent), m_base(base) {
  setObjectName(QStringLiteral("TDlgImagePick"));
  setWindowTitle(QStringLiteral("Image"));
  auto* column = new QVBoxLayout(this);
  column->addWidget(new QLabel(QStringLiteral("Image file:"), this));
  auto* line = new QHBoxLayout;
  EditImageFn = new QLineEdit(this);
  EditImageFn->setObjectName(QStringLiteral("EditImageFn"));
  EditImageFn->setMinimumWidth(260);
  FilenameEdit1 = new FilePickButton(QStringLiteral("All files (*.*)|*.*"), this);
  FilenameEdit1->setObjectName(QStringLiteral("FilenameEdit1"));
  FilenameEdit1->setInitialDir(folderPart(base));
  line->addWidget(EditImageFn, 1);
  line->addWidget(FilenameEdit1);
  column->addLayout(line);
  auto* altLabel = new QLabel(QStringLiteral("Alternative text:"), this);
  EditAlt = new QLineEdit(this);
  EditAlt->setObjectName(QStringLiteral("EditAlt"));
  EditAlt->setToolTip(QStringLiteral("What the picture shows, for readers who cannot see it"));
  altLabel->setBuddy(EditAlt);
  // When askAlt is false, the label and edit are still created, only hidden, so EditAlt is never
  // null and picks still fill it.
  altLabel->setVisible(askAlt);
  EditAlt->setVisible(askAlt);
  column->addWidget(altLabel);
  column->addWidget(EditAlt);
  cbBackground = new QCheckBox(QStringLiteral("Background Image"), this);
  cbBackground->setObjectName(QStringLiteral("cbBackground"));
  column->addWidget(cbBackground);
  auto* note = new QLabel(QStringLiteral("Background Image must be inserted \nin <BODY ...> tag"), this);
  note->setTextFormat(Qt::PlainText);
  column->addWidget(note);
  addOkCancelRow(*this, column);
  connect(FilenameEdit1, &FilePickButton::changed, this, &TDlgImagePick::FilenameEdit1Change);
}

QString TDlgImagePick::pickedFile() const { return FilenameEdit1->fileName(); }

void TDlgImagePick::FilenameEdit1Change() {
  EditImageFn->setText(RelativeUrl(m_base, FilenameEdit1->fileName()));
  // The stem is offered until the user writes a text of their own.
  if (EditAlt->text().isEmpty() || EditAlt->text() == m_offeredAlt) {
    // completeBaseName drops only the last suffix: "a.tar.gz" gives "a.tar".
    m_offeredAlt = QFileInfo(FilenameEdit1->fileName()).completeBaseName();
    EditAlt->setText(m_offeredAlt);
  }
}

}  // namespace orvane
