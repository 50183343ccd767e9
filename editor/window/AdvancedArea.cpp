/*
 * Builds the Advanced toolbar page: a row of speed buttons, a four-choice radio group for how
 * dropped sound files are written, and a popup menu of form input kinds. Each handler either runs
 * a dialog and, only if it is accepted, sends builder output to html1 (one text at the caret) or
 * html2 (an opening and a closing text around the selection), or writes a caret block piece by
 * piece. The radio group's index is read by dropAudioForm and kept in the settings file through
 * readSettings and writeSettings.
 */
#include "editor/window/AdvancedArea.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <algorithm>

#include "editor/dialogs/AdvancedBuilders.h"
#include "editor/dialogs/cDlgAudio.h"
#include "editor/dialogs/cdlgForm.h"
#include "editor/dialogs/cdlgMarquee.h"
#include "editor/window/SpeedButton.h"
#include "platform/DialogRunner.h"
#include "platform/RadioGroup.h"
#include "platform/TIniFile.h"

namespace orvane {

using namespace ::platform;

namespace {
// The settings-file section and key that hold the radio group's index.
const QString kAudio = QStringLiteral("DandDAudio");
const QString kAudioKey = QStringLiteral("ItemIndex");
}  // namespace

AdvancedArea::AdvancedArea(Workspace& workspace, QWidget* page, const QWidget* toolbarPanel)
    : Area(workspace), m_toolbarPanel(toolbarPanel) {
  QWidget* tsAdvanced = page;
  // Makes one button on the page and wires its click to a handler. The icon name becomes a
  // resource path, so "bgsound" gives ":/icons/bgsound.svg".
  auto button = [&](const char* name, const char* hint, const char* icon, void (AdvancedArea::*handler)()) {
    QToolButton* b = addSpeedButton(tsAdvanced, name, QString(), QLatin1String(hint),
                                    QStringLiteral(":/icons/%1.svg").arg(QLatin1String(icon)));
    connectClick(b, handler);
    return b;
  };
  sbBGSound = button("sbBGSound", "Background Sound", "bgsound", &AdvancedArea::sbBGSoundClick);

  rgDandDAudio = new RadioGroup(QStringLiteral("Drag and Drop Audio"),
                                {QStringLiteral("N"), QStringLiteral("IE"), QStringLiteral("C"), QStringLiteral("L")},
                                tsAdvanced, 4);
  rgDandDAudio->setObjectName(QStringLiteral("rgDandDAudio"));
  rgDandDAudio->setToolTip(QStringLiteral(
      "Drag and Drop Audio Properties\nN = Netscape\nIE = Internet Explorer\nC = Crescendo\nL = As a Link"));
  // Index 1, the second choice, is the starting choice. readSettings falls back to the same 1 when
  // the file holds no value.
  rgDandDAudio->setItemIndex(1);
  tsAdvanced->layout()->addWidget(rgDandDAudio);

  sbMarquee = button("sbMarquee", "Marquee", "marquee", &AdvancedArea::sbMarqueeClick);
  sbJavaScript = button("sbJavaScript", "Java Script", "javascript", &AdvancedArea::sbJavaScriptClick);
  sbForm = button("sbForm", "Form", "form", &AdvancedArea::sbFormClick);
  sbFormInput = button("sbFormInput", "Form Input", "forminput", &AdvancedArea::sbFormInputClick);
  sbFormMenu = button("sbFormMenu", "Form Menu", "formmenu", &AdvancedArea::sbFormMenuClick);
  sbFormMnuItm = button("sbFormMnuItm", "Menu Item", "formmenuitem", &AdvancedArea::sbFormMnuItmClick);
  sbFormSubmit = button("sbFormSubmit", "Submit Button", "formsubmit", &AdvancedArea::sbFormSubmitClick);
  sbFormReset = button("sbFormReset", "Reset Button", "formreset", &AdvancedArea::sbFormResetClick);
  sbFormGButton = button("sbFormGButton", "Generic Button", "formbutton", &AdvancedArea::sbFormGButtonClick);
  // The stretch after the last button keeps the buttons packed together. The cast requires the
  // page's layout to be a box layout.
  static_cast<QBoxLayout*>(tsAdvanced->layout())->addStretch(1);

  pmFormInput = new QMenu(page);
  pmFormInput->setObjectName(QStringLiteral("pmFormInput"));
  // items and handlers are parallel arrays: entry i of one belongs with entry i of the other. The
  // loop's count of 6 must match the length of both arrays.
  const std::pair<const char*, const char*> items[] = {
      {"pmiFormText", "Text"},   {"pmiFormPassword", "Password"}, {"pmiFormTextArea", "TextArea"},
      {"pmiFormRadio", "Radio"}, {"pmiFormCheckbox", "Checkbox"}, {"pmiFormHidden", "Hidden"},
  };
  void (AdvancedArea::*const handlers[])() = {&AdvancedArea::pmiFormTextClick,     &AdvancedArea::pmiFormPasswordClick,
                                              &AdvancedArea::pmiFormTextAreaClick, &AdvancedArea::pmiFormRadioClick,
                                              &AdvancedArea::pmiFormCheckboxClick, &AdvancedArea::pmiFormHiddenClick};
  for (int i = 0; i < 6; ++i) {
    QAction* action = pmFormInput->addAction(QLatin1String(items[i].second));
    action->setObjectName(QLatin1String(items[i].first));
    connectClick(action, handlers[i]);
  }
}

void AdvancedArea::sbBGSoundClick() {
  // The audio dialog is given the active document's folder. On accept, the file name, the dialog's
  // radio index and the dialect become one text inserted at the caret.
  TdlgAudio dialog(workspace().activeDocumentFolder(), dialogParent());
  if (execDialog(dialog) != QDialog::Accepted) return;
  html1(buildBackgroundSound(dialog.EditAudioFn->text(), dialog.RGAudio->itemIndex(), workspace().dialect()));
}

void AdvancedArea::sbMarqueeClick() {
  TDlgMarquee dialog(workspace().colorChooser(), dialogParent());
  if (execDialog(dialog) != QDialog::Accepted) return;
  // The marquee's open and close tags wrap the selection, and the closing text depends on the
  // dialect too.
  html2(buildMarqueeOpen(dialog.values(), workspace().dialect()), marqueeClose(workspace().dialect()));
  // html2 leaves the selection start right behind the opening tag: the text goes there.
  if (!dialog.text().isEmpty()) html1(dialog.text());
}

// The caret position is taken after every "before" piece and restored after the "after" pieces,
// with no selection. With before ["a","b"] and after ["c"], the caret ends between b and c.
void AdvancedArea::writeCaretBlock(const CaretBlock& block) {
  activeMemo()->beginBatch();
  for (const QString& piece : block.before) activeMemo()->replaceSelection(piece);
  const int caret = activeMemo()->caretPosition();
  for (const QString& piece : block.after) activeMemo()->replaceSelection(piece);
  activeMemo()->setSelStart(caret);
  activeMemo()->setSelLength(0);
  activeMemo()->endBatch();
}

void AdvancedArea::sbJavaScriptClick() {
  // The selection is not collapsed first: a selected text is replaced by the block.
  writeCaretBlock(scriptBlock(workspace().dialect()));
}

// On accept, the name, method and action from the form dialog become an opening and a closing tag
// around the selection.
void AdvancedArea::sbFormClick() {
  TdlgForm dialog(dialogParent());
  if (execDialog(dialog) != QDialog::Accepted) return;
  const TagPair form = buildFormTags(dialog.edtFormName->text(), dialog.cbFormMethod->currentText(),
                                     dialog.edtFormAction->text(), workspace().dialect());
  html2(form.open, form.close);
}

void AdvancedArea::sbFormInputClick() {
  // Just below the button: the offsets of the button in its page and of the toolbar panel
  // in the top panel, from the window's top left corner.
  const QWidget* window = dialogParent();
  const QPoint at(window->x() + sbFormInput->x() + m_toolbarPanel->x() + 5,
                  window->y() + sbFormInput->y() + m_toolbarPanel->y() + 90);
  pmFormInput->popup(at);
}

void AdvancedArea::sbFormMenuClick() {
  // Collapsed to its start first, so a selected text stays and ends up after the block.
  const int start = qMin(activeMemo()->selStart(), activeMemo()->selStart() + activeMemo()->selLength());
  activeMemo()->setSelLength(0);
  activeMemo()->setSelStart(start);
  writeCaretBlock(selectionMenuBlock(workspace().dialect()));
}

void AdvancedArea::insertFormPiece(FormPiece piece) {
  const TagPair texts = formPieceTexts(piece, workspace().dialect());
  // An empty closing text means the piece has no closing part and goes in as a single text.
  // Otherwise it wraps the selection.
  if (texts.close.isEmpty())
    html1(texts.open);
  else
    html2(texts.open, texts.close);
}

void AdvancedArea::sbFormMnuItmClick() { insertFormPiece(FormPiece::MenuItem); }
void AdvancedArea::sbFormSubmitClick() { insertFormPiece(FormPiece::Submit); }
void AdvancedArea::sbFormResetClick() { insertFormPiece(FormPiece::Reset); }
void AdvancedArea::sbFormGButtonClick() { insertFormPiece(FormPiece::Button); }
void AdvancedArea::pmiFormTextClick() { insertFormPiece(FormPiece::Text); }
void AdvancedArea::pmiFormPasswordClick() { insertFormPiece(FormPiece::Password); }
void AdvancedArea::pmiFormTextAreaClick() { insertFormPiece(FormPiece::TextArea); }
void AdvancedArea::pmiFormRadioClick() { insertFormPiece(FormPiece::Radio); }
void AdvancedArea::pmiFormCheckboxClick() { insertFormPiece(FormPiece::Checkbox); }
void AdvancedArea::pmiFormHiddenClick() { insertFormPiece(FormPiece::Hidden); }

// The radio group's index, which is held between -1 and 3 when it comes from the settings file.
int AdvancedArea::dropAudioForm() const { return rgDandDAudio->itemIndex(); }

void AdvancedArea::readSettings(const TIniFile& ini) {
  // Keeps a stored value in range: 7 becomes 3, -5 becomes -1, and a missing key gives 1.
  rgDandDAudio->setItemIndex(std::clamp(ini.ReadInteger(kAudio, kAudioKey, 1), -1, 3));
}

void AdvancedArea::writeSettings(TIniFile& ini) const {
  // Written under the same section and key that readSettings reads, so the choice carries over to
  // the next start.
  ini.WriteInteger(kAudio, kAudioKey, rgDandDAudio->itemIndex());
}

}  // namespace orvane
