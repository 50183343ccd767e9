// Where Open, Save As, the New page dialog and the file pane start: beside the active
// document, else the folder used last, and never the program's own folder (/usr/bin once
// installed), which holds no pages.
#include <QDir>
#include <QLineEdit>
#include <QTabBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include "editor/window/MenuKeys.h"
#include "editor/window/corvane.h"
#include "editor/workspace/cdlgNew.h"
#include "platform/FileSystemControls.h"
#include "tests/support/DialogQueue.h"
#include "tests/support/FakeUi.h"
#include "tests/support/TestFiles.h"

using namespace platform;
using namespace orvane;

class StartFoldersTest : public QObject {
  Q_OBJECT
private slots:
  void init();
  void cleanup();
  void besideTheDocumentNamedAtStart_data();
  void besideTheDocumentNamedAtStart();
  void besideTheActiveDocument_data();
  void besideTheActiveDocument();
  void withoutARememberedFolderTheHomeFolder_data();
  void withoutARememberedFolderTheHomeFolder();

private:
  void addPlaceRows();
  // Starts the editor as the program does (keys, shown, active), optionally on a file.
  void start(const QString& commandLineFile = QString());
  // Runs `place`'s command with the user's key or click and gives the folder it started in.
  QString startFolderOf(const QString& place);
  void rememberFolder(const QString& folder);

  std::unique_ptr<QTemporaryDir> m_app;   // the program's folder, settings included
  std::unique_ptr<QTemporaryDir> m_work;  // documents, home, remembered folder
  std::unique_ptr<FakeUi> m_ui;
  QByteArray m_oldHome;
  TForm1* m_form = nullptr;
};

void StartFoldersTest::init() {
  m_app = std::make_unique<QTemporaryDir>();
  m_work = std::make_unique<QTemporaryDir>();
  QVERIFY(copyEditorDataFiles(m_app->path()));
  QVERIFY(QDir(m_work->path()).mkpath("home"));
  QVERIFY(QDir(m_work->path()).mkpath("site/pages"));
  QVERIFY(QDir(m_work->path()).mkpath("remembered"));
  m_oldHome = qgetenv("HOME");
  qputenv("HOME", QFile::encodeName(m_work->filePath("home")));
  m_ui = std::make_unique<FakeUi>();
}

void StartFoldersTest::cleanup() {
  if (m_form) {
    for (TPlusMemo* memo : m_form->Memo) memo->setModifiedFlag(false);
    delete m_form;
    m_form = nullptr;
  }
  qputenv("HOME", m_oldHome);
  m_ui.reset();
  m_work.reset();
  m_app.reset();
}

void StartFoldersTest::rememberFolder(const QString& folder) {
  QVERIFY(writeFileBytes(m_app->filePath("orvane.ini"), "[Directory]\nDirectoryListBox=" + folder.toUtf8() + "\n"));
}

void StartFoldersTest::start(const QString& commandLineFile) {
  m_form = new TForm1(m_app->path());
  m_form->setCommandLineFile(commandLineFile);
  assignMenuKeys(*m_form);
  m_form->show();
  m_form->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(m_form));
}

QString StartFoldersTest::startFolderOf(const QString& place) {
  if (place == "file pane") return m_form->DirectoryListBox1->directory();
  if (place == "open") {
    QTest::mouseClick(m_form->sbOpen, Qt::LeftButton);
    return m_ui->lastOpenSpec.initialDir;
  }
  if (place == "save as") {
    QTest::keyClick(m_form->ActiveMemo, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    return m_ui->lastSaveSpec.initialDir;
  }
  QString shown;
  DialogQueue dialogs;
  dialogs.then([&](QDialog& d) {
    shown = static_cast<TdlgNew&>(d).edtDirectory->text();
    return int(QDialog::Rejected);
  });
  QTest::keyClick(m_form->ActiveMemo, Qt::Key_N, Qt::ControlModifier);
  return shown;
}

void StartFoldersTest::addPlaceRows() {
  QTest::addColumn<QString>("place");
  for (const char* place : {"open", "save as", "new page", "file pane"}) QTest::newRow(place) << QString(place);
}

void StartFoldersTest::besideTheDocumentNamedAtStart_data() { addPlaceRows(); }

// `orvane ~/site/pages/index.html` with another folder remembered from the last run.
void StartFoldersTest::besideTheDocumentNamedAtStart() {
  QFETCH(QString, place);
  rememberFolder(m_work->filePath("remembered"));
  const QString page = m_work->filePath("site/pages/index.html");
  QVERIFY(writeFileBytes(page, "<HTML>"));
  start(page);
  QCOMPARE(m_form->ActiveEdit->text(), page);
  QCOMPARE(QDir::cleanPath(startFolderOf(place)), m_work->filePath("site/pages"));
}

void StartFoldersTest::besideTheActiveDocument_data() {
  QTest::addColumn<QString>("place");
  for (const char* place : {"open", "save as", "new page"}) QTest::newRow(place) << QString(place);
}

// Two documents opened from two folders; the user goes back to the first one's tab.
void StartFoldersTest::besideTheActiveDocument() {
  QFETCH(QString, place);
  start();
  const QString first = m_work->filePath("site/pages/first.html");
  const QString second = m_work->filePath("remembered/second.html");
  for (const QString& path : {first, second}) {
    QVERIFY(writeFileBytes(path, "<P>"));
    m_ui->openChoices.enqueue(FileChoice{path, 1});
    QTest::mouseClick(m_form->sbOpen, Qt::LeftButton);
  }
  QCOMPARE(m_form->ActiveEdit->text(), second);
  QTabBar* tabs = m_form->pgcEdit->tabBar();
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
  QCOMPARE(m_form->ActiveEdit->text(), first);
  QCOMPARE(QDir::cleanPath(startFolderOf(place)), m_work->filePath("site/pages"));
}

void StartFoldersTest::withoutARememberedFolderTheHomeFolder_data() {
  QTest::addColumn<QString>("place");
  QTest::addColumn<bool>("programFolderRemembered");
  for (const char* place : {"open", "save as", "new page", "file pane"}) {
    QTest::addRow("%s, first run", place) << QString(place) << false;
    // Earlier runs fell back to the program's folder and wrote it back at exit.
    QTest::addRow("%s, program folder remembered", place) << QString(place) << true;
  }
}

void StartFoldersTest::withoutARememberedFolderTheHomeFolder() {
  QFETCH(QString, place);
  QFETCH(bool, programFolderRemembered);
  if (programFolderRemembered) rememberFolder(m_app->path());
  start();
  QCOMPARE(QDir::cleanPath(startFolderOf(place)), m_work->filePath("home"));
}

QTEST_MAIN(StartFoldersTest)
#include "start_folders_test.moc"
