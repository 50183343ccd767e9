// File > Recent files: the last ten documents opened or saved, newest first, kept for the
// next run byte for byte; a file that is gone shows greyed; an entry opens with its key.
#include <sys/stat.h>

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include "editor/window/MenuKeys.h"
#include "editor/window/RecentFiles.h"
#include "editor/window/corvane.h"
#include "platform/NameBytes.h"
#include "tests/support/FakeUi.h"
#include "tests/support/TestFiles.h"

using namespace platform;
using namespace orvane;

class RecentFilesTest : public QObject {
  Q_OBJECT
private slots:
  void init();
  void cleanup();
  void lastTenOpenedOrSavedNewestFirstKeptForTheNextRun();
  void goneFileIsGreyedAndAnEntryOpensWithItsKey();
  void namesKeptByteForByte();
  void listThatCannotBeWrittenIsReportedOnce();

private:
  // A run of the editor as the program starts it, with its recent files in the test's list.
  void start();
  void finish();
  void openWithDialog(const QString& path);
  // Opens File > Recent files with the keyboard, as the user does: Alt+F, then R.
  QMenu* openRecentMenu();
  QStringList entryTexts(const QMenu* menu) const;
  QString listFile() const { return m_state->filePath("orvane/recent-files"); }

  std::unique_ptr<QTemporaryDir> m_app;
  std::unique_ptr<QTemporaryDir> m_state;
  std::unique_ptr<ByteNamedTemporaryDir> m_docs;
  std::unique_ptr<FakeUi> m_ui;
  TForm1* m_form = nullptr;
};

void RecentFilesTest::init() {
  m_app = std::make_unique<QTemporaryDir>();
  m_state = std::make_unique<QTemporaryDir>();
  m_docs = std::make_unique<ByteNamedTemporaryDir>();
  QVERIFY(copyEditorDataFiles(m_app->path()));
  m_ui = std::make_unique<FakeUi>();
  start();
}

void RecentFilesTest::cleanup() {
  finish();
  m_ui.reset();
  m_docs.reset();
  m_state.reset();
  m_app.reset();
}

void RecentFilesTest::start() {
  m_form = new TForm1(m_app->path());
  assignMenuKeys(*m_form);
  new RecentFiles(m_form, listFile());
  m_form->show();
  m_form->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(m_form));
}

void RecentFilesTest::finish() {
  if (!m_form) return;
  for (TPlusMemo* memo : m_form->Memo) memo->setModifiedFlag(false);
  delete m_form;
  m_form = nullptr;
}

void RecentFilesTest::openWithDialog(const QString& path) {
  m_ui->openChoices.enqueue(FileChoice{path, 1});
  QTest::mouseClick(m_form->sbOpen, Qt::LeftButton);
}

QMenu* RecentFilesTest::openRecentMenu() {
  QMenu* file = m_form->mmFile;
  file->popup(m_form->mapToGlobal(QPoint(0, 0)));
  if (!QTest::qWaitForWindowExposed(file)) return nullptr;
  QTest::keyClick(file, Qt::Key_R);
  auto* recent = m_form->findChild<QMenu*>("mmiRecentFiles");
  if (!recent || !QTest::qWaitForWindowExposed(recent)) return nullptr;
  return recent;
}

QStringList RecentFilesTest::entryTexts(const QMenu* menu) const {
  QStringList texts;
  for (const QAction* action : menu->actions()) texts << action->text();
  return texts;
}

void RecentFilesTest::lastTenOpenedOrSavedNewestFirstKeptForTheNextRun() {
  QStringList expected;
  for (int n = 1; n <= 11; ++n) {
    const QString path = m_docs->path() + QStringLiteral("/page%1.html").arg(n);
    QVERIFY(writeFileBytes(path, "<P>"));
    openWithDialog(path);
    QCOMPARE(m_form->ActiveEdit->text(), path);
    QTest::keyClick(m_form->ActiveMemo, Qt::Key_W, Qt::ControlModifier);  // close it again
    expected.prepend(path);
  }
  // A page typed into the untitled tab and saved under a new name comes first.
  QTest::keyClicks(m_form->ActiveMemo, "new");
  const QString saved = m_docs->path() + "/saved.html";
  m_ui->saveChoices.enqueue(FileChoice{saved, 1});
  QTest::keyClick(m_form->ActiveMemo, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  QCOMPARE(readFileBytes(saved), QByteArray("new"));
  expected.prepend(saved);
  // Opening a listed file again moves it to the top instead of listing it twice.
  openWithDialog(m_docs->path() + "/page5.html");
  expected.move(expected.indexOf(m_docs->path() + "/page5.html"), 0);
  expected = expected.mid(0, 10);

  QStringList texts;
  for (int i = 0; i < expected.size(); ++i) texts << RecentFiles::entryText(i, expected.at(i));
  QCOMPARE(texts.first(), "&1 " + m_docs->path() + "/page5.html");
  QCOMPARE(texts.last(), "1&0 " + m_docs->path() + "/page3.html");
  QMenu* recent = openRecentMenu();
  QVERIFY(recent);
  QCOMPARE(entryTexts(recent), texts);
  recent->hide();
  m_form->mmFile->hide();

  finish();
  start();
  recent = openRecentMenu();
  QVERIFY(recent);
  QCOMPARE(entryTexts(recent), texts);
}

void RecentFilesTest::goneFileIsGreyedAndAnEntryOpensWithItsKey() {
  const QString kept = m_docs->path() + "/kept.html";
  const QString gone = m_docs->path() + "/gone.html";
  for (const QString& path : {kept, gone}) {
    QVERIFY(writeFileBytes(path, "<B>" + path.toUtf8()));
    openWithDialog(path);
  }
  QTest::keyClick(m_form->ActiveMemo, Qt::Key_W, Qt::ControlModifier);
  QTest::keyClick(m_form->ActiveMemo, Qt::Key_W, Qt::ControlModifier);
  QVERIFY(QFile::remove(gone));

  QMenu* recent = openRecentMenu();
  QVERIFY(recent);
  const QList<QAction*> entries = recent->actions();
  QCOMPARE(entries.size(), 2);
  QCOMPARE(entries.at(0)->text(), RecentFiles::entryText(0, gone));
  QVERIFY(!entries.at(0)->isEnabled());
  QVERIFY(entries.at(1)->isEnabled());
  QTest::keyClick(recent, Qt::Key_2);
  QTRY_COMPARE(m_form->ActiveEdit->text(), kept);
  QCOMPARE(m_form->ActiveMemo->bytes(), "<B>" + kept.toUtf8());
  QVERIFY(m_ui->texts("error").isEmpty());
}

// A list an earlier run left holds a name that is not UTF-8 (a Latin-1 "café") and one with
// a line feed; opening another file keeps both, bytes unchanged, behind the new one.
void RecentFilesTest::namesKeptByteForByte() {
  const QByteArray latin1 = m_docs->bytes() + "/caf\xE9.html";
  const QByteArray lineFeed = m_docs->bytes() + "/two\nlines.html";
  QVERIFY(writeFileAt(latin1, "<I>"));
  QVERIFY(writeFileAt(lineFeed, "<U>"));
  QVERIFY(writeFileBytes(listFile(), latin1 + '\0' + lineFeed + '\0'));
  const QString other = m_docs->path() + "/other.html";
  QVERIFY(writeFileBytes(other, "<P>"));
  openWithDialog(other);
  QCOMPARE(readFileBytes(listFile()), QFile::encodeName(other) + '\0' + latin1 + '\0' + lineFeed + '\0');

  QMenu* recent = openRecentMenu();
  QVERIFY(recent);
  const QList<QAction*> entries = recent->actions();
  QCOMPARE(entries.size(), 3);
  QCOMPARE(entries.at(1)->text(), "&2 " + m_docs->path() + "/caf\\xE9.html");
  QCOMPARE(entries.at(2)->text(), "&3 " + m_docs->path() + "/two\\nlines.html");
  // Both exist: a look-up by their bytes finds them.
  QVERIFY(entries.at(1)->isEnabled());
  QVERIFY(entries.at(2)->isEnabled());
  QTest::keyClick(recent, Qt::Key_3);
  QTRY_COMPARE(nameToBytes(m_form->ActiveEdit->text()), lineFeed);
  QCOMPARE(m_form->ActiveMemo->bytes(), QByteArray("<U>"));
}

void RecentFilesTest::listThatCannotBeWrittenIsReportedOnce() {
  // A file stands where the state folder should be.
  QVERIFY(writeFileBytes(m_state->filePath("orvane"), "not a folder"));
  for (const char* name : {"/a.html", "/b.html"}) {
    const QString path = m_docs->path() + name;
    QVERIFY(writeFileBytes(path, "<P>"));
    openWithDialog(path);
    QCOMPARE(m_form->ActiveEdit->text(), path);
  }
  const QStringList warnings = m_ui->texts("warning");
  QCOMPARE(warnings.size(), 1);
  QVERIFY2(warnings.first().startsWith("The list of recent files cannot be kept in " + listFile()),
           qPrintable(warnings.first()));
}

QTEST_MAIN(RecentFilesTest)
#include "recent_files_test.moc"
