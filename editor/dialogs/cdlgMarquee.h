/*
 * Declares the marquee dialog. Qt widgets and the platform classes are only forward-declared, and
 * AdvancedBuilders.h supplies the MarqueeValues type that values() returns.
 */
#pragma once
#include <QDialog>

#include "editor/dialogs/AdvancedBuilders.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace platform {
class RadioGroup;
class SharedColorChooser;
}  // namespace platform

namespace platform {
class ColorBox;
}  // namespace platform

namespace orvane {

// "Marquee": every attribute of a scrolling MARQUEE element and its text.
class TDlgMarquee : public QDialog {
  Q_OBJECT
public:
  TDlgMarquee(platform::SharedColorChooser& chooser, QWidget* parent = nullptr);
  MarqueeValues values() const;
  // The scrolling text is kept out of MarqueeValues and read through here separately.
  QString text() const;

  QLineEdit* EditText;
  QCheckBox* CheckBoxBGColor;
  platform::ColorBox* EditBGColor;
  platform::RadioGroup* RadioGroupDirect;
  QCheckBox* CheckBoxLoop;
  QLineEdit* EditLoop;
  platform::RadioGroup* RadioGroupBehav;
  QLineEdit* EditHeight;
  QCheckBox* CBHeightPer;
  QLineEdit* EditWidth;
  QCheckBox* CBWidthPer;
  QComboBox* ComboAlign;
  QLineEdit* EditSA;
  QLineEdit* EditSD;
  QLineEdit* EditHSpace;
  QLineEdit* EditVSpace;

private:
  void EditBGColorClick();
  // Held by reference, so the chooser passed to the constructor has to outlive the dialog.
  platform::SharedColorChooser& m_chooser;
};

}  // namespace orvane
