#pragma once
// The frame wizard ("Frames"): a layout, the settings of each of its frames on a tab page
// of its own, and a preview of the layout.
#include <QDialog>
#include <QList>
#include <array>

#include "editor/dialogs/FrameBuilder.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;

namespace platform {
class FilePickButton;
}  // namespace platform

namespace orvane {

class FramePreview;

class TDlgFrame : public QDialog {
  Q_OBJECT
public:
  // `documentPath` (the active document's full path, "" when untitled) and `paneFolder`
  // (the file pane's folder) are the bases of the URLs of picked files.
  TDlgFrame(const QString& documentPath, const QString& paneFolder, QWidget* parent = nullptr);

  // The layout box's text and the four frames' settings, as the builder takes them.
  QString layoutText() const;
  FrameSlots frames() const;

  void FormActivate();
  void CBox1Change();
  void PageControl2Change();
  void CBF1WidthChange();
  void CBF1HeightChange();
  void CBF2WidthChange();
  void CBF2HeightChange();
  void CBF3HeightChange();
  void BtnF1URLChange();
  void BtnF2URLChange();
  void BtnF3URLChange();
  void BtnF4URLChange();

  // The controls of one frame's tab page (EditF1Name, EditF1URL, BtnF1URL, CBF1Scroll,
  // CBF1Resize, CBF1Width, CBF1Height for frame 1, and so on).
  struct FramePage {
    QWidget* page = nullptr;
    QLineEdit* name = nullptr;
    QLineEdit* url = nullptr;
    platform::FilePickButton* picker = nullptr;
    QComboBox* scroll = nullptr;
    QCheckBox* resize = nullptr;
    QComboBox* width = nullptr;
    QComboBox* height = nullptr;
    QList<QWidget*> captions;  // of name, URL and scrolling
    QLabel* widthCaption = nullptr;
    QLabel* heightCaption = nullptr;
  };

  // A size box and its caption, enabled together.
  static void enableSizeBox(QComboBox* box, QLabel* caption, bool enabled);

  QLabel* Label1;
  QLabel* Label2;
  QComboBox* CBox1;
  QTabWidget* PageControl2;
  std::array<FramePage, 4> Frame;
  FramePreview* pnlPreview;

private:
  FramePage buildPage(int n);
  void reset();
  void enableFrame(FramePage& page, bool enabled);
  void layOutPreview(int layout);
  void frame4Rule();
  void urlPicked(int n);
  // d of the size rules: the whole number the first character of a size box forms.
  static int sizeDigit(const QComboBox* box);

  QString m_documentPath;
  QString m_paneFolder;
  bool m_settingUp = false;  // the reset and the layout change set texts without running the size rules
};

}  // namespace orvane
