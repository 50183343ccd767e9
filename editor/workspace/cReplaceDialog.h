#pragma once
// The modeless replace dialog: search and replace texts, whole word, match case and whole
// document; it always searches down. One dialog serves the program's whole run, so its texts
// and options are remembered meanwhile. Its buttons send find(), replace() and replaceAll().
#include <QDialog>

#include "editor/workspace/TextSearch.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace orvane {

class TReplaceDialog : public QDialog {
  Q_OBJECT
public:
  static constexpr int MaxTextLength = 255;

  explicit TReplaceDialog(QWidget* parent = nullptr);

  QByteArray findText() const;
  QByteArray replaceText() const;
  SearchOptions options() const;
  void execute();
  // The dialog's status line after a Replace All.
  void showReplacedCount(int count);

  QLineEdit* edtFindText = nullptr;
  QLineEdit* edtReplaceText = nullptr;
  QCheckBox* cbWholeWord = nullptr;
  QCheckBox* cbMatchCase = nullptr;
  QCheckBox* cbWholeDocument = nullptr;  // off: Replace All runs from the caret to the end
  QLabel* lblStatus = nullptr;
  QPushButton* btnFindNext = nullptr;
  QPushButton* btnReplace = nullptr;
  QPushButton* btnReplaceAll = nullptr;
  QPushButton* btnCancel = nullptr;

signals:
  void find();
  void replace();
  void replaceAll();

private:
  void btnFindNextClick();
  void btnReplaceClick();
  void btnReplaceAllClick();
  void btnCancelClick();
  void edtFindTextChange();
};

}  // namespace orvane
