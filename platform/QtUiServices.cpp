#include "platform/QtUiServices.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace platform {

namespace {

// Room in a title bar for the window icon and the close, minimise and maximise buttons.
constexpr int kTitleBarButtonsWidth = 160;
QString title() { return QApplication::applicationName(); }

std::optional<FileChoice> runFileDialog(const FileDialogSpec& spec, QFileDialog::AcceptMode mode, QWidget* parent) {
  QFileDialog dialog(parent, spec.caption, spec.initialDir);
  dialog.setAcceptMode(mode);
  dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  // The program asks its own overwrite question where it has one.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  const QStringList filters = qtFilterList(spec.filter);
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    const int index = qBound(1, spec.filterIndex, int(filters.size()));
    dialog.selectNameFilter(filters.at(index - 1));
  }
  if (!spec.defaultSuffix.isEmpty()) dialog.setDefaultSuffix(spec.defaultSuffix);
  if (!spec.fileName.isEmpty()) dialog.selectFile(spec.fileName);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  FileChoice choice;
  choice.path = dialog.selectedFiles().first();
  choice.filterIndex = int(filters.indexOf(dialog.selectedNameFilter())) + 1;
  if (choice.filterIndex < 1) choice.filterIndex = 1;
  return choice;
}

// A message carries names, page text and server replies as they are: shown as plain text,
// never read as mark-up, and cut short in the middle when it is absurdly long (a file name
// pasted from a page), so the box still fits on the screen.
QString shownText(const QString& text) {
  constexpr qsizetype kLongest = 2000;
  if (text.size() <= kLongest) return text;
  return text.left(kLongest / 2) + QStringLiteral(" \u2026 ") + text.right(kLongest / 2);
}

QMessageBox::StandardButton runBox(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                   QMessageBox::StandardButtons buttons,
                                   QMessageBox::StandardButton defaultButton = QMessageBox::NoButton) {
  QMessageBox box(icon, title(), shownText(text), buttons, parent);
  box.setTextFormat(Qt::PlainText);
  if (defaultButton != QMessageBox::NoButton) box.setDefaultButton(defaultButton);
  return QMessageBox::StandardButton(box.exec());
}

Answer toAnswer(QMessageBox::StandardButton button) {
  if (button == QMessageBox::Yes) return Answer::Yes;
  if (button == QMessageBox::No) return Answer::No;
  return Answer::Cancel;
}
}  // namespace

void QtUiServices::beep() { QApplication::beep(); }

void QtUiServices::showMessage(const QString& text) {
  // Information and refusals come in a plain box: no icon, only OK.
  runBox(dialogParent(), QMessageBox::NoIcon, text, QMessageBox::Ok);
}

void QtUiServices::showError(const QString& text) {
  runBox(dialogParent(), QMessageBox::Critical, text, QMessageBox::Ok);
}

void QtUiServices::showWarning(const QString& text) {
  runBox(dialogParent(), QMessageBox::Warning, text, QMessageBox::Ok);
}

Answer QtUiServices::askYesNoCancel(const QString& text) {
  return toAnswer(runBox(dialogParent(), QMessageBox::Warning, text,
                         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes));
}

Answer QtUiServices::askYesNo(const QString& text) {
  const auto button =
      runBox(dialogParent(), QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
  return button == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

int QtUiServices::askWithButtons(const QString& text, const QStringList& buttons) {
  QMessageBox box(QMessageBox::Warning, title(), shownText(text), QMessageBox::NoButton, dialogParent());
  box.setTextFormat(Qt::PlainText);
  QList<QAbstractButton*> added;
  for (const QString& caption : buttons) added << box.addButton(caption, QMessageBox::ActionRole);
  if (added.isEmpty()) return -1;
  // The last button changes nothing (Cancel, Later): Enter and Escape both take it, so a
  // key pressed without reading loses nothing.
  box.setDefaultButton(qobject_cast<QPushButton*>(added.last()));
  box.setEscapeButton(added.last());
  box.exec();
  const qsizetype chosen = added.indexOf(box.clickedButton());
  return int(chosen < 0 ? added.size() - 1 : chosen);
}

std::optional<QString> QtUiServices::inputText(const QString& caption, const QString& prompt, const QString& value) {
  QInputDialog dialog(dialogParent());
  dialog.setWindowTitle(caption);
  dialog.setLabelText(prompt);
  dialog.setTextValue(value);
  // Wide enough that the window system need not cut the caption short ("New d... under"):
  // the title's text plus room for the title bar's icon and buttons.
  QFont titleFont = dialog.font();
  titleFont.setBold(true);
  const int wanted = QFontMetrics(titleFont).horizontalAdvance(caption) * 5 / 4 + kTitleBarButtonsWidth;
  // The dialog's layout fixes its own minimum size, so the width goes to the entry field.
  dialog.sizeHint();  // builds the layout and its children
  if (auto* field = dialog.findChild<QLineEdit*>()) field->setMinimumWidth(wanted);
  if (auto* label = dialog.findChild<QLabel*>()) label->setTextFormat(Qt::PlainText);  // a name is no mark-up
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.textValue();
}

std::optional<QString> QtUiServices::inputSecret(const QString& caption, const QString& prompt) {
  QInputDialog dialog(dialogParent());
  dialog.setWindowTitle(caption);
  dialog.setLabelText(prompt);
  dialog.setTextEchoMode(QLineEdit::Password);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.textValue();
}

std::optional<FileChoice> QtUiServices::openFile(const FileDialogSpec& spec) {
  return runFileDialog(spec, QFileDialog::AcceptOpen, dialogParent());
}

std::optional<FileChoice> QtUiServices::saveFile(const FileDialogSpec& spec) {
  return runFileDialog(spec, QFileDialog::AcceptSave, dialogParent());
}

std::optional<QString> QtUiServices::chooseDirectory(const QString& caption, const QString& start) {
  const QString dir = QFileDialog::getExistingDirectory(dialogParent(), caption, start);
  if (dir.isEmpty()) return std::nullopt;
  return dir;
}

std::optional<QColor> QtUiServices::chooseColor(const QColor& initial) {
  const QColor color = QColorDialog::getColor(initial, dialogParent());
  if (!color.isValid()) return std::nullopt;
  return color;
}

}  // namespace platform
