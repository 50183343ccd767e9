// The settings kept between runs in "orvane.ini" beside the program: read once while the
// window is created, written when the run ends. The custom-button keys are written by the
// custom-button setup itself, never here.
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QToolButton>
#include <algorithm>

#include "editor/workspace/corvane.h"
#include "platform/FileSystemControls.h"
#include "platform/RadioGroup.h"
#include "platform/TIniFile.h"

namespace {

const QString kDirectory = QStringLiteral("Directory");
const QString kDirectoryKey = QStringLiteral("DirectoryListBox");
const QString kAudio = QStringLiteral("DandDAudio");
const QString kAudioKey = QStringLiteral("ItemIndex");
const QString kTagLists = QStringLiteral("TagLists");
const QString kNetscape = QStringLiteral("Netscape");
const QString kLocation = QStringLiteral("Location");
const QString kCustom = QStringLiteral("CustomButton");

// The remembered folder; one that no longer exists (or was never a full path) gives the
// program's own folder, so the file pane and the dialogs always open somewhere real.
QString rememberedFolder(const TIniFile& ini, const QString& appPath) {
  const QString folder = ini.ReadString(kDirectory, kDirectoryKey, appPath);
  return QDir::isAbsolutePath(folder) && QFileInfo(folder).isDir() ? folder : appPath;
}

void setBoxText(QComboBox* box, const QString& text) {
  if (box) box->setCurrentText(text);
}

}  // namespace

QString TForm1::settingsFileName() const { return Places.settingsFile(QStringLiteral("orvane.ini")); }

void TForm1::readSettings() {
  const TIniFile ini(settingsFileName());
  DirectoryListBox1->setDirectory(rememberedFolder(ini, AppPath));
  openDialogDir = rememberedFolder(ini, AppPath);
  saveDialogDir = rememberedFolder(ini, AppPath);

  const int audio = std::clamp(ini.ReadInteger(kAudio, kAudioKey, 1), -1, 3);
  if (rgDandDAudio) rgDandDAudio->setItemIndex(audio);

  setBoxText(cbTagList1, ini.ReadString(kTagLists, QStringLiteral("TagList1"), QString()));
  setBoxText(cbTagList2, ini.ReadString(kTagLists, QStringLiteral("TagList2"), QString()));

  NetscapeLocation = ini.ReadString(kNetscape, kLocation, QString());

  for (int n = 1; n <= 10; ++n) {
    const QString number = QString::number(n);
    const QString caption = ini.ReadString(kCustom, QStringLiteral("Caption") + number, number);
    CustomOpen[n - 1] = ini.ReadString(kCustom, QStringLiteral("C%1Open").arg(n), QString());
    CustomClose[n - 1] = ini.ReadString(kCustom, QStringLiteral("C%1Close").arg(n), QString());
    if (QToolButton* button = sbC[n - 1]) {
      button->setText(caption);
      // Only a button with an opening text has anything to insert.
      button->setEnabled(!CustomOpen[n - 1].isEmpty());
    }
  }
}

void TForm1::writeSettings() {
  TIniFile ini(settingsFileName());
  ini.WriteString(kDirectory, kDirectoryKey, DirectoryListBox1->directory());
  if (rgDandDAudio) ini.WriteInteger(kAudio, kAudioKey, rgDandDAudio->itemIndex());
  if (cbTagList1) ini.WriteString(kTagLists, QStringLiteral("TagList1"), cbTagList1->currentText());
  if (cbTagList2) ini.WriteString(kTagLists, QStringLiteral("TagList2"), cbTagList2->currentText());
  ini.WriteString(kNetscape, kLocation, NetscapeLocation);
}
