#pragma once
#include <QDialog>

class QLineEdit;

namespace platform {
class FilePickButton;
}  // namespace platform

namespace orvane {

// "Style Sheet": the path of an external style sheet, picked relative to the page or typed.
class TDlgCSS : public QDialog {
  Q_OBJECT
public:
  // `base` is what a picked file is made relative to: the page's path, or a folder ending in a separator.
  TDlgCSS(const QString& base, QWidget* parent = nullptr);

  QLineEdit* EditFNCss;
  platform::FilePickButton* BtnFnEditCSS;

private:
  void BtnFnEditCSSChange();
  QString m_base;
};

}  // namespace orvane
