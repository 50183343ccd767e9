/*
 * Builds the main window's Advanced tool page and handles its buttons for background sound,
 * marquee, script, form and form controls. The dialog handlers run a dialog and return on cancel.
 * Otherwise they pass the builders' text to html1, which writes one text, or to html2, which
 * writes an opening and a closing text. The script and selection-menu buttons go through
 * writeCaretBlock, which leaves the caret inside what it wrote. The Form Input button pops up a
 * menu whose six items each insert a single control.
 */
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

#include "editor/dialogs/AdvancedBuilders.h"
#include "editor/dialogs/cDlgAudio.h"
#include "editor/dialogs/cdlgForm.h"
#include "editor/dialogs/cdlgMarquee.h"
#include "editor/workspace/corvane.h"
#include "platform/DialogRunner.h"
#include "platform/RadioGroup.h"

void TForm1::setupAdvancedPage() {
  // Each button goes on tsAdvanced with no caption, the hint as its tooltip and a resource icon
  // named after `icon`. The order of these calls sets the buttons' order in the page.
  auto button = [this](const char* name, const char* hint, const char* icon, void (TForm1::*handler)()) {
    QToolButton* b = addSpeedButton(tsAdvanced, name, QString(), QLatin1String(hint),
                                    QStringLiteral(":/icons/%1.svg").arg(QLatin1String(icon)));
    connectClick(b, handler);
    return b;
  };
  sbBGSound = button("sbBGSound", "Background Sound", "bgsound", &TForm1::sbBGSoundClick);

  rgDandDAudio = new RadioGroup(QStringLiteral("Drag and Drop Audio"),
                                {QStringLiteral("N"), QStringLiteral("IE"), QStringLiteral("C"), QStringLiteral("L")},
                                tsAdvanced, 4);
  rgDandDAudio->setObjectName(QStringLiteral("rgDandDAudio"));
  rgDandDAudio->setToolTip(QStringLiteral(
      "Drag and Drop Audio Properties\nN = Netscape\nIE = Internet Explorer\nC = Crescendo\nL = As a Link"));
  // Starts on the second choice, index 1.
  rgDandDAudio->setItemIndex(1);
  tsAdvanced->layout()->addWidget(rgDandDAudio);

  sbMarquee = button("sbMarquee", "Marquee", "marquee", &TForm1::sbMarqueeClick);
  sbJavaScript = button("sbJavaScript", "Java Script", "javascript", &TForm1::sbJavaScriptClick);
  sbForm = button("sbForm", "Form", "form", &TForm1::sbFormClick);
  sbFormInput = button("sbFormInput", "Form Input", "forminput", &TForm1::sbFormInputClick);
  sbFormMenu = button("sbFormMenu", "Form Menu", "formmenu", &TForm1::sbFormMenuClick);
  sbFormMnuItm = button("sbFormMnuItm", "Menu Item", "formmenuitem", &TForm1::sbFormMnuItmClick);
  sbFormSubmit = button("sbFormSubmit", "Submit Button", "formsubmit", &TForm1::sbFormSubmitClick);
  sbFormReset = button("sbFormReset", "Reset Button", "formreset", &TForm1::sbFormResetClick);
  sbFormGButton = button("sbFormGButton", "Generic Button", "formbutton", &TForm1::sbFormGButtonClick);
  // The stretch after the last button keeps the buttons packed at the start of the layout.
  static_cast<QBoxLayout*>(tsAdvanced->layout())->addStretch(1);

  pmFormInput = new QMenu(this);
  pmFormInput->setObjectName(QStringLiteral("pmFormInput"));
  // items and handlers run in parallel: entry i of each belongs to the same action, and the loop's
  // count of 6 matches both arrays.
  const std::pair<const char*, const char*> items[] = {
      {"pmiFormText", "Text"},   {"pmiFormPassword", "Password"}, {"pmiFormTextArea", "TextArea"},
      {"pmiFormRadio", "Radio"}, {"pmiFormCheckbox", "Checkbox"}, {"pmiFormHidden", "Hidden"},
  };
  void (TForm1::*const handlers[])() = {&TForm1::pmiFormTextClick,     &TForm1::pmiFormPasswordClick,
                                        &TForm1::pmiFormTextAreaClick, &TForm1::pmiFormRadioClick,
                                        &TForm1::pmiFormCheckboxClick, &TForm1::pmiFormHiddenClick};
  for (int i = 0; i < 6; ++i) {
    QAction* action = pmFormInput->addAction(QLatin1String(items[i].second));
    action->setObjectName(QLatin1String(items[i].first));
    connectClick(action, handlers[i]);
  }
}

void TForm1::sbBGSoundClick() {
  TdlgAudio dialog(activeDocumentFolder(), this);
  if (execDialog(dialog) != QDialog::Accepted) return;
  // The radio group's index is passed as the sound form, and the dialect is left at its classic
  // default.
  html1(buildBackgroundSound(dialog.EditAudioFn->text(), dialog.RGAudio->itemIndex()));
}

void TForm1::sbMarqueeClick() {
  TDlgMarquee dialog(ColorDialog1, this);
  if (execDialog(dialog) != QDialog::Accepted) return;
  html2(buildMarqueeOpen(dialog.values()), QStringLiteral("</MARQUEE>"));
  // html2 leaves the selection start right behind the opening tag: the text goes there.
  if (!dialog.text().isEmpty()) html1(dialog.text());
}

// Writes each `before` text at the selection and notes the caret. It then writes each `after` text
// and puts the caret back at the noted spot with nothing selected. For the classic script block
// this leaves the caret on the empty line between "<!--" and "// -->".
void TForm1::writeCaretBlock(const CaretBlock& block) {
  ActiveMemo->beginBatch();
  for (const QString& piece : block.before) ActiveMemo->replaceSelection(piece);
  // Must be read after the before texts and before the after texts, because writing the after
  // texts moves the caret past them.
  const int caret = ActiveMemo->caretPosition();
  for (const QString& piece : block.after) ActiveMemo->replaceSelection(piece);
  ActiveMemo->setSelStart(caret);
  ActiveMemo->setSelLength(0);
  ActiveMemo->endBatch();
}

void TForm1::sbJavaScriptClick() {
  // The selection is not collapsed first: a selected text is replaced by the block.
  writeCaretBlock(scriptBlock());
}

void TForm1::sbFormClick() {
  TdlgForm dialog(this);
  if (execDialog(dialog) != QDialog::Accepted) return;
  const TagPair form =
      buildFormTags(dialog.edtFormName->text(), dialog.cbFormMethod->currentText(), dialog.edtFormAction->text());
  html2(form.open, form.close);
}

void TForm1::sbFormInputClick() {
  // Just below the button: the offsets of the button in its page and of the toolbar panel
  // in the top panel, from the window's top left corner.
  const QPoint at(x() + sbFormInput->x() + pnlToolBar->x() + 5, y() + sbFormInput->y() + pnlToolBar->y() + 90);
  pmFormInput->popup(at);
}

void TForm1::sbFormMenuClick() {
  // Collapsed to its start first, so a selected text stays and ends up after the block.
  const int start = qMin(ActiveMemo->selStart(), ActiveMemo->selStart() + ActiveMemo->selLength());
  ActiveMemo->setSelLength(0);
  ActiveMemo->setSelStart(start);
  writeCaretBlock(selectionMenuBlock());
}

// The menu item, submit, reset and generic button handlers each insert one fixed classic tag with
// html1.
void TForm1::sbFormMnuItmClick() { html1(QStringLiteral("<OPTION VALUE=\"x\">")); }

void TForm1::sbFormSubmitClick() { html1(QStringLiteral("<INPUT TYPE=\"Submit\" NAME=\"Submit\" VALUE=\"Submit\">")); }

void TForm1::sbFormResetClick() { html1(QStringLiteral("<INPUT TYPE=\"reset\" NAME=\"Reset\" VALUE=\"Reset\">")); }

void TForm1::sbFormGButtonClick() {
  html1(QStringLiteral("<INPUT TYPE=\"button\" NAME=\"submit\" VALUE=\"Go!\" ONCLICK=\"x()\">"));
}

void TForm1::pmiFormTextClick() { html1(QStringLiteral("<INPUT TYPE=\"text\" NAME=\"x\" SIZE=\"40\">")); }

void TForm1::pmiFormPasswordClick() { html1(QStringLiteral("<INPUT Type=\"password\" NAME=\"x\" SIZE=\"40\">")); }

void TForm1::pmiFormTextAreaClick() {
  // Uses html2 so the text area gets both its opening and its closing tag.
  html2(QStringLiteral("<TEXTAREA NAME=\"x\" ROWS=\"4\" COLS=\"40\" WRAP>"), QStringLiteral("</TEXTAREA>"));
}

void TForm1::pmiFormRadioClick() { html1(QStringLiteral("<INPUT TYPE=\"radio\" NAME=\"x\" VALUE=\"x\">")); }

void TForm1::pmiFormCheckboxClick() { html1(QStringLiteral("<INPUT TYPE=\"checkbox\" NAME=\"x\" VALUE=\"x\">")); }

void TForm1::pmiFormHiddenClick() { html1(QStringLiteral("<INPUT TYPE=\"hidden\" NAME=\"x\" VALUE=\"x\">")); }
