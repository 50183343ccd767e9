#pragma once
// The modeless find dialog: a search text, whole word, match case and the direction. It
// stays open beside the editor; each press of Find Next sends find().
#include <QDialog>

#include "editor/workspace/TextSearch.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace platform {
class RadioGroup;
}  // namespace platform

namespace orvane {

class TFindDialog : public QDialog {
  Q_OBJECT
public:
  static constexpr int MaxTextLength = 255;

  explicit TFindDialog(QWidget* parent = nullptr);

  QByteArray findText() const;
  SearchOptions options() const;
  // Shows the dialog (or brings it to the front) with the search text ready for typing.
  void execute();

  QLineEdit* edtFindText = nullptr;
  QCheckBox* cbWholeWord = nullptr;
  QCheckBox* cbMatchCase = nullptr;
  platform::RadioGroup* rgDirection = nullptr;  // "Up" (0), "Down" (1)
  QPushButton* btnFindNext = nullptr;
  QPushButton* btnCancel = nullptr;

signals:
  void find();

private:
  void btnFindNextClick();
  void btnCancelClick();
  void edtFindTextChange();
};

}  // namespace orvane
