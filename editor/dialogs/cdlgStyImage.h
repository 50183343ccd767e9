#pragma once
#include <QDialog>

#include "editor/dialogs/StyleSheetBuilders.h"

class QComboBox;
class QLineEdit;
class QRadioButton;
class QTabWidget;

namespace platform {
class SharedColorChooser;
}  // namespace platform

namespace platform {
class ColorBox;
}  // namespace platform

namespace orvane {

// "Style Sheet Image": position, border, padding, margin, alignment and float of an IMG rule.
class TdlgStyImage : public QDialog {
  Q_OBJECT
public:
  TdlgStyImage(platform::SharedColorChooser& chooser, QWidget* parent = nullptr);
  ImageRuleValues values() const;

  QTabWidget* pgcStyImage;
  QRadioButton* rbRelative;
  QRadioButton* rbAbsolute;
  QRadioButton* rbPosNone;
  QLineEdit* edtPosTop;
  QLineEdit* edtPosRight;
  QLineEdit* edtPosBottom;
  QLineEdit* edtPosLeft;
  QComboBox* cbBorThick;
  QComboBox* cbBorStyle;
  platform::ColorBox* edtBorColor;
  QLineEdit* edtStyImgPad;
  QLineEdit* edtStyImgMar;
  QComboBox* cbStyImgVert;
  QComboBox* cbStyImgWrap;

private:
  void edtBorColorClick();
  platform::SharedColorChooser& m_chooser;
};

}  // namespace orvane
