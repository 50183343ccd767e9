#pragma once
#include <QDialog>

class QCheckBox;
class QLineEdit;

namespace platform {
class FilePickButton;
}  // namespace platform

namespace orvane {

using namespace ::platform;

// "Image": the picture's source, picked relative to the page, or typed.
class TDlgImagePick : public QDialog {
  Q_OBJECT
public:
  // `base` is what a picked file is made relative to: the page's path, or a folder ending in a separator.
  TDlgImagePick(const QString& base, QWidget* parent = nullptr);
  // The file last picked, "" when none was.
  QString pickedFile() const;

  QLineEdit* EditImageFn;
  FilePickButton* FilenameEdit1;
  QCheckBox* cbBackground;

private:
  void FilenameEdit1Change();
  QString m_base;
};

}  // namespace orvane
