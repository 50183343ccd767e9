#pragma once
// The modeless replace dialog: search and replace texts, whole word and match case; it
// always searches down. Its buttons send find(), replace() and replaceAll().
#include <QDialog>

#include "editor/workspace/TextSearch.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

class TReplaceDialog : public QDialog {
  Q_OBJECT
public:
  static constexpr int MaxTextLength = 255;

  explicit TReplaceDialog(QWidget* parent = nullptr);

  QByteArray findText() const;
  QByteArray replaceText() const;
  SearchOptions options() const;
  void execute();

  QLineEdit* edtFindText = nullptr;
  QLineEdit* edtReplaceText = nullptr;
  QCheckBox* cbWholeWord = nullptr;
  QCheckBox* cbMatchCase = nullptr;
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
