#include "editor/window/NewPageArea.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>

#include "editor/control/TPlusMemo.h"
#include "editor/workspace/PageSkeleton.h"
#include "editor/workspace/cdlgNew.h"
#include "platform/DialogRunner.h"
#include "platform/FileSystemControls.h"
#include "platform/UiServices.h"

namespace orvane {

using namespace ::platform;

NewPageArea::NewPageArea(Workspace& workspace, QToolButton* sbNew, QAction* mmiNew) : Area(workspace) {
  connectClick(sbNew, &NewPageArea::mmiNewClick);
  connectClick(mmiNew, &NewPageArea::mmiNewClick);
}

void NewPageArea::mmiNewClick() {
  // The new page goes beside the active document (the file pane's folder for a page
  // without one); the dialog takes a folder as the file pane gives it, without a final "/".
  const QString folder = QDir::cleanPath(workspace().activeDocumentFolder());
  TdlgNew dialog(folder, workspace().colorChooser(), dialogParent());
  if (execDialog(dialog) != QDialog::Accepted) return;
  const QString path = dialog.path();
  if (QFileInfo::exists(path)) {
    ui().beep();
    ui().showMessage(QStringLiteral("File Already Exists!"));
    return;
  }
  DocumentSlots& documents = workspace().documents();
  const int index = documents.freeSlot();
  if (index < 0) {
    documents.refuseTenthDocument();
    return;
  }
  // The slot is free: an empty document with a fresh undo history goes in.
  TPlusMemo* memo = documents.editor(index);
  memo->clearText();
  memo->setModifiedFlag(false);
  documents.place(index, path);
  activeMemo()->setFocus();
  activeMemo()->setModifiedFlag(true);
  if (dialog.fileType() == TdlgNew::HtmlFile) addPageSkeleton(dialog);
}

void NewPageArea::addPageSkeleton(const TdlgNew& dialog) {
  PageAnswers answers = dialog.answers();
  answers.language = workspace().pageLanguage();
  const PageSkeleton page = buildPageSkeleton(answers, workspace().dialect());
  TPlusMemo& memo = *activeMemo();
  int caret = 0;
  for (int i = 0; i < page.lines.size(); ++i) {
    if (i == page.caretLine) caret = memo.selStart();
    // Each line goes in at the end of the text, as its own change.
    memo.setSelLength(0);
    memo.setSelStart(memo.textLength());
    memo.replaceSelection(page.lines.at(i) + QStringLiteral("\r\n"));
  }
  memo.setSelLength(0);
  memo.setSelStart(caret);
}

}  // namespace orvane
