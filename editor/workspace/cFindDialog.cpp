/*
 * Builds the modeless find dialog and turns its widgets into what the search takes; the dialog
 * does no searching itself. Find Next only emits find(), and whoever handles that signal reads
 * findText() and options() at that moment, so the texts and options in effect are those on screen
 * at the press. Cancel hides the window rather than closing it, so the same dialog comes back with
 * its last text and options.
 */
#include "editor/workspace/cFindDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/RadioGroup.h"

namespace orvane {

using namespace ::platform;

// Qt::Tool makes it a tool window over its parent, and setModal(false) keeps the editor usable
// while it is open.
TFindDialog::TFindDialog(QWidget* parent) : QDialog(parent, Qt::Tool) {
  setObjectName(QStringLiteral("FindDialog1"));
  setWindowTitle(QStringLiteral("Find"));
  setModal(false);

  auto* label = new QLabel(QStringLiteral("Fi&nd what:"), this);
  edtFindText = new QLineEdit(this);
  edtFindText->setObjectName(QStringLiteral("edtFindText"));
  // The limit counts characters; findText() converts to UTF-8, so non-ASCII text can give more
  // than 255 bytes.
  edtFindText->setMaxLength(MaxTextLength);
  label->setBuddy(edtFindText);
  cbWholeWord = new QCheckBox(QStringLiteral("Match &whole word only"), this);
  cbWholeWord->setObjectName(QStringLiteral("cbWholeWord"));
  cbMatchCase = new QCheckBox(QStringLiteral("Match &case"), this);
  cbMatchCase->setObjectName(QStringLiteral("cbMatchCase"));
  rgDirection = new RadioGroup(QStringLiteral("Direction"), {QStringLiteral("&Up"), QStringLiteral("&Down")}, this, 2);
  rgDirection->setObjectName(QStringLiteral("rgDirection"));
  // Index 1 is "Down", so a new dialog searches downwards.
  rgDirection->setItemIndex(1);
  btnFindNext = new QPushButton(QStringLiteral("&Find Next"), this);
  btnFindNext->setObjectName(QStringLiteral("btnFindNext"));
  btnFindNext->setDefault(true);
  // Starts disabled because the edit starts empty and textChanged fires only on later edits.
  btnFindNext->setEnabled(false);
  btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));

  auto* grid = new QGridLayout(this);
  grid->addWidget(label, 0, 0);
  grid->addWidget(edtFindText, 0, 1, 1, 2);
  grid->addWidget(cbWholeWord, 1, 0, 1, 2);
  grid->addWidget(cbMatchCase, 2, 0, 1, 2);
  grid->addWidget(rgDirection, 1, 2, 2, 1);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(btnFindNext);
  buttons->addWidget(btnCancel);
  buttons->addStretch();
  grid->addLayout(buttons, 0, 3, 3, 1);

  connect(btnFindNext, &QPushButton::clicked, this, &TFindDialog::btnFindNextClick);
  connect(btnCancel, &QPushButton::clicked, this, &TFindDialog::btnCancelClick);
  connect(edtFindText, &QLineEdit::textChanged, this, &TFindDialog::edtFindTextChange);
}

QByteArray TFindDialog::findText() const { return edtFindText->text().toUtf8(); }

SearchOptions TFindDialog::options() const {
  SearchOptions o;
  // Any index other than 0 ("Up") searches down; wholeDocument keeps its default false.
  o.down = rgDirection->itemIndex() != 0;
  o.wholeWord = cbWholeWord->isChecked();
  o.matchCase = cbMatchCase->isChecked();
  return o;
}

// May be called while the dialog is already open; selectAll lets the next keystroke replace the
// previous search text.
void TFindDialog::execute() {
  show();
  raise();
  activateWindow();
  edtFindText->setFocus();
  edtFindText->selectAll();
}

void TFindDialog::btnFindNextClick() { emit find(); }

void TFindDialog::btnCancelClick() { hide(); }

// As in the system's find dialog, there is nothing to find until something is typed.
void TFindDialog::edtFindTextChange() { btnFindNext->setEnabled(!edtFindText->text().isEmpty()); }

}  // namespace orvane
