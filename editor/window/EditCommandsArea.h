#pragma once
// The Edit and Search menus, the clipboard, find and replace buttons, printing and the
// highlighter choice. All of them act on the active document.
#include <QHash>
#include <memory>

#include "editor/control/TPlusMemo.h"
#include "editor/window/Area.h"

class QMenu;
class QToolButton;

namespace orvane {

class TPlusMemoPrinter;

class TFindDialog;
class TReplaceDialog;
struct SearchOptions;

class EditCommandsArea : public Area {
  Q_OBJECT
public:
  // `mmEdit`/`mmSearch` get their items here; `mmiPrint` and the panel's buttons (by
  // objectName) are connected to their commands.
  EditCommandsArea(Workspace& workspace, QMenu* mmEdit, QMenu* mmSearch, QAction* mmiPrint,
                   const QHash<QString, QToolButton*>& panelButtons);

  QAction* mmiUndo = nullptr;
  QAction* mmiRedo = nullptr;
  QAction* mmiCut = nullptr;
  QAction* mmiCopy = nullptr;
  QAction* mmiPaste = nullptr;
  QAction* mmiSelectAll = nullptr;
  QAction* mmiFind = nullptr;
  QAction* mmiFindAgain = nullptr;
  QAction* mmiFindPrevious = nullptr;
  QAction* mmiGoToLine = nullptr;
  QAction* mmiReplace = nullptr;
  // The "Highlighter" submenu; the window places it in the Tools menu.
  QMenu* mmiHighlighter = nullptr;
  QAction* mmiHighlightNone = nullptr;
  QAction* mmiHighlighterHTML = nullptr;
  QAction* mmiHIghlightOOP = nullptr;
  TFindDialog* FindDialog1 = nullptr;
  TReplaceDialog* ReplaceDialog1 = nullptr;
  // The printing component; an output file name set on it sends the pages to a PDF file.
  std::shared_ptr<TPlusMemoPrinter> pmpPrint;

  void mmiEditClick();
  void mmiUndoClick();
  void mmiRedoClick();
  void mmiCutClick();
  void mmiCopyClick();
  void mmiPasteClick();
  void mmiSelectAllClick();
  void sbFindClick();
  void FindDialog1Find();
  // F3 and Shift+F3: the find dialog's search again, in its direction / the other way.
  void mmiFindAgainClick();
  void mmiFindPreviousClick();
  void mmiGoToLineClick();
  void sbReplaceClick();
  void ReplaceDialog1Find();
  // Replace (`all` false) or Replace All (`all` true) of the replace dialog.
  void ReplaceDialog1Replace(bool all);
  // Both return how many matches they replaced.
  int DoReplace(const QByteArray& findText, const QByteArray& replaceText);
  int DoReplaceAll(const QByteArray& findText, const QByteArray& replaceText, const SearchOptions& options);
  void sbPrintClick();
  void mmiHighlightNoneClick();
  void mmiHighlighterHTMLClick();
  void mmiHIghlightOOPClick();

private:
  // Searches the active document from its selection start and, past the end (the start,
  // upwards), once more from the other end, saying so in the status bar; a match is
  // selected, else the not-found message. True when found.
  bool searchActiveDocument(const QByteArray& findText, const SearchOptions& options);
  bool searchActiveDocumentFrom(int start, const QByteArray& findText, const SearchOptions& options);
  void searchAgain(bool otherWay);
  // The selection or the word at the caret, for a find dialog that opens.
  QString searchTextAtCaret(int maxLength) const;
  void setActiveHighlighter(TPlusMemo::Highlighter kind);
};

}  // namespace orvane
