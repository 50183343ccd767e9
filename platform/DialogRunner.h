#pragma once
// Every modal dialog of the programs is shown through execDialog(), so tests can fill a
// real dialog's controls and press OK or Cancel instead of waiting for a person.
#include <QDialog>
#include <functional>

namespace platform {

using DialogScript = std::function<int(QDialog& dialog)>;

// Shows `dialog` modally (or hands it to the installed script); QDialog::Accepted or Rejected.
int execDialog(QDialog& dialog);
// Installs a script that runs in place of exec(); an empty one restores exec(). Returns the previous one.
DialogScript installDialogScript(DialogScript script);

}  // namespace platform
