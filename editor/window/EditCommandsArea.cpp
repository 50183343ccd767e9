// The Edit and Search menus, the clipboard buttons, printing and the highlighter choice.
// All of them act on the active document.
#include "editor/window/EditCommandsArea.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QToolButton>

#include "editor/control/TPlusMemoPrinter.h"
#include "editor/workspace/TextSearch.h"
#include "editor/workspace/cFindDialog.h"
#include "editor/workspace/cReplaceDialog.h"
#include "platform/AppError.h"
#include "platform/UiServices.h"

namespace orvane {

using namespace ::platform;

namespace {

// True only when the clipboard has MIME data that carries text. Both the Edit menu's Paste state
// and the paste command check it, so pasting does nothing when the clipboard holds no data or only
// non-text formats.
bool clipboardHoldsText() {
  const QMimeData* data = QApplication::clipboard()->mimeData();
  return data && data->hasText();
}

// Selects the match at `at`: downwards the selection start goes behind the match with a
// negative length, upwards onto it with a positive one, so the next search in the same
// direction goes past it.
void selectMatch(TPlusMemo& memo, int at, int length, bool down) {
  // The length goes to zero before the start moves, so the new start lands on a bare caret and the
  // signed length then spans the match from there. For at=10 and length=3 going down, the start
  // becomes 13 and the length -3, covering 10..13. Going up, the start is 10 and the length 3.
  memo.setSelLength(0);
  memo.setSelStart(down ? at + length : at);
  memo.setSelLength(down ? -length : length);
}

// Keeps a batch of edits open while a command runs, also when it stops on an error.
class EditBatch {
public:
  // The constructor calls beginBatch and the destructor calls endBatch, so each begin is closed
  // exactly once when the scope ends, whether it ends normally or by a thrown error.
  explicit EditBatch(TPlusMemo& memo) : m_memo(memo) { m_memo.beginBatch(); }
  ~EditBatch() { m_memo.endBatch(); }

private:
  TPlusMemo& m_memo;
};

}  // namespace

// Panel buttons are looked up by objectName. QHash::value returns nullptr for a name the hash does
// not hold.
EditCommandsArea::EditCommandsArea(Workspace& workspace, QMenu* mmEdit, QMenu* mmSearch, QAction* mmiPrint,
                                   const QHash<QString, QToolButton*>& panelButtons)
    : Area(workspace) {
  QWidget* window = workspace.mainWindow();
  QToolButton* sbCut = panelButtons.value(QStringLiteral("sbCut"));
  QToolButton* sbCopy = panelButtons.value(QStringLiteral("sbCopy"));
  QToolButton* sbPaste = panelButtons.value(QStringLiteral("sbPaste"));
  QToolButton* sbFind = panelButtons.value(QStringLiteral("sbFind"));
  QToolButton* sbReplace = panelButtons.value(QStringLiteral("sbReplace"));
  QToolButton* sbPrint = panelButtons.value(QStringLiteral("sbPrint"));
  // Each menu item gets an objectName as well as its caption, so it can be found by name later.
  auto item = [](QMenu* menu, const char* name, const QString& caption) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    return a;
  };
  mmiUndo = item(mmEdit, "mmiUndo", QStringLiteral("&Undo"));
  mmiRedo = item(mmEdit, "mmiRedo", QStringLiteral("&Redo"));
  mmEdit->addSeparator();
  mmiCut = item(mmEdit, "mmiCut", QStringLiteral("Cu&t"));
  mmiCopy = item(mmEdit, "mmiCopy", QStringLiteral("&Copy"));
  mmiPaste = item(mmEdit, "mmiPaste", QStringLiteral("&Paste"));
  mmiSelectAll = item(mmEdit, "mmiSelectAll", QStringLiteral("Se&lect All"));
  mmiFind = item(mmSearch, "mmiFind", QStringLiteral("&Find"));
  mmiFindAgain = item(mmSearch, "mmiFindAgain", QStringLiteral("Find Again"));
  mmiFindAgain->setShortcut(QKeySequence(Qt::Key_F3));
  // The window shares its keys with the find dialog, so F3 works there too.
  window->addAction(mmiFindAgain);
  mmiFindPrevious = item(mmSearch, "mmiFindPrevious", QStringLiteral("Find &Previous"));
  mmiReplace = item(mmSearch, "mmiReplace", QStringLiteral("&Replace"));
  mmSearch->addSeparator();
  mmiGoToLine = item(mmSearch, "mmiGoToLine", QStringLiteral("&Go to Line..."));
  // Like Find Again, these actions are added to the window as well as the menu, so their shortcuts
  // work window-wide.
  for (QAction* action : {mmiFindPrevious, mmiGoToLine}) window->addAction(action);
  mmiFindPrevious->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3));
  // Either Ctrl+L or Ctrl+G triggers Go to Line.
  mmiGoToLine->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_L), QKeySequence(Qt::CTRL | Qt::Key_G)});

  // Placed at the end of the Tools menu by the integration area.
  mmiHighlighter = new QMenu(QStringLiteral("Highlighter"), window);
  mmiHighlighter->setObjectName(QStringLiteral("mmiHighlighter"));
  mmiHighlightNone = item(mmiHighlighter, "mmiHighlightNone", QStringLiteral("None"));
  mmiHighlighterHTML = item(mmiHighlighter, "mmiHighlighterHTML", QStringLiteral("HTML"));
  mmiHIghlightOOP = item(mmiHighlighter, "mmiHIghlightOOP", QStringLiteral("Object Pascal"));

  // Both dialogs are created once and parented to the window. They are reused on every opening, so
  // the last search text and options stay there for F3 and Shift+F3 to read after the dialog
  // closes.
  FindDialog1 = new TFindDialog(window);
  ReplaceDialog1 = new TReplaceDialog(window);
  pmpPrint = std::make_shared<TPlusMemoPrinter>();

  // The Edit items' enabled states are recomputed each time the menu opens, because they depend on
  // whichever document is active at that moment.
  connectGuarded(mmEdit, &QMenu::aboutToShow, this, &EditCommandsArea::mmiEditClick);
  connectClick(mmiUndo, &EditCommandsArea::mmiUndoClick);
  connectClick(mmiRedo, &EditCommandsArea::mmiRedoClick);
  connectClick(mmiCut, &EditCommandsArea::mmiCutClick);
  connectClick(sbCut, &EditCommandsArea::mmiCutClick);
  connectClick(mmiCopy, &EditCommandsArea::mmiCopyClick);
  connectClick(sbCopy, &EditCommandsArea::mmiCopyClick);
  connectClick(mmiPaste, &EditCommandsArea::mmiPasteClick);
  connectClick(sbPaste, &EditCommandsArea::mmiPasteClick);
  connectClick(mmiSelectAll, &EditCommandsArea::mmiSelectAllClick);
  connectClick(mmiFind, &EditCommandsArea::sbFindClick);
  connectClick(sbFind, &EditCommandsArea::sbFindClick);
  connectClick(mmiFindAgain, &EditCommandsArea::mmiFindAgainClick);
  connectClick(mmiFindPrevious, &EditCommandsArea::mmiFindPreviousClick);
  connectClick(mmiGoToLine, &EditCommandsArea::mmiGoToLineClick);
  connectClick(mmiReplace, &EditCommandsArea::sbReplaceClick);
  connectClick(sbReplace, &EditCommandsArea::sbReplaceClick);
  connectClick(mmiPrint, &EditCommandsArea::sbPrintClick);
  connectClick(sbPrint, &EditCommandsArea::sbPrintClick);
  connectClick(mmiHighlightNone, &EditCommandsArea::mmiHighlightNoneClick);
  connectClick(mmiHighlighterHTML, &EditCommandsArea::mmiHighlighterHTMLClick);
  connectClick(mmiHIghlightOOP, &EditCommandsArea::mmiHIghlightOOPClick);
  // Find requests from the two dialogs each use their own text and options. Replace and Replace
  // All share one handler that is told which of the two was asked for.
  connectGuarded(FindDialog1, &TFindDialog::find, this, &EditCommandsArea::FindDialog1Find);
  connectGuarded(ReplaceDialog1, &TReplaceDialog::find, this, &EditCommandsArea::ReplaceDialog1Find);
  connectGuarded(ReplaceDialog1, &TReplaceDialog::replace, this, [this] { ReplaceDialog1Replace(false); });
  connectGuarded(ReplaceDialog1, &TReplaceDialog::replaceAll, this, [this] { ReplaceDialog1Replace(true); });
}

// ---------------------------------------------------------------- Edit menu

void EditCommandsArea::mmiEditClick() {
  mmiPaste->setEnabled(clipboardHoldsText());
  mmiUndo->setEnabled(activeMemo()->isUndoAvailable());
  mmiRedo->setEnabled(activeMemo()->isRedoAvailable());
  const bool selected = activeMemo()->selLength() != 0;
  mmiCut->setEnabled(selected);
  mmiCopy->setEnabled(selected);
  // Select All stays enabled even for an empty document.
  mmiSelectAll->setEnabled(true);
}

void EditCommandsArea::mmiUndoClick() { activeMemo()->undo(); }

void EditCommandsArea::mmiRedoClick() { activeMemo()->redo(); }

void EditCommandsArea::mmiCutClick() {
  // The selection is checked again here because the toolbar buttons call these handlers without
  // the menu's enabling step.
  if (activeMemo()->selLength() != 0) activeMemo()->cut();
}

void EditCommandsArea::mmiCopyClick() {
  if (activeMemo()->selLength() != 0) activeMemo()->copy();
}

void EditCommandsArea::mmiPasteClick() {
  // The paste button also skips the menu, so the clipboard is checked again here.
  if (clipboardHoldsText()) activeMemo()->paste();
}

void EditCommandsArea::mmiSelectAllClick() { activeMemo()->selectAll(); }

// ---------------------------------------------------------------- find and replace

bool EditCommandsArea::searchActiveDocument(const QByteArray& findText, const SearchOptions& options) {
  // Starting at the selection start continues past the previous match, because selectMatch leaves
  // that start on the match's far side in the search direction.
  return searchActiveDocumentFrom(activeMemo()->selStart(), findText, options);
}

// Searches once from `start` and, on a miss, once more from the opposite end: from 0 going down,
// or from textLength going up. For example, with 100 bytes and a downward search from 90 that
// finds nothing, the second try starts at 0. The search wraps at most once.
bool EditCommandsArea::searchActiveDocumentFrom(int start, const QByteArray& findText, const SearchOptions& options) {
  TPlusMemo& memo = *activeMemo();
  int at = orvane::findText(memo.characterPointer(), memo.textLength(), start, findText, options);
  QString note;
  if (at < 0) {
    at = orvane::findText(memo.characterPointer(), memo.textLength(), options.down ? 0 : memo.textLength(), findText,
                          options);
    note = options.down ? QStringLiteral("Search reached the end and went on from the top.")
                        : QStringLiteral("Search reached the top and went on from the end.");
  }
  // Both tries missed. The selection is left as it was, the status bar is not touched, and the
  // message quotes the search text.
  if (at < 0) {
    ui().beep();
    ui().showMessage(QStringLiteral("\"") + QString::fromUtf8(findText) + QStringLiteral("\" not found."));
    return false;
  }
  // An earlier search's note goes when this one did not go round.
  workspace().showStatusMessage(note);
  // The match length is findText's byte count, the same unit as textLength and the offsets that
  // findText returns.
  selectMatch(memo, at, int(findText.size()), options.down);
  // Focus goes back to the text from the dialog or menu, and the view scrolls so the selected
  // match is on screen.
  memo.setFocus();
  memo.ensureCursorVisible();
  return true;
}

// Uses Scintilla messages to find the bounds of the caret's line, then clips a window of at most
// maxLength on each side of the caret. With the caret at 5000, a line spanning 4000..100000 and
// maxLength 255, the window is 4745..5255 and the caret sits at offset 255 inside it.
QString EditCommandsArea::searchTextAtCaret(int maxLength) const {
  const TPlusMemo& memo = *activeMemo();
  const int caret = memo.caretPosition();
  const long line = memo.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(caret));
  const int lineStart =
      int(memo.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line)));
  const int lineEnd =
      int(memo.SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line)));
  // Only the caret's neighbourhood: a line may be megabytes long.
  const int from = qMax(lineStart, caret - maxLength);
  const int to = qMin(lineEnd, caret + maxLength);
  const QByteArray around = memo.bytesBetween(from, to);
  // `caret - from` is the caret's offset inside `around`. The current selection is passed
  // alongside so the helper can prefer it.
  return QString::fromUtf8(suggestedSearchText(memo.selectedBytes(), around, caret - from, maxLength));
}

void EditCommandsArea::sbFindClick() {
  const QString suggested = searchTextAtCaret(TFindDialog::MaxTextLength);
  // With no suggestion, the dialog keeps whatever text it last had.
  if (!suggested.isEmpty()) FindDialog1->edtFindText->setText(suggested);
  // The dialog's find signal, connected in the constructor, leads to FindDialog1Find.
  FindDialog1->execute();
}

void EditCommandsArea::FindDialog1Find() { searchActiveDocument(FindDialog1->findText(), FindDialog1->options()); }

void EditCommandsArea::mmiFindAgainClick() { searchAgain(false); }

void EditCommandsArea::mmiFindPreviousClick() { searchAgain(true); }

// F3 and Shift+F3 search from the selection's far side in their direction, so the match
// the other key just selected is passed over rather than found again. (After a search in
// the same direction that is the selection start, as for the find dialog.)
void EditCommandsArea::searchAgain(bool otherWay) {
  // The options are a copy, so flipping the direction here never changes the dialog's own setting.
  // The expression `down != otherWay` turns down=true, otherWay=true into an upward search.
  SearchOptions options = FindDialog1->options();
  options.down = options.down != otherWay;
  const TPlusMemo& memo = *activeMemo();
  // With selStart 10 and the caret at 13, a downward search starts at 13 and an upward one at 10,
  // so the selected match is never found again.
  const int start =
      options.down ? qMax(memo.selStart(), memo.caretPosition()) : qMin(memo.selStart(), memo.caretPosition());
  // This calls the From variant directly, so the start point comes from the computed far side
  // rather than from selStart.
  searchActiveDocumentFrom(start, FindDialog1->findText(), options);
}

void EditCommandsArea::mmiGoToLineClick() {
  TPlusMemo& memo = *activeMemo();
  // The prompt shows the valid range 1..lineCount and offers the current caret line as the default
  // answer.
  const auto typed =
      ui().inputText(QStringLiteral("Go to Line"), QStringLiteral("Line number (1-%1):").arg(memo.lineCount()),
                     QString::number(memo.caretLine()));
  // A cancelled or blank answer leaves the caret where it is.
  if (!typed || typed->trimmed().isEmpty()) return;
  memo.goToLine(strToInt(typed->trimmed()));
  memo.setFocus();
}

void EditCommandsArea::sbReplaceClick() {
  const QString suggested = searchTextAtCaret(TReplaceDialog::MaxTextLength);
  // Same as the find button, but using the replace dialog's length limit.
  if (!suggested.isEmpty()) ReplaceDialog1->edtFindText->setText(suggested);
  ReplaceDialog1->execute();
}

void EditCommandsArea::ReplaceDialog1Find() {
  searchActiveDocument(ReplaceDialog1->findText(), ReplaceDialog1->options());
}

void EditCommandsArea::ReplaceDialog1Replace(bool all) {
  if (all) {
    const int count =
        DoReplaceAll(ReplaceDialog1->findText(), ReplaceDialog1->replaceText(), ReplaceDialog1->options());
    // Only Replace All reports a count back to the dialog.
    ReplaceDialog1->showReplacedCount(count);
  } else {
    DoReplace(ReplaceDialog1->findText(), ReplaceDialog1->replaceText());
  }
}

int EditCommandsArea::DoReplace(const QByteArray& findText, const QByteArray& replaceText) {
  // Only a selection that is the search text is replaced; an empty search text never
  // matches, so nothing is inserted at a bare caret.
  const QByteArray selected = activeMemo()->selectedBytes();
  // The comparison ignores ASCII letter case whatever the dialog's options are, so a selected
  // "Foo" matches the search text "foo". The result is 1 or 0.
  const bool matches = !selected.isEmpty() && sameTextIgnoringAsciiCase(selected, findText);
  if (matches) activeMemo()->replaceSelection(replaceText);
  // Focus returns to the text even when nothing was replaced.
  activeMemo()->setFocus();
  return matches ? 1 : 0;
}

int EditCommandsArea::DoReplaceAll(const QByteArray& findText, const QByteArray& replaceText,
                                   const SearchOptions& options) {
  TPlusMemo& memo = *activeMemo();
  int count = 0;
  {
    // One undo step, and the matches behind the caret go in as one change built in a
    // single pass: a million separate edits would take minutes.
    EditBatch batch(memo);
    // From the top, the selection is one of the matches the pass finds.
    if (!options.wholeDocument) count += DoReplace(findText, replaceText);
    // Outside whole-document mode, the pass starts at the selection start as it stands after that
    // single replacement.
    const int from = options.wholeDocument ? 0 : memo.selStart();
    // The pass scans the bytes from `from` to the end with the word and case options. It returns a
    // count and one range, from..to, together with that range's rewritten text. The search
    // direction is not passed, so the pass always runs forward.
    const ReplaceAllResult result = replaceAllFrom(memo.characterPointer(), memo.textLength(), from, findText,
                                                   replaceText, options.wholeWord, options.matchCase);
    count += result.count;
    // When nothing matched, the document is left untouched inside the batch.
    if (result.count > 0) {
      memo.setSelLength(0);
      memo.setSelStart(result.from);
      memo.setSelLength(result.to - result.from);
      memo.replaceSelection(result.replacement);
    }
  }
  // The batch closes at the brace above, so endBatch has already run before the view scrolls and
  // the message appears.
  memo.ensureCursorVisible();
  // The beep and the completion message come even when the count is 0.
  ui().beep();
  ui().showMessage(options.wholeDocument ? QStringLiteral("Search of the Whole File Complete.")
                                         : QStringLiteral("Search from Cursor to End of File Complete."));
  return count;
}

// ---------------------------------------------------------------- printing

void EditCommandsArea::sbPrintClick() {
  // The printer is re-pointed at the active document and its margins and header are reset on every
  // print, since the active document can change between prints.
  pmpPrint->PlusMemo = activeMemo();
  pmpPrint->LeftMargin = 1.0;
  pmpPrint->RightMargin = 1.0;
  pmpPrint->HeaderText = workspace().activeFileName();
  pmpPrint->Print();
}

// ---------------------------------------------------------------- highlighter

void EditCommandsArea::setActiveHighlighter(TPlusMemo::Highlighter kind) {
  // Only the active document changes highlighter. recolor restyles its existing text at once
  // rather than waiting for the next edit.
  activeMemo()->setHighlighter(kind);
  activeMemo()->recolor();
}

void EditCommandsArea::mmiHighlightNoneClick() { setActiveHighlighter(TPlusMemo::Highlighter::None); }

void EditCommandsArea::mmiHighlighterHTMLClick() { setActiveHighlighter(TPlusMemo::Highlighter::Html); }

void EditCommandsArea::mmiHIghlightOOPClick() { setActiveHighlighter(TPlusMemo::Highlighter::Pascal); }

}  // namespace orvane
