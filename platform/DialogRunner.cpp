#include "platform/DialogRunner.h"

namespace platform {

namespace {
DialogScript& currentScript() {
  static DialogScript script;
  return script;
}
}  // namespace

int execDialog(QDialog& dialog) {
  if (currentScript()) {
    // Copy first: a script may install the next one while it runs.
    DialogScript script = currentScript();
    return script(dialog);
  }
  return dialog.exec();
}

DialogScript installDialogScript(DialogScript script) {
  DialogScript previous = currentScript();
  currentScript() = std::move(script);
  return previous;
}

}  // namespace platform
