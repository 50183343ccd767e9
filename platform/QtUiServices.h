/*
 * Each call runs a modal Qt dialog and waits for the answer. Message boxes show their text as
 * plain text and cut it in the middle past 2000 characters.
 */
#pragma once
#include "platform/UiServices.h"

namespace platform {

// The real dialogs: Qt's message boxes, input box and file, folder and colour choosers.
class QtUiServices : public UiServices {
public:
  void beep() override;
  void showMessage(const QString& text) override;
  void showError(const QString& text) override;
  void showWarning(const QString& text) override;
  Answer askYesNoCancel(const QString& text) override;
  Answer askYesNo(const QString& text) override;
  // Returns the index of the clicked caption. Escape, or closing the box, gives the last index,
  // and an empty list gives -1.
  int askWithButtons(const QString& text, const QStringList& buttons) override;
  std::optional<QString> inputText(const QString& caption, const QString& prompt, const QString& value) override;
  std::optional<QString> inputSecret(const QString& caption, const QString& prompt) override;
  std::optional<FileChoice> openFile(const FileDialogSpec& spec) override;
  std::optional<FileChoice> saveFile(const FileDialogSpec& spec) override;
  std::optional<QString> chooseDirectory(const QString& caption, const QString& start) override;
  std::optional<QColor> chooseColor(const QColor& initial) override;
};

}  // namespace platform
