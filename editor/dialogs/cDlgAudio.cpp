/*
 * Builds the "Audio" dialog: a path line with a file-pick button beside it, a three-way radio
 * group for the form of the tag, and the OK/Cancel row. Picking a file writes that file, made
 * relative to the base given at construction, into the path line; the caller then reads the line
 * and the radio choice directly.
 */
#include "editor/dialogs/cDlgAudio.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "editor/core/myutils.h"
#include "editor/dialogs/DialogParts.h"
#include "platform/PathParts.h"
#include "platform/RadioGroup.h"

namespace orvane {

using namespace ::platform;

TdlgAudio::TdlgAudio(const QString& base, QWidget* parent) : QDialog(parent), m_base(base) {
  setObjectName(QStringLiteral("TdlgAudio"));
  setWindowTitle(QStringLiteral("Audio"));
  auto* column = new QVBoxLayout(this);
  auto* line = new QHBoxLayout;
  EditAudioFn = new QLineEdit(this);
  EditAudioFn->setObjectName(QStringLiteral("EditAudioFn"));
  EditAudioFn->setMinimumWidth(260);
  BtnAudFnEdit = new FilePickButton(QStringLiteral("Audio files|*.mid;*.au;*.aif;*.wav|All files (*.*)|*.*"), this);
  BtnAudFnEdit->setObjectName(QStringLiteral("BtnAudFnEdit"));
  BtnAudFnEdit->setInitialDir(folderPart(base));
  line->addWidget(EditAudioFn, 1);
  line->addWidget(BtnAudFnEdit);
  column->addLayout(line);
  RGAudio = new RadioGroup(
      QStringLiteral("Type"),
      {QStringLiteral("Netscape"), QStringLiteral("Internet Explorer"), QStringLiteral("Crescendo")}, this);
  RGAudio->setObjectName(QStringLiteral("RGAudio"));
  // The first entry, "Netscape", is chosen until the user picks another.
  RGAudio->setItemIndex(0);
  column->addWidget(RGAudio);
  addOkCancelRow(*this, column);
  // Runs after every widget and the button row are in the layout, so the fixed size covers all of
  // them.
  setFixedSize(sizeHint());
  connect(BtnAudFnEdit, &FilePickButton::changed, this, &TdlgAudio::BtnAudFnEditChange);
}

// Replaces whatever was typed in the path line.
void TdlgAudio::BtnAudFnEditChange() { EditAudioFn->setText(RelativeUrl(m_base, BtnAudFnEdit->fileName())); }

}  // namespace orvane
