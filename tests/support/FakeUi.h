#pragma once
// A scripted stand-in for the system dialogs: records every text shown and answers each
// question, file dialog, colour and input box from queues the test fills.
#include <QColor>
#include <QList>
#include <QQueue>
#include <QString>
#include <QStringList>

#include "platform/UiServices.h"

using namespace platform;

class FakeUi : public UiServices {
public:
  FakeUi();
  ~FakeUi() override;

  struct Shown {
    QString kind;  // "message", "error", "warning", "question", "confirm", "buttons", "input", "open", "save", "dir",
                   // "color"
    QString text;
  };

  // What was shown, in order.
  QList<Shown> shown;
  int beeps = 0;

  // Answers, taken in order; an empty queue answers Cancel / nothing.
  QQueue<Answer> answers;
  // Buttons chosen in askWithButtons, by caption; an empty queue chooses the last button.
  QQueue<QString> buttonChoices;
  QStringList lastButtons;
  QQueue<std::optional<FileChoice>> openChoices;
  QQueue<std::optional<FileChoice>> saveChoices;
  QQueue<std::optional<QString>> directories;
  QQueue<std::optional<QColor>> colors;
  QQueue<std::optional<QString>> inputs;
  // Last specs handed to the file dialogs, and the colour the chooser opened on.
  FileDialogSpec lastOpenSpec;
  FileDialogSpec lastSaveSpec;
  QColor lastColorInitial;

  QStringList texts(const QString& kind = QString()) const;
  QString lastText() const { return shown.isEmpty() ? QString() : shown.last().text; }
  void reset();

  void beep() override { ++beeps; }
  void showMessage(const QString& text) override { shown.append({"message", text}); }
  void showError(const QString& text) override { shown.append({"error", text}); }
  void showWarning(const QString& text) override { shown.append({"warning", text}); }
  Answer askYesNoCancel(const QString& text) override;
  Answer askYesNo(const QString& text) override;
  int askWithButtons(const QString& text, const QStringList& buttons) override;
  std::optional<QString> inputText(const QString& caption, const QString& prompt, const QString& value) override;
  // Answered from `inputs` as well; recorded as "secret" without any value.
  std::optional<QString> inputSecret(const QString& caption, const QString& prompt) override;
  std::optional<FileChoice> openFile(const FileDialogSpec& spec) override;
  std::optional<FileChoice> saveFile(const FileDialogSpec& spec) override;
  std::optional<QString> chooseDirectory(const QString& caption, const QString& start) override;
  std::optional<QColor> chooseColor(const QColor& initial) override;

private:
  UiServices* m_previous = nullptr;
};
