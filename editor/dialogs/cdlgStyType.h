/*
 * Declares the dialog that edits a type or class style rule: a selector name and font, colour,
 * spacing and text properties on tabbed pages, read back together as one TypeRuleValues by
 * values(). The controls are public, so callers can fill them in and read them directly. The
 * private handlers for the font and colour choices are declared next to a showEvent override, and
 * the shared colour chooser is passed in at construction.
 */
#pragma once
#include <QDialog>

#include "editor/dialogs/StyleSheetBuilders.h"

class QComboBox;
class QFontComboBox;
class QLineEdit;
class QTabWidget;

namespace platform {
class SharedColorChooser;
}  // namespace platform

namespace platform {
class ColorBox;
}  // namespace platform

namespace orvane {

// "Type or Class": the selector and fifteen properties of a style rule, on four pages.
class TdlgStyType : public QDialog {
  Q_OBJECT
public:
  TdlgStyType(platform::SharedColorChooser& chooser, QWidget* parent = nullptr);
  TypeRuleValues values() const;

  QTabWidget* pcType;
  QLineEdit* edtTypeName;
  QLineEdit* EditFontFamily;
  QFontComboBox* CBSelectFont;
  QComboBox* CBGenericFont;
  QComboBox* CBFontStyle;
  QComboBox* CBFontWeight;
  QComboBox* CBFontSize;
  QComboBox* cbLineHeight;
  platform::ColorBox* edtStyColor;
  QLineEdit* edtSample;
  platform::ColorBox* edtStyBackground;
  QComboBox* cbStyWordSpacing;
  QComboBox* cbStyLetterSpacing;
  QComboBox* cbStyIndent;
  QComboBox* cbStyWhite;
  QComboBox* cbStyTextAlign;
  QComboBox* cbStyDecoration;
  QComboBox* cbStyCase;
  QComboBox* cbStyVariant;

protected:
  void showEvent(QShowEvent* event) override;

private:
  void FormActivate();
  void CBSelectFontChange(const QString& name);
  void CBGenericFontChange(const QString& name);
  void edtStyColorClick();
  void edtStyBackgroundClick();
  // Held by reference, so the chooser passed to the constructor must outlive the dialog.
  platform::SharedColorChooser& m_chooser;
};

}  // namespace orvane
