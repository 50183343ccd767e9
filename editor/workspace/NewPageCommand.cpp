// File > New: asks for the new document's name and, for an HTML page, the answers of its
// skeleton; puts an empty document under that name into a free slot. Nothing is written to
// disk until the next Save.
#include <QFileInfo>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>

#include "editor/workspace/PageSkeleton.h"
#include "editor/workspace/cdlgNew.h"
#include "editor/workspace/corvane.h"
#include "platform/DialogRunner.h"
#include "platform/FileSystemControls.h"
#include "platform/UiServices.h"

void TForm1::setupNewPageCommand() {
  connectClick(sbNew, &TForm1::mmiNewClick);
  connectClick(mmiNew, &TForm1::mmiNewClick);
}

void TForm1::mmiNewClick() {
  TdlgNew dialog(FileListBox1->directory(), ColorDialog1, this);
  if (execDialog(dialog) != QDialog::Accepted) return;
  const QString path = dialog.path();
  if (QFileInfo::exists(path)) {
    ui().beep();
    ui().showMessage(QStringLiteral("File Already Exists!"));
    return;
  }
  const int index = freeSlotForPlacement();
  if (index < 0) {
    refuseTenthDocument();
    return;
  }
  // The slot is free: an empty document with a fresh undo history goes in.
  Memo[index]->clearText();
  Memo[index]->setModifiedFlag(false);
  placeDocument(index, path);
  ActiveMemo->setFocus();
  ActiveMemo->setModifiedFlag(true);
  if (dialog.fileType() == TdlgNew::HtmlFile) addPageSkeleton(dialog);
}

void TForm1::addPageSkeleton(const TdlgNew& dialog) {
  const PageSkeleton page = buildPageSkeleton(dialog.answers());
  TPlusMemo& memo = *ActiveMemo;
  int caret = 0;
  for (int i = 0; i < page.lines.size(); ++i) {
    if (i == page.caretLine) caret = memo.selStart();
    // Each line goes in at the end of the text, as its own change.
    memo.setSelLength(0);
    memo.setSelStart(memo.textLength());
    memo.replaceSelection(page.lines.at(i) + CRLF);
  }
  memo.setSelLength(0);
  memo.setSelStart(caret);
}
