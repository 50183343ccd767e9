#pragma once
#include <QDialog>

class QCheckBox;
class QLineEdit;

namespace platform {
class FilePickButton;
}  // namespace platform

namespace orvane {

// "Image": the picture's source, picked relative to the page, or typed.
class TDlgImagePick : public QDialog {
  Q_OBJECT
public:
  // `base` is what a picked file is made relative to: the page's path, or a folder ending in a separator.
  // `askAlt`: the page is written as HTML5, where every picture carries a text alternative.
  TDlgImagePick(const QString& base, bool askAlt = false, QWidget* parent = nullptr);
  // The file last picked, "" when none was.
  QString pickedFile() const;

  QLineEdit* EditImageFn;
  platform::FilePickButton* FilenameEdit1;
  QCheckBox* cbBackground;
  // The picture's text alternative; picking a file offers its name's stem.
  QLineEdit* EditAlt;

private:
  void FilenameEdit1Change();
  QString m_base;
  QString m_offeredAlt;
};

}  // namespace orvane
