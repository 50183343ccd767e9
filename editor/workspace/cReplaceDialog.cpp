/*
 * Builds the modeless replace dialog: two texts, three checkboxes, a status line and four buttons,
 * of which three only emit find(), replace() or replaceAll(). The handlers read findText(),
 * replaceText() and options() when the signal arrives, and report a Replace All back through
 * showReplacedCount(). The status line is cleared whenever execute() shows the dialog, so a count
 * from an earlier Replace All never shows beside new texts.
 */
#include "editor/workspace/cReplaceDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvane {

// A tool window that is not modal, so the document can still be edited between presses.
TReplaceDialog::TReplaceDialog(QWidget* parent) : QDialog(parent, Qt::Tool) {
  setObjectName(QStringLiteral("ReplaceDialog1"));
  setWindowTitle(QStringLiteral("Replace"));
  setModal(false);

  auto* findLabel = new QLabel(QStringLiteral("Fi&nd what:"), this);
  edtFindText = new QLineEdit(this);
  edtFindText->setObjectName(QStringLiteral("edtFindText"));
  // Both edits cap their text at 255 characters; after UTF-8 conversion the byte count can be
  // higher.
  edtFindText->setMaxLength(MaxTextLength);
  findLabel->setBuddy(edtFindText);
  auto* replaceLabel = new QLabel(QStringLiteral("Re&place with:"), this);
  edtReplaceText = new QLineEdit(this);
  edtReplaceText->setObjectName(QStringLiteral("edtReplaceText"));
  edtReplaceText->setMaxLength(MaxTextLength);
  replaceLabel->setBuddy(edtReplaceText);
  cbWholeWord = new QCheckBox(QStringLiteral("Match &whole word only"), this);
  cbWholeWord->setObjectName(QStringLiteral("cbWholeWord"));
  cbMatchCase = new QCheckBox(QStringLiteral("Match &case"), this);
  cbMatchCase->setObjectName(QStringLiteral("cbMatchCase"));
  cbWholeDocument = new QCheckBox(QStringLiteral("Whole &document"), this);
  cbWholeDocument->setObjectName(QStringLiteral("cbWholeDocument"));
  cbWholeDocument->setToolTip(QStringLiteral("Replace All from the top of the document, not from the cursor"));
  // Stays empty until showReplacedCount() writes a count into it.
  lblStatus = new QLabel(this);
  lblStatus->setObjectName(QStringLiteral("lblStatus"));
  // Creates each button parented to the dialog and named for lookup by object name.
  auto button = [this](const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QLatin1String(name));
    return b;
  };
  btnFindNext = button("btnFindNext", QStringLiteral("&Find Next"));
  btnFindNext->setDefault(true);
  btnReplace = button("btnReplace", QStringLiteral("&Replace"));
  btnReplaceAll = button("btnReplaceAll", QStringLiteral("Replace &All"));
  btnCancel = button("btnCancel", QStringLiteral("Cancel"));
  // Called by hand because textChanged does not fire for the initially empty edit; this disables
  // the three action buttons. It must come after all three buttons exist, since it dereferences
  // each of them.
  edtFindTextChange();

  auto* grid = new QGridLayout(this);
  grid->addWidget(findLabel, 0, 0);
  grid->addWidget(edtFindText, 0, 1);
  grid->addWidget(replaceLabel, 1, 0);
  grid->addWidget(edtReplaceText, 1, 1);
  grid->addWidget(cbWholeWord, 2, 0, 1, 2);
  grid->addWidget(cbMatchCase, 3, 0, 1, 2);
  grid->addWidget(cbWholeDocument, 4, 0, 1, 2);
  grid->addWidget(lblStatus, 5, 0, 1, 3);
  auto* buttons = new QVBoxLayout;
  for (QPushButton* b : {btnFindNext, btnReplace, btnReplaceAll, btnCancel}) buttons->addWidget(b);
  buttons->addStretch();
  // The button column spans the five rows of texts and checkboxes, leaving the status row to run
  // under everything.
  grid->addLayout(buttons, 0, 2, 5, 1);

  connect(btnFindNext, &QPushButton::clicked, this, &TReplaceDialog::btnFindNextClick);
  connect(btnReplace, &QPushButton::clicked, this, &TReplaceDialog::btnReplaceClick);
  connect(btnReplaceAll, &QPushButton::clicked, this, &TReplaceDialog::btnReplaceAllClick);
  connect(btnCancel, &QPushButton::clicked, this, &TReplaceDialog::btnCancelClick);
  connect(edtFindText, &QLineEdit::textChanged, this, &TReplaceDialog::edtFindTextChange);
}

QByteArray TReplaceDialog::findText() const { return edtFindText->text().toUtf8(); }

QByteArray TReplaceDialog::replaceText() const { return edtReplaceText->text().toUtf8(); }

SearchOptions TReplaceDialog::options() const {
  SearchOptions o;
  // The dialog has no direction choice, so it always reports a downward search.
  o.down = true;
  o.wholeWord = cbWholeWord->isChecked();
  o.matchCase = cbMatchCase->isChecked();
  // Per SearchOptions, this only moves where Replace All starts: the top of the document instead
  // of the caret.
  o.wholeDocument = cbWholeDocument->isChecked();
  return o;
}

void TReplaceDialog::showReplacedCount(int count) {
  // Example: 1 gives "1 replacement made.", 0 gives "0 replacements made." and 4 gives "4
  // replacements made.".
  lblStatus->setText(count == 1 ? QStringLiteral("1 replacement made.")
                                : QStringLiteral("%1 replacements made.").arg(count));
}

void TReplaceDialog::execute() {
  lblStatus->clear();
  show();
  raise();
  activateWindow();
  edtFindText->setFocus();
  edtFindText->selectAll();
}

void TReplaceDialog::btnFindNextClick() { emit find(); }
void TReplaceDialog::btnReplaceClick() { emit replace(); }
void TReplaceDialog::btnReplaceAllClick() { emit replaceAll(); }
void TReplaceDialog::btnCancelClick() { hide(); }

// Nothing to find or replace until a search text is typed.
void TReplaceDialog::edtFindTextChange() {
  // Only the search text gates the buttons; an empty replacement text is allowed and replaces
  // matches with nothing.
  const bool any = !edtFindText->text().isEmpty();
  btnFindNext->setEnabled(any);
  btnReplace->setEnabled(any);
  btnReplaceAll->setEnabled(any);
}

}  // namespace orvane
