#pragma once
// Shows where the user is: the window title names the active document after the program's
// name, a changed document carries a mark on its tab (the caption text stays the file
// name), and the active document's highlighter is checked in the Highlighter menu.
#include <QObject>

namespace orvane {

class DocumentSlots;
class Workspace;

class DocumentStatusMarks : public QObject {
  Q_OBJECT
public:
  explicit DocumentStatusMarks(Workspace* workspace);

  // The title for the active slot: "Orvane HTML Editor - index.html".
  QString windowTitle() const;
  void refresh();

private:
  void refreshTab(int index);
  void refreshHighlighterChecks();

  Workspace& m_workspace;
  DocumentSlots& m_documents;
};

}  // namespace orvane
