// The settings kept between runs in "orvane.ini" beside the program: read once while the
// window is created, written when the run ends. The custom-button keys are written by the
// custom-button setup itself, never here.
#include <QDir>
#include <QFileInfo>

#include "editor/window/AdvancedArea.h"
#include "editor/window/CustomButtonsArea.h"
#include "editor/window/IntegrationArea.h"
#include "editor/window/PreviewArea.h"
#include "editor/window/ProblemsArea.h"
#include "editor/window/TagListArea.h"
#include "editor/window/ViewArea.h"
#include "editor/window/WritingArea.h"
#include "editor/window/corvane.h"
#include "platform/FileSystemControls.h"
#include "platform/TIniFile.h"

namespace orvane {

using namespace ::platform;

namespace {

const QString kDirectory = QStringLiteral("Directory");
const QString kDirectoryKey = QStringLiteral("DirectoryListBox");

bool sameFolder(const QString& a, const QString& b) { return QDir::cleanPath(a) == QDir::cleanPath(b); }

// The remembered folder. One that no longer exists (or was never a full path) gives the
// home folder, so the file pane and the dialogs always open somewhere real; so does the
// program's own folder (/usr/bin once installed), which earlier versions fell back to and
// wrote back, and which holds no pages.
QString rememberedFolder(const TIniFile& ini, const QString& appPath) {
  const QString folder = ini.ReadString(kDirectory, kDirectoryKey, QString());
  const bool usable = QDir::isAbsolutePath(folder) && QFileInfo(folder).isDir() && !sameFolder(folder, appPath);
  if (usable) return folder;
  return QFileInfo(QDir::homePath()).isDir() ? QDir::homePath() : QDir::rootPath();
}

}  // namespace

QString TForm1::settingsFileName() const { return Places.settingsFile(QStringLiteral("orvane.ini")); }

void TForm1::readSettings() {
  const TIniFile ini(settingsFileName());
  const QString folder = rememberedFolder(ini, AppPath);
  DirectoryListBox1->setDirectory(folder);
  openDialogDir = folder;
  saveDialogDir = folder;
  m_advanced->readSettings(ini);
  m_tagList->readSettings(ini);
  m_integration->readSettings(ini);
  m_customButtons->readSettings(ini);
  m_view->readSettings(ini);
  m_preview->readSettings(ini);
  m_problems->readSettings(ini);
  m_writing->readSettings(ini);
}

void TForm1::writeSettings() {
  TIniFile ini(settingsFileName());
  ini.WriteString(kDirectory, kDirectoryKey, DirectoryListBox1->directory());
  m_advanced->writeSettings(ini);
  m_tagList->writeSettings(ini);
  m_integration->writeSettings(ini);
  m_view->writeSettings(ini);
  m_preview->writeSettings(ini);
  m_problems->writeSettings(ini);
  m_writing->writeSettings(ini);
}

Dialect TForm1::dialect() const { return m_writing->dialect(); }

QString TForm1::pageLanguage() const { return m_writing->pageLanguage(); }

}  // namespace orvane
