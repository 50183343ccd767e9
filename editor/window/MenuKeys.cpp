/*
 * Holds a fixed table of menu-item object names with their shortcut keys, built once on the first
 * call to menuKeys. assignMenuKeys reads that table and puts the keys on the matching actions of
 * the main window.
 */
#include "editor/window/MenuKeys.h"

#include <QAction>
#include <QMenu>

#include "editor/window/EditCommandsArea.h"
#include "editor/window/corvane.h"

namespace orvane {

using namespace ::platform;

const QList<MenuKey>& menuKeys() {
  static const QList<MenuKey> keys = {
      {"mmiNew", {QKeySequence(Qt::CTRL | Qt::Key_N)}},
      {"mmiOpen", {QKeySequence(Qt::CTRL | Qt::Key_O)}},
      {"mmiSave", {QKeySequence(Qt::CTRL | Qt::Key_S)}},
      {"mmiSaveAs", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}},
      {"mmiPrint", {QKeySequence(Qt::CTRL | Qt::Key_P)}},
      {"mmiClose", {QKeySequence(Qt::CTRL | Qt::Key_W)}},
      {"Exit1", {QKeySequence(Qt::CTRL | Qt::Key_Q)}},
      {"mmiUndo", {QKeySequence(Qt::CTRL | Qt::Key_Z)}},
      {"mmiRedo", {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}},
      {"mmiCut", {QKeySequence(Qt::CTRL | Qt::Key_X)}},
      {"mmiCopy", {QKeySequence(Qt::CTRL | Qt::Key_C)}},
      {"mmiPaste", {QKeySequence(Qt::CTRL | Qt::Key_V)}},
      {"mmiSelectAll", {QKeySequence(Qt::CTRL | Qt::Key_A)}},
      {"mmiFind", {QKeySequence(Qt::CTRL | Qt::Key_F)}},
      {"mmiFindAgain", {QKeySequence(Qt::Key_F3)}},
      {"mmiReplace", {QKeySequence(Qt::CTRL | Qt::Key_H)}},
      {"mmiHelp1", {QKeySequence(Qt::Key_F1)}},
  };
  return keys;
}

void assignMenuKeys(TForm1& form) {
  for (const MenuKey& entry : menuKeys()) {
    // An entry whose name matches no QAction under the form is skipped, not treated as an error.
    auto* action = form.findChild<QAction*>(QLatin1String(entry.action));
    if (!action) continue;
    action->setShortcuts(entry.keys);
    // The form holds the action as well, so its shortcut has a widget in the window to fire from
    // even with its menu closed.
    form.addAction(action);
  }
  // Also while a find or replace dialog has the focus, never under a modal dialog.
  form.shareWindowKeys();
  const EditCommandsArea& edit = form.editCommands();
  // The lambda keeps a reference to the edit area, so that area must live as long as the form's
  // Edit menu can emit aboutToHide.
  QObject::connect(form.mmEdit, &QMenu::aboutToHide, &form, [&edit] {
    for (QAction* action : {edit.mmiUndo, edit.mmiRedo, edit.mmiCut, edit.mmiCopy, edit.mmiPaste})
      action->setEnabled(true);
  });
}

}  // namespace orvane
