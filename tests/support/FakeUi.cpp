/*
 * Each scripted call first appends a (kind, text) record to `shown`, then takes its answer from
 * the front of its own queue. An empty queue gives a refusal: Cancel, No, the last button, or no
 * value. reset() empties the records, the beep count and every answer queue, so one object can
 * serve several steps. It leaves the last file specs and the initial colour as they were.
 */
#include "tests/support/FakeUi.h"

using namespace platform;

FakeUi::FakeUi() { m_previous = installUi(this); }

FakeUi::~FakeUi() { installUi(m_previous); }

// An empty kind returns every text; texts("error") returns only the error texts, in the order
// shown.
QStringList FakeUi::texts(const QString& kind) const {
  QStringList result;
  for (const Shown& s : shown)
    if (kind.isEmpty() || s.kind == kind) result << s.text;
  return result;
}

void FakeUi::reset() {
  shown.clear();
  beeps = 0;
  answers.clear();
  buttonChoices.clear();
  lastButtons.clear();
  openChoices.clear();
  saveChoices.clear();
  directories.clear();
  colors.clear();
  inputs.clear();
}

Answer FakeUi::askYesNoCancel(const QString& text) {
  shown.append({"question", text});
  // With no answer queued the three-way question gives Cancel, while askYesNo below gives No.
  return answers.isEmpty() ? Answer::Cancel : answers.dequeue();
}

Answer FakeUi::askYesNo(const QString& text) {
  shown.append({"confirm", text});
  return answers.isEmpty() ? Answer::No : answers.dequeue();
}

int FakeUi::askWithButtons(const QString& text, const QStringList& buttons) {
  shown.append({"buttons", text});
  lastButtons = buttons;
  // With no choice queued the last button wins, e.g. {"Yes","No","Skip"} gives 2.
  if (buttonChoices.isEmpty()) return int(buttons.size()) - 1;
  const QString chosen = buttonChoices.dequeue();
  const int index = int(buttons.indexOf(chosen));
  // A caption not among the buttons is reported and also falls back to the last button, so the
  // command still goes on.
  if (index < 0) qWarning("no button %s among %s", qPrintable(chosen), qPrintable(buttons.join(", ")));
  return index < 0 ? int(buttons.size()) - 1 : index;
}

std::optional<QString> FakeUi::inputText(const QString& caption, const QString& prompt, const QString& value) {
  // Recorded as caption, prompt and starting value joined with "|".
  shown.append({"input", caption + QLatin1Char('|') + prompt + QLatin1Char('|') + value});
  return inputs.isEmpty() ? std::nullopt : inputs.dequeue();
}

std::optional<QString> FakeUi::inputSecret(const QString& caption, const QString& prompt) {
  // Shares the `inputs` queue with inputText, so queued answers must follow the order of calls
  // across both kinds.
  shown.append({"secret", caption + QLatin1Char('|') + prompt});
  return inputs.isEmpty() ? std::nullopt : inputs.dequeue();
}

// The whole spec is kept for checks, while the record's text holds only its filter.
std::optional<FileChoice> FakeUi::openFile(const FileDialogSpec& spec) {
  lastOpenSpec = spec;
  shown.append({"open", spec.filter});
  return openChoices.isEmpty() ? std::nullopt : openChoices.dequeue();
}

std::optional<FileChoice> FakeUi::saveFile(const FileDialogSpec& spec) {
  lastSaveSpec = spec;
  shown.append({"save", spec.filter});
  return saveChoices.isEmpty() ? std::nullopt : saveChoices.dequeue();
}

std::optional<QString> FakeUi::chooseDirectory(const QString& caption, const QString& start) {
  shown.append({"dir", caption + QLatin1Char('|') + start});
  return directories.isEmpty() ? std::nullopt : directories.dequeue();
}

std::optional<QColor> FakeUi::chooseColor(const QColor& initial) {
  lastColorInitial = initial;
  shown.append({"color", initial.name()});
  return colors.isEmpty() ? std::nullopt : colors.dequeue();
}
