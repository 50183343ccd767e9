/*
 * Declares the Font dialog, whose controls are public so the caller can read or preset them, and
 * whose values() gathers them into a FontValues. The colour chooser is held by reference, so it
 * must outlive the dialog.
 */
#pragma once
#include <QDialog>

#include "editor/dialogs/ElementBuilders.h"

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLineEdit;

namespace platform {
class SharedColorChooser;
}  // namespace platform

namespace platform {
class ColorBox;
class UpDown;
}  // namespace platform

namespace orvane {

// "Font": face list, size and colour of a FONT tag.
class TDlgFont : public QDialog {
  Q_OBJECT
public:
  TDlgFont(platform::SharedColorChooser& chooser, QWidget* parent = nullptr);
  FontValues values() const;

  QLineEdit* edtFont;
  QFontComboBox* cbFontSelect;
  QComboBox* cbGenericFont;
  QLineEdit* EditFontSize;
  platform::UpDown* UpDown1;
  QCheckBox* CheckBoxColor;
  platform::ColorBox* EditColor;

private:
  void cbFontSelectChange(const QString& name);
  void cbGenericFontChange(const QString& name);
  void EditColorClick();
  platform::SharedColorChooser& m_chooser;
};

}  // namespace orvane
