// orvane.ini: what a start reads into the window, what the end of the run writes back, and
// that the lines the program does not own survive.
#include <QComboBox>
#include <QDir>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include "editor/window/Areas.h"
#include "editor/window/corvane.h"
#include "platform/FileSystemControls.h"
#include "platform/RadioGroup.h"
#include "tests/support/FakeUi.h"
#include "tests/support/TestFiles.h"

using namespace platform;
using namespace orvane;

// Each test slot gets a fresh temporary folder and fake UI from init, and cleanup ends any editor
// still running, so no test sees another test's orvane.ini.
class SettingsTest : public QObject {
  Q_OBJECT
private slots:
  void init();
  void cleanup();
  void firstRunWithoutFile();
  void readsEverySettingAndKeepsForeignLines();
  void itemIndex_data();
  void itemIndex();
  void missingFolderFallsBackAndRestIsRead();
  void changedFolderIsShownNextTime();
  void unwritableFileIsReported();

private:
  // The editor is handed m_dir's path, so this is the settings file it reads when built and writes
  // when closed.
  QString iniPath() const { return m_dir->filePath("orvane.ini"); }
  // Starts the editor on the test folder; ends the run of the previous one first.
  TForm1* start();
  // Ends the run as the close box does.
  void finish();
  // Replaced in every init, so the previous test's folder is deleted and each test starts without
  // an orvane.ini unless it writes one.
  std::unique_ptr<QTemporaryDir> m_dir;
  // Created in init and deleted in cleanup; it collects the error texts the editor reports, which
  // unwritableFileIsReported reads only after finish.
  FakeUi* m_ui = nullptr;
  // Null whenever no editor is running; finish relies on this to be a no-op when called twice.
  TForm1* m_form = nullptr;
};

void SettingsTest::init() {
  m_dir = std::make_unique<QTemporaryDir>();
  m_ui = new FakeUi;
}

// finish must come before the fake UI is deleted, because closing the editor writes the file and
// may still report an error through it.
void SettingsTest::cleanup() {
  finish();
  delete m_ui;
  m_ui = nullptr;
}

// Finishing first makes the previous editor write its settings before the new one reads them;
// changedFolderIsShownNextTime depends on that order.
TForm1* SettingsTest::start() {
  finish();
  m_form = new TForm1(m_dir->path());
  return m_form;
}

// The null check lets both a test and cleanup call this. close() comes before delete because
// closing is what writes orvane.ini; the file does not exist until then.
void SettingsTest::finish() {
  if (!m_form) return;
  m_form->close();
  delete m_form;
  m_form = nullptr;
}

void SettingsTest::firstRunWithoutFile() {
  TForm1* form = start();
  // The home folder: the program's own holds no pages.
  const QString home = QDir::cleanPath(QDir::homePath());
  QCOMPARE(QDir::cleanPath(form->DirectoryListBox1->directory()), home);
  QCOMPARE(QDir::cleanPath(form->openDialogDir), home);
  QCOMPARE(QDir::cleanPath(form->saveDialogDir), home);
  // With no file, the group starts on item 1, whose caption is "IE".
  QVERIFY(form->advanced().rgDandDAudio);
  QCOMPARE(form->advanced().rgDandDAudio->itemIndex(), 1);
  QCOMPARE(form->advanced().rgDandDAudio->itemText(1), "IE");
  QCOMPARE(form->tagList().cbTagList1->currentText(), "");
  QCOMPARE(form->tagList().cbTagList2->currentText(), "");
  QCOMPARE(form->integration().NetscapeLocation, "");
  // Without a file, every button's caption is its 1-based number, from "1" to "10", and no button
  // can be clicked.
  for (int n = 1; n <= 10; ++n) {
    QCOMPARE(form->customButtons().sbC[n - 1]->text(), QString::number(n));
    QVERIFY(!form->customButtons().sbC[n - 1]->isEnabled());
  }
  QVERIFY(!QFile::exists(iniPath()));
  finish();
  // With no file to copy from, the written file uses LF line ends. Language comes from
  // WritingArea::localeLanguage(), so the expected bytes do not depend on the machine's locale.
  QCOMPARE(readFileBytes(iniPath()), "[Directory]\nDirectoryListBox=" + home.toUtf8() +
                                         "\n[DandDAudio]\nItemIndex=1\n[TagLists]\nTagList1=\nTagList2=\n"
                                         "[Netscape]\nLocation=\n[Options]\nLineNumbers=1\nNewLineEnds=CRLF\nZoom=0\n"
                                         "CheckAsYouType=1\nTidyConfig=\n[Preview]\nShown=0\nWidth=480\nScripts=1\n"
                                         "[Writing]\nHTML5=0\nLanguage=" +
                                         WritingArea::localeLanguage().toUtf8() + "\nEndTags=1\nCompletion=1\n");
  // (The missing list files of this bare folder are reported by their own area.)
  QVERIFY(m_ui->texts("error").filter("orvane.ini").isEmpty());
}

void SettingsTest::readsEverySettingAndKeepsForeignLines() {
  const QString folder = m_dir->filePath("site");
  QVERIFY(QDir().mkpath(folder));
  // A hand-made file with CRLF line ends, a comment, lowercase keys, spaces around '=', a quoted
  // caption and a section the program does not read.
  const QByteArray custom =
      "; set up by hand\r\n"
      "[CustomButton]\r\n"
      "Caption1=Em\r\n"
      "C1Open=<EM>\r\n"
      "C1Close=</EM>\r\n"
      "Caption3=Hi\r\n"
      "C3Open=\r\n"
      "C3Close=</X>\r\n"
      "caption10 = \"  Ten \"\r\n"
      "c10open=<TT>\r\n"
      "\r\n"
      "[Unknown]\r\n"
      "Anything=kept\r\n";
  // The section and key names are lowercase here, yet they are still read below, so the lookup
  // ignores case.
  writeFileBytes(iniPath(), custom + "[directory]\r\ndirectorylistbox=" + folder.toUtf8() +
                                "\r\n[DandDAudio]\r\nItemIndex=2\r\n[TagLists]\r\nTagList1=<B>..</B>\r\n"
                                "TagList2=not in the list\r\n[Netscape]\r\nLocation=/opt/netscape/netscape\r\n");
  TForm1* form = start();
  QCOMPARE(QDir::cleanPath(form->DirectoryListBox1->directory()), QDir::cleanPath(folder));
  QCOMPARE(form->openDialogDir, folder);
  QCOMPARE(form->saveDialogDir, folder);
  QCOMPARE(form->advanced().rgDandDAudio->itemIndex(), 2);
  QCOMPARE(form->tagList().cbTagList1->currentText(), "<B>..</B>");
  // A text that is not one of the combo box's items is still shown as the current text.
  QCOMPARE(form->tagList().cbTagList2->currentText(), "not in the list");
  QCOMPARE(form->integration().NetscapeLocation, "/opt/netscape/netscape");

  // Slot index 0 holds Caption1/C1Open/C1Close, so button n is sbC[n - 1].
  QCOMPARE(form->customButtons().sbC[0]->text(), "Em");
  QVERIFY(form->customButtons().sbC[0]->isEnabled());
  QCOMPARE(form->customButtons().CustomOpen[0], "<EM>");
  QCOMPARE(form->customButtons().CustomClose[0], "</EM>");
  // A caption with no opening text: shown, but nothing to insert.
  QCOMPARE(form->customButtons().sbC[2]->text(), "Hi");
  QVERIFY(!form->customButtons().sbC[2]->isEnabled());
  QCOMPARE(form->customButtons().CustomClose[2], "</X>");
  // The quotes are stripped but the spaces inside them are kept, and the spaces around '=' in
  // "caption10 = " are ignored.
  QCOMPARE(form->customButtons().sbC[9]->text(), "  Ten ");
  QVERIFY(form->customButtons().sbC[9]->isEnabled());
  // Button 2 has no keys at all, so it keeps its number as caption and stays disabled.
  QCOMPARE(form->customButtons().sbC[1]->text(), "2");
  QVERIFY(!form->customButtons().sbC[1]->isEnabled());

  form->advanced().rgDandDAudio->setItemIndex(0);
  form->tagList().cbTagList1->setCurrentText("<I>..</I>");
  form->integration().NetscapeLocation = "";
  // In the expected bytes, the CRLF ends of the file are used for the added sections too. The
  // "[directory]" header keeps its spelling, while the key is written as DirectoryListBox with the
  // cleaned folder path.
  finish();
  // Only the five keys change and the view and writing options are added; the custom buttons, the
  // comment and the unknown section stay.
  QCOMPARE(readFileBytes(iniPath()),
           custom + "[directory]\r\nDirectoryListBox=" + QDir::cleanPath(folder).toUtf8() +
               "\r\n[DandDAudio]\r\nItemIndex=0\r\n[TagLists]\r\nTagList1=<I>..</I>\r\n"
               "TagList2=not in the list\r\n[Netscape]\r\nLocation=\r\n[Options]\r\n"
               "LineNumbers=1\r\nNewLineEnds=CRLF\r\nZoom=0\r\nCheckAsYouType=1\r\nTidyConfig=\r\n"
               "[Preview]\r\nShown=0\r\nWidth=480\r\nScripts=1\r\n[Writing]\r\nHTML5=0\r\nLanguage=" +
               WritingArea::localeLanguage().toUtf8() + "\r\nEndTags=1\r\nCompletion=1\r\n");
}

// Each row pairs the raw ItemIndex text with the item the group must show; the same index must
// then be written back.
void SettingsTest::itemIndex_data() {
  QTest::addColumn<QByteArray>("value");
  QTest::addColumn<int>("chosen");
  QTest::newRow("7 chooses L") << QByteArray("7") << 3;
  QTest::newRow("-5 chooses nothing") << QByteArray("-5") << -1;
  QTest::newRow("not a number gives IE") << QByteArray("x") << 1;
  QTest::newRow("hexadecimal") << QByteArray("$2") << 2;
}

void SettingsTest::itemIndex() {
  QFETCH(QByteArray, value);
  QFETCH(int, chosen);
  // A file with only this one section; everything else falls back to its default.
  writeFileBytes(iniPath(), "[DandDAudio]\nItemIndex=" + value + "\n");
  TForm1* form = start();
  QCOMPARE(form->advanced().rgDandDAudio->itemIndex(), chosen);
  finish();
  // The check uses contains() rather than equality, because finish also writes every other
  // section.
  QVERIFY(readFileBytes(iniPath()).contains("[DandDAudio]\nItemIndex=" + QByteArray::number(chosen) + "\n"));
}

void SettingsTest::missingFolderFallsBackAndRestIsRead() {
  writeFileBytes(iniPath(),
                 "[Directory]\nDirectoryListBox=" + m_dir->filePath("gone").toUtf8() +
                     "\n[TagLists]\nTagList2=<P>\n[Netscape]\nLocation=/usr/bin/ns\n[CustomButton]\nC4Open=<Q>\n");
  TForm1* form = start();
  const QString home = QDir::cleanPath(QDir::homePath());
  QCOMPARE(QDir::cleanPath(form->DirectoryListBox1->directory()), home);
  QCOMPARE(QDir::cleanPath(form->openDialogDir), home);
  QCOMPARE(QDir::cleanPath(form->saveDialogDir), home);
  QCOMPARE(form->tagList().cbTagList2->currentText(), "<P>");
  QCOMPARE(form->integration().NetscapeLocation, "/usr/bin/ns");
  QVERIFY(form->customButtons().sbC[3]->isEnabled());
  QCOMPARE(form->customButtons().sbC[3]->text(), "4");
}

void SettingsTest::changedFolderIsShownNextTime() {
  const QString folder = QDir::cleanPath(m_dir->filePath("pages"));
  QVERIFY(QDir().mkpath(folder));
  // This first editor is never finished here; the second start() closes it, which writes the new
  // folder for the second editor to read.
  start()->DirectoryListBox1->setDirectory(folder);
  TForm1* next = start();
  QCOMPARE(QDir::cleanPath(next->DirectoryListBox1->directory()), folder);
  QCOMPARE(QDir::cleanPath(next->openDialogDir), folder);
  QCOMPARE(QDir::cleanPath(next->saveDialogDir), folder);
}

void SettingsTest::unwritableFileIsReported() {
  // A folder where the file should be: it reads as missing and cannot be written.
  QVERIFY(QDir().mkpath(iniPath()));
  TForm1* form = start();
  // Item 1 is the default, which shows that the read fell back as if no file existed.
  QCOMPARE(form->advanced().rgDandDAudio->itemIndex(), 1);
  finish();
  // Exactly one error names orvane.ini, and it gives the full path that could not be written.
  QCOMPARE(m_ui->texts("error").filter("orvane.ini"), QStringList{"Unable to write to " + iniPath()});
}

QTEST_MAIN(SettingsTest)
#include "settings_test.moc"
