#pragma once
#include <QDialog>

#include "editor/dialogs/ElementBuilders.h"

class ColorBox;
class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLineEdit;
class SharedColorChooser;
class UpDown;

// "Font": face list, size and colour of a FONT tag.
class TDlgFont : public QDialog {
  Q_OBJECT
public:
  TDlgFont(SharedColorChooser& chooser, QWidget* parent = nullptr);
  FontValues values() const;

  QLineEdit* edtFont;
  QFontComboBox* cbFontSelect;
  QComboBox* cbGenericFont;
  QLineEdit* EditFontSize;
  UpDown* UpDown1;
  QCheckBox* CheckBoxColor;
  ColorBox* EditColor;

private:
  void cbFontSelectChange(const QString& name);
  void cbGenericFontChange(const QString& name);
  void EditColorClick();
  SharedColorChooser& m_chooser;
};
