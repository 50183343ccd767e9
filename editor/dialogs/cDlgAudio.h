#pragma once
#include <QDialog>

class QLineEdit;

namespace platform {
class RadioGroup;
}  // namespace platform

namespace platform {
class FilePickButton;
}  // namespace platform

namespace orvane {

// "Audio": the background sound's path and the form of its tag.
class TdlgAudio : public QDialog {
  Q_OBJECT
public:
  // `base` is what a picked file is made relative to: the page's path, or a folder ending in a separator.
  TdlgAudio(const QString& base, QWidget* parent = nullptr);

  QLineEdit* EditAudioFn;
  platform::FilePickButton* BtnAudFnEdit;
  platform::RadioGroup* RGAudio;

private:
  void BtnAudFnEditChange();
  QString m_base;
};

}  // namespace orvane
