#pragma once
// The New File dialog: the name and folder of a new document and, for an HTML page, the
// answers its skeleton is built from.
#include <QDialog>

#include "editor/workspace/PageSkeleton.h"
#include "platform/TColor.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace platform {
class RadioGroup;
}  // namespace platform

namespace platform {
class ColorBox;
class FilePickButton;
}  // namespace platform

namespace orvane {

class TdlgNew : public QDialog {
  Q_OBJECT
public:
  enum FileType { HtmlFile = 0, BlankDocument = 1 };

  // `paneFolder` is the file pane's current folder; the colour squares open `colors`.
  TdlgNew(const QString& paneFolder, platform::SharedColorChooser& colors, QWidget* parent = nullptr);

  FileType fileType() const;
  // The directory text followed directly by the file name text.
  QString path() const;
  PageAnswers answers() const;

  platform::RadioGroup* rgFileType = nullptr;
  QLabel* Label1 = nullptr;
  QLineEdit* edtFileName = nullptr;
  QLabel* Label2 = nullptr;
  QLineEdit* edtDirectory = nullptr;
  QToolButton* rxdeDirectory = nullptr;
  QLabel* Label3 = nullptr;
  QLineEdit* edtTitle = nullptr;
  QLabel* Label4 = nullptr;
  QLineEdit* edtBGImage = nullptr;
  platform::FilePickButton* rxfeBGImage = nullptr;
  QLabel* Label5 = nullptr;
  platform::ColorBox* edtBGColor = nullptr;
  QLabel* Label6 = nullptr;
  platform::ColorBox* edtTextColor = nullptr;
  QLabel* Label7 = nullptr;
  platform::ColorBox* edtLinkColor = nullptr;
  QLabel* Label8 = nullptr;
  platform::ColorBox* edtVLinkColor = nullptr;
  QLabel* Label9 = nullptr;
  platform::ColorBox* edtALinkColor = nullptr;
  QGroupBox* GroupBox1 = nullptr;
  QLabel* Label11 = nullptr;
  QLineEdit* edtMetaDesc = nullptr;
  QLabel* Label12 = nullptr;
  QLineEdit* edtMetaKey = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;

protected:
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  void buildUpperPanel(QWidget* panel);
  void buildLowerPanel(QWidget* panel);
  QLineEdit* addEdit(const char* name, const QString& hint);
  platform::ColorBox* addColorSquare(const char* name, platform::TColor color);

  void FormActivate();
  void OKBtnClick();
  void rxdeDirectoryClick();
  void rxdeDirectoryChange(const QString& folder);
  void rxfeBGImageChange();
  void edtBGColorClick();
  void edtTextColorClick();
  void edtLinkColorClick();
  void edtVLinkColorClick();
  void edtALinkColorClick();
  void pickColor(platform::ColorBox* square);

  QString m_paneFolder;
  QString m_directoryPicked;  // the folder picker's text
  platform::SharedColorChooser& m_colors;
};

}  // namespace orvane
