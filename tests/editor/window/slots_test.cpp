// The nine document slots: placement, the nine-slot limit, the already-open test, save,
// save as, close with its three answers, the close-all loop, the file pane double-click,
// the command-line file and the failure paths.
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include "editor/window/corvane.h"
#include "platform/FileSystemControls.h"
#include "platform/PathParts.h"
#include "tests/support/FakeShell.h"
#include "tests/support/FakeUi.h"
#include "tests/support/TestFiles.h"

using namespace platform;
using namespace orvane;

// Each test gets a fresh folder holding the editor's data files, a fake UI that records messages
// and queued answers, and a shown TForm1 built on that folder.
class SlotsTest : public QObject {
  Q_OBJECT
private slots:
  void init();
  void cleanup();
  void startsWithOneUntitledTab();
  void placementUsesCleanUntitledSlotFirst();
  void tenthDocumentIsRefused();
  void alreadyOpenComparesWholePaths();
  void openFromDialogAndCancel();
  void unreadableFileLeavesSlotFree();
  void saveWritesAndDisablesSave();
  void saveOfUntitledAsksForName_data();
  void saveOfUntitledAsksForName();
  void saveAsExtensionByFilter_data();
  void saveAsExtensionByFilter();
  void saveAsOverwriteQuestion_data();
  void saveAsOverwriteQuestion();
  void failedSaveKeepsEverything();
  void closeAnswers_data();
  void closeAnswers();
  void closeActivatesNeighbour_data();
  void closeActivatesNeighbour();
  void closeAllAsksFromTheRightAndStopsOnCancel();
  void closeAllStopsWhenSaveFails();
  void saveCalledOffStopsTheClose_data();
  void saveCalledOffStopsTheClose();
  void fileListDoubleClick_data();
  void fileListDoubleClick();
  void commandLineFile();
  void commandLineNameIsNoPattern_data();
  void commandLineNameIsNoPattern();
  void windowCanBeMadeLowerThanTheFileList();
  void switchingTabsFollowsModifiedFlag();

private:
  QString path(const QString& name) const { return m_dir->filePath(name); }
  // The default contents end in CRLF; names may contain subfolders, as in "one/index.html".
  QString makeFile(const QString& name, const QByteArray& data = "<HTML></HTML>\r\n");
  // Hidden tabs are free slots, so the visible captions, in tab order, list the open documents.
  QStringList visibleCaptions() const;
  int activeIndex() const { return m_form->activeSlotIndex(); }

  // Raw pointers owned by the fixture: created in init and deleted in cleanup, with the form
  // deleted before the UI and folder it uses.
  QTemporaryDir* m_dir = nullptr;
  FakeUi* m_ui = nullptr;
  TForm1* m_form = nullptr;
};

QString SlotsTest::makeFile(const QString& name, const QByteArray& data) {
  const QString p = path(name);
  writeFileBytes(p, data);
  return p;
}

QStringList SlotsTest::visibleCaptions() const {
  QStringList captions;
  for (int i = 0; i < TForm1::SlotCount; ++i)
    if (m_form->pgcEdit->isTabVisible(i)) captions << m_form->pgcEdit->tabText(i);
  return captions;
}

void SlotsTest::init() {
  m_dir = new QTemporaryDir;
  // The data files must be in the folder before the form is built, since the check right after
  // construction expects no error texts.
  QVERIFY(copyEditorDataFiles(m_dir->path()));
  m_ui = new FakeUi;
  m_form = new TForm1(m_dir->path());
  QCOMPARE(m_ui->texts("error"), QStringList());
  m_form->show();
}

void SlotsTest::cleanup() {
  // Nothing may stay modified, or the window would ask on its way out.
  for (TPlusMemo* memo : m_form->Memo) memo->setModifiedFlag(false);
  delete m_form;
  delete m_ui;
  delete m_dir;
}

// A fresh window shows one clean "Untitled" tab, so Save is disabled until a single typed key
// marks the memo modified.
void SlotsTest::startsWithOneUntitledTab() {
  QCOMPARE(visibleCaptions(), QStringList{"Untitled"});
  QVERIFY(!m_form->sbSave->isEnabled());
  QCOMPARE(m_form->ActiveMemo, m_form->Memo[0]);
  QCOMPARE(m_form->ActiveEdit, m_form->Edit[0]);
  QCOMPARE(m_form->CRLF, QStringLiteral("\r\n"));
  QVERIFY(m_form->AppPath.endsWith('/'));
  QTest::keyClicks(m_form->ActiveMemo, "x");
  QVERIFY(m_form->sbSave->isEnabled());
}

void SlotsTest::placementUsesCleanUntitledSlotFirst() {
  // The clean untitled slot 0 is reused: the file lands there, unmodified, with its full path in
  // Edit[0].
  m_form->OpenNewFile(makeFile("a.html", "AAA"));
  QCOMPARE(visibleCaptions(), QStringList{"a.html"});
  QCOMPARE(m_form->Memo[0]->bytes(), QByteArray("AAA"));
  QCOMPARE(m_form->Edit[0]->text(), path("a.html"));
  QVERIFY(!m_form->Memo[0]->modifiedFlag());
  QVERIFY(!m_form->sbSave->isEnabled());

  // Slot 1 holding "Untitled" but typed into: the next file goes to slot 2.
  m_form->CloseActiveFile();
  // After the close, slot 0 is empty; giving it the "Untitled" name and typing makes it look
  // untitled but modified, so it no longer counts as free.
  m_form->Edit[0]->setText("Untitled");
  m_form->Memo[0]->replaceSelection(QByteArray("typed"));
  // Because slot 0 is dirty, placement skips it and uses slot 1, which becomes active, while slot
  // 0's typed text is left untouched.
  m_form->OpenNewFile(makeFile("b.html"));
  QCOMPARE(m_form->Edit[1]->text(), path("b.html"));
  QCOMPARE(activeIndex(), 1);
  QCOMPARE(m_form->Memo[0]->bytes(), QByteArray("typed"));
}

void SlotsTest::tenthDocumentIsRefused() {
  // The first open reuses the untitled slot 0, so nine files fill slots 0 to 8 and no slot is
  // left.
  for (int i = 1; i <= 9; ++i) m_form->OpenNewFile(makeFile(QString("f%1.html").arg(i)));
  QCOMPARE(m_form->NumberTabsVisible(), 9);
  const int beeps = m_ui->beeps;
  // The tenth is refused with one message and one beep, and the active slot stays at the last one
  // opened, index 8.
  m_form->OpenNewFile(makeFile("tenth.html"));
  QCOMPARE(m_ui->texts("message"), QStringList{"Sorry, Only 9 files open at a time."});
  QCOMPARE(m_ui->beeps, beeps + 1);
  QCOMPARE(m_form->NumberTabsVisible(), 9);
  QCOMPARE(activeIndex(), 8);
}

void SlotsTest::alreadyOpenComparesWholePaths() {
  m_form->OpenNewFile(makeFile("one/index.html"));
  m_form->OpenNewFile(makeFile("other.html"));
  QCOMPARE(activeIndex(), 1);
  // The same file: refused, and the slot holding it is shown.
  QVERIFY(m_form->AlreadyOpen(path("one/index.html")));
  QCOMPARE(m_ui->texts("message"), QStringList{"A file named \"index.html\" is already open."});
  QCOMPARE(m_ui->beeps, 1);
  QCOMPARE(m_form->pgcEdit->currentIndex(), 0);
  QCOMPARE(activeIndex(), 0);
  // The same name from another folder is another page; so is INDEX.HTML (names are
  // case-sensitive), and a name nothing holds.
  QVERIFY(!m_form->AlreadyOpen(makeFile("two/index.html")));
  // "INDEX.HTML" is a different file from "index.html", so it is not treated as already open.
  QVERIFY(!m_form->AlreadyOpen(makeFile("one/INDEX.HTML")));
  // A path no slot holds returns false even though the file does not exist, and it adds no beep.
  QVERIFY(!m_form->AlreadyOpen(path("nothing.html")));
  QCOMPARE(m_ui->beeps, 1);
}

void SlotsTest::openFromDialogAndCancel() {
  const QString file = makeFile("sub/open.htm", "opened");
  // std::nullopt stands for a cancelled dialog: nothing opens and the single "Untitled" tab stays.
  m_ui->openChoices.enqueue(std::nullopt);
  m_form->mmiOpenClick();
  QCOMPARE(visibleCaptions(), QStringList{"Untitled"});
  // The filter is a '|'-separated list of caption and pattern pairs.
  QCOMPARE(m_ui->lastOpenSpec.filter,
           QStringLiteral("HTML Files (*.html,*.htm)|*.html;*.htm|Text Files (*.txt)|*.txt|*.*|*.*"));

  // A FileChoice carries the chosen path and the 1-based filter entry.
  m_ui->openChoices.enqueue(FileChoice{file, 1});
  m_form->mmiOpenClick();
  QCOMPARE(visibleCaptions(), QStringList{"open.htm"});
  QCOMPARE(m_form->ActiveMemo->bytes(), QByteArray("opened"));
  // The next open starts in the folder of the last one.
  m_ui->openChoices.enqueue(FileChoice{file, 1});
  m_form->mmiOpenClick();
  // The dialog starts in the last opened file's folder, with a trailing '/', and the repeated
  // choice is refused as already open.
  QCOMPARE(m_ui->lastOpenSpec.initialDir, path("sub/"));
  QCOMPARE(m_ui->texts("message"), QStringList{"A file named \"open.htm\" is already open."});
  QCOMPARE(m_form->NumberTabsVisible(), 1);
}

void SlotsTest::unreadableFileLeavesSlotFree() {
  m_form->OpenNewFile(makeFile("first.html"));
  const QString missing = path("gone.html");
  m_ui->openChoices.enqueue(FileChoice{missing, 1});
  // The toolbar button goes through the same open dialog as the menu item.
  m_form->sbOpen->click();
  QCOMPARE(m_ui->texts("error"), QStringList{QStringLiteral("Cannot open file %1").arg(missing)});
  QCOMPARE(visibleCaptions(), QStringList{"first.html"});
  // The failed read leaves slot 1 empty and hidden, and slot 0 stays active.
  QVERIFY(m_form->Edit[1]->text().isEmpty());
  QCOMPARE(activeIndex(), 0);
}

void SlotsTest::saveWritesAndDisablesSave() {
  const QString file = makeFile("save.html", "old");
  m_form->OpenNewFile(file);
  m_form->ActiveMemo->selectAll();
  m_form->ActiveMemo->replaceSelection(QByteArray("new\r\ntext"));
  QVERIFY(m_form->sbSave->isEnabled());
  m_form->sbSave->click();
  // Save writes the bytes exactly as they are in the memo, CRLF included.
  QCOMPARE(readFileBytes(file), QByteArray("new\r\ntext"));
  QVERIFY(!m_form->ActiveMemo->modifiedFlag());
  QVERIFY(!m_form->sbSave->isEnabled());
  QVERIFY(m_ui->shown.isEmpty());  // no question, existing file or not
}

// An empty path box, a bare "Untitled" and a path whose name part is "Untitled" are all treated as
// not yet saved.
void SlotsTest::saveOfUntitledAsksForName_data() {
  QTest::addColumn<QString>("pathBox");
  QTest::newRow("empty path") << QString();
  QTest::newRow("bare Untitled") << QStringLiteral("Untitled");
  QTest::newRow("folder and Untitled") << QStringLiteral("/some/folder/Untitled");
}

void SlotsTest::saveOfUntitledAsksForName() {
  QFETCH(QString, pathBox);
  m_form->ActiveEdit->setText(pathBox);
  m_form->ActiveMemo->replaceSelection(QByteArray("page"));
  // The dialog answers "named" with filter entry 1, so ".html" is appended and the file is written
  // as named.html.
  m_ui->saveChoices.enqueue(FileChoice{path("named"), 1});
  m_form->SaveActiveFile();
  // Exactly one save dialog is shown, so Save goes through the naming step only once.
  QCOMPARE(m_ui->texts("save").size(), 1);
  QCOMPARE(readFileBytes(path("named.html")), QByteArray("page"));
  QCOMPARE(m_form->ActiveEdit->text(), path("named.html"));
  QCOMPARE(m_form->pgcEdit->tabText(0), QStringLiteral("named.html"));
}

// Filter entries 1, 2 and 3 add .html, .htm and .txt, but only when the name part has no full
// stop; a dot in a folder name does not count.
void SlotsTest::saveAsExtensionByFilter_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<int>("filterIndex");
  QTest::addColumn<QString>("written");
  QTest::newRow("entry 1 adds .html") << "page" << 1 << "page.html";
  QTest::newRow("entry 2 adds .htm") << "page" << 2 << "page.htm";
  QTest::newRow("entry 3 adds .txt") << "page" << 3 << "page.txt";
  QTest::newRow("own extension kept") << "page.txt" << 1 << "page.txt";
  QTest::newRow("trailing full stop kept") << "page." << 2 << "page.";
  QTest::newRow("dot in folder only") << "dir.d/page" << 2 << "dir.d/page.htm";
}

void SlotsTest::saveAsExtensionByFilter() {
  QFETCH(QString, typed);
  QFETCH(int, filterIndex);
  QFETCH(QString, written);
  // The row "dir.d/page" needs this folder to exist; other rows ignore it.
  QDir().mkpath(path("dir.d"));
  m_form->ActiveMemo->replaceSelection(QByteArray("body"));
  m_ui->saveChoices.enqueue(FileChoice{path(typed), filterIndex});
  m_form->mmiSaveAsClick();
  QCOMPARE(readFileBytes(path(written)), QByteArray("body"));
  QCOMPARE(m_form->ActiveEdit->text(), path(written));
  // The tab caption is only the file name part of the written path.
  QCOMPARE(m_form->pgcEdit->tabText(0), fileNamePart(written));
  QVERIFY(!m_form->sbSave->isEnabled());
  QCOMPARE(m_ui->lastSaveSpec.filter,
           QStringLiteral("HTML files (*.html)|*.html|HTML files (*.htm)|*.htm|Text Files (*.txt)|*.txt"));
}

void SlotsTest::saveAsOverwriteQuestion_data() {
  QTest::addColumn<int>("answer");
  QTest::addColumn<bool>("written");
  QTest::newRow("yes") << int(Answer::Yes) << true;
  QTest::newRow("no") << int(Answer::No) << false;
  QTest::newRow("cancel") << int(Answer::Cancel) << false;
}

void SlotsTest::saveAsOverwriteQuestion() {
  QFETCH(int, answer);
  QFETCH(bool, written);
  const QString existing = makeFile("exists.html", "old");
  m_form->OpenNewFile(makeFile("mine.html", "mine"));
  // The caret is at the start after opening, so the inserted text goes before "mine", giving
  // "changed mine".
  m_form->ActiveMemo->replaceSelection(QByteArray("changed "));
  m_ui->saveChoices.enqueue(FileChoice{existing, 1});
  m_ui->answers.enqueue(Answer(answer));
  m_form->SaveActiveFileAs();
  QCOMPARE(m_ui->texts("question"), QStringList{"exists.html already exists, Overwrite?"});
  // The overwrite question comes with exactly one beep.
  QCOMPARE(m_ui->beeps, 1);
  QCOMPARE(readFileBytes(existing), written ? QByteArray("changed mine") : QByteArray("old"));
  // Only Yes writes the file, moves the slot to the existing path and clears the modified flag; No
  // and Cancel leave the slot on mine.html, still modified.
  QCOMPARE(m_form->ActiveEdit->text(), written ? existing : path("mine.html"));
  QCOMPARE(m_form->ActiveMemo->modifiedFlag(), !written);
  // The next save-as starts in the folder chosen this time, whatever the answer.
  m_ui->saveChoices.enqueue(std::nullopt);
  m_form->SaveActiveFileAs();
  // The folder of the chosen path is remembered even when the save was declined.
  QCOMPARE(m_ui->lastSaveSpec.initialDir, folderPart(existing));
}

void SlotsTest::failedSaveKeepsEverything() {
  const QString file = makeFile("keep.html", "old contents");
  m_form->OpenNewFile(file);
  // 50000 bytes is far over the limit set below, so the write fails.
  m_form->ActiveMemo->setBytes(QByteArray(50000, 'n'));
  QVERIFY(m_form->sbSave->isEnabled());
  {
    // diskFull lives only inside this block, so the click's write runs under it and the checks
    // after the block do not.
    FileSizeLimit diskFull(100);
    m_form->sbSave->click();
  }
  QCOMPARE(m_ui->texts("error"), QStringList{QStringLiteral("Cannot create file %1").arg(file)});
  // The failed write leaves the old contents on disk, and the slot keeps its path, caption and
  // modified flag.
  QCOMPARE(readFileBytes(file), QByteArray("old contents"));
  QVERIFY(m_form->ActiveMemo->modifiedFlag());
  QVERIFY(m_form->sbSave->isEnabled());
  QCOMPARE(m_form->ActiveEdit->text(), file);
  QCOMPARE(m_form->pgcEdit->tabText(0), QStringLiteral("keep.html"));
}

void SlotsTest::closeAnswers_data() {
  QTest::addColumn<int>("answer");
  QTest::addColumn<bool>("closed");
  QTest::addColumn<QByteArray>("onDisk");
  QTest::newRow("yes saves and closes") << int(Answer::Yes) << true << QByteArray("edited");
  QTest::newRow("no closes without saving") << int(Answer::No) << true << QByteArray("orig");
  QTest::newRow("cancel keeps it open") << int(Answer::Cancel) << false << QByteArray("orig");
}

void SlotsTest::closeAnswers() {
  QFETCH(int, answer);
  QFETCH(bool, closed);
  QFETCH(QByteArray, onDisk);
  const QString file = makeFile("close.html", "orig");
  m_form->OpenNewFile(makeFile("left.html"));
  m_form->OpenNewFile(file);
  m_form->ActiveMemo->setBytes("edited");
  m_ui->answers.enqueue(Answer(answer));
  // Set to true before the click so the test can see a Cancel answer turn it back to false.
  m_form->CloseAllowed = true;
  m_form->sbClose->click();
  QCOMPARE(m_ui->texts("question"), QStringList{"close.html has been changed, Save?"});
  QCOMPARE(readFileBytes(file), onDisk);
  QCOMPARE(m_form->CloseAllowed, closed);
  if (closed) {
    QCOMPARE(visibleCaptions(), QStringList{"left.html"});
    // A closed slot is emptied, hidden and given the "Untitled" caption again, ready for reuse.
    QVERIFY(m_form->Edit[1]->text().isEmpty());
    QVERIFY(m_form->Memo[1]->bytes().isEmpty());
    QCOMPARE(m_form->pgcEdit->tabText(1), QStringLiteral("Untitled"));
  } else {
    QCOMPARE(visibleCaptions(), (QStringList{"left.html", "close.html"}));
    QCOMPARE(m_form->ActiveMemo->bytes(), QByteArray("edited"));
  }
}

void SlotsTest::closeActivatesNeighbour_data() {
  QTest::addColumn<int>("closeIndex");
  QTest::addColumn<QStringList>("left");
  QTest::addColumn<QString>("active");
  QTest::newRow("middle activates the right one") << 1 << QStringList{"a.html", "c.html"} << "c.html";
  QTest::newRow("rightmost activates new rightmost") << 2 << QStringList{"a.html", "b.html"} << "b.html";
  QTest::newRow("leftmost activates the next") << 0 << QStringList{"b.html", "c.html"} << "b.html";
}

void SlotsTest::closeActivatesNeighbour() {
  QFETCH(int, closeIndex);
  // The first file reuses the untitled slot 0, so a, b and c sit in slots 0, 1 and 2.
  for (const char* name : {"a.html", "b.html", "c.html"}) m_form->OpenNewFile(makeFile(name));
  m_form->pgcEdit->setCurrentIndex(closeIndex);
  m_form->CloseActiveFile();
  QTEST(visibleCaptions(), "left");
  QTEST(m_form->pgcEdit->tabText(m_form->pgcEdit->currentIndex()), "active");
  // ActiveMemo follows the tab that becomes current after the close.
  QCOMPARE(m_form->ActiveMemo, m_form->Memo[m_form->pgcEdit->currentIndex()]);
  QVERIFY(m_ui->shown.isEmpty());
}

void SlotsTest::closeAllAsksFromTheRightAndStopsOnCancel() {
  for (const char* name : {"a.html", "b.html", "c.html"}) {
    m_form->OpenNewFile(makeFile(name));
    // Each document is marked modified, so closing any of them asks a question.
    m_form->ActiveMemo->replaceSelection(QByteArray("x"));
  }
  m_ui->answers.enqueue(Answer::No);
  m_ui->answers.enqueue(Answer::Cancel);
  QVERIFY(!m_form->close());
  // The closing starts from the rightmost slot: c gets No and closes, b gets Cancel and stops the
  // loop, and a is never asked.
  QCOMPARE(m_ui->texts("question"), (QStringList{"c.html has been changed, Save?", "b.html has been changed, Save?"}));
  QCOMPARE(visibleCaptions(), (QStringList{"a.html", "b.html"}));
  QVERIFY(m_form->isVisible());

  // Closing every document brings back the empty "Untitled" page, closed without a question.
  m_ui->reset();
  // The second round needs only two answers, for b and then a.
  m_ui->answers << Answer::No << Answer::No;
  QVERIFY(m_form->close());
  QCOMPARE(m_ui->texts("question").size(), 2);
  // Once every document is closed, the empty "Untitled" page returns; being clean, it closes
  // without a question and close() succeeds.
  QCOMPARE(visibleCaptions(), QStringList{"Untitled"});
}

void SlotsTest::closeAllStopsWhenSaveFails() {
  const QString file = makeFile("fails.html", "old");
  m_form->OpenNewFile(file);
  m_form->ActiveMemo->setBytes(QByteArray(5000, 'z'));
  m_ui->answers.enqueue(Answer::Yes);
  {
    FileSizeLimit diskFull(10);
    // Answering Yes starts a save; its failure refuses the window close and keeps the document
    // with its unsaved bytes.
    QVERIFY(!m_form->close());
  }
  QCOMPARE(m_ui->texts("error"), QStringList{QStringLiteral("Cannot create file %1").arg(file)});
  QCOMPARE(readFileBytes(file), QByteArray("old"));
  QCOMPARE(visibleCaptions(), QStringList{"fails.html"});
  QCOMPARE(m_form->ActiveMemo->bytes(), QByteArray(5000, 'z'));
}

void SlotsTest::saveCalledOffStopsTheClose_data() {
  QTest::addColumn<bool>("exit");
  QTest::addColumn<bool>("untitled");  // else Save As is declined at the overwrite question
  QTest::newRow("close, save dialog cancelled") << false << true;
  QTest::newRow("close, overwrite declined") << false << false;
  QTest::newRow("exit, save dialog cancelled") << true << true;
  QTest::newRow("exit, overwrite declined") << true << false;
}

void SlotsTest::saveCalledOffStopsTheClose() {
  QFETCH(bool, exit);
  QFETCH(bool, untitled);
  // The file the overwrite question must protect in the "overwrite declined" rows.
  const QString taken = makeFile("taken.html", "someone else's");
  m_form->OpenNewFile(makeFile("first.html"));
  // In the untitled rows the file's name is literally "Untitled", so saving it goes through the
  // save dialog.
  const QString second = makeFile(untitled ? "Untitled" : "second.html", "old");
  m_form->OpenNewFile(second);
  // Keys typed at the start of the memo give "typedold" below.
  QTest::keyClicks(m_form->ActiveMemo, "typed");
  m_ui->answers.enqueue(Answer::Yes);  // "... has been changed, Save?"
  if (untitled) {
    m_ui->saveChoices.enqueue(std::nullopt);
  } else {
    // Save As only for "Untitled": send this one through Save As by its own name.
    m_form->ActiveEdit->setText(path("Untitled"));
    // Save As picks the existing file with filter entry 1, and the overwrite question then gets
    // No.
    m_ui->saveChoices.enqueue(FileChoice{taken, 1});
    m_ui->answers.enqueue(Answer::No);  // "taken.html already exists, Overwrite?"
  }
  if (exit)
    QVERIFY(!m_form->close());
  else
    m_form->sbClose->click();
  // Whether the close came from the window or from the Close button, a called-off save leaves
  // CloseAllowed false and both tabs open.
  QVERIFY(!m_form->CloseAllowed);
  QVERIFY(m_form->isVisible());
  QCOMPARE(visibleCaptions(), (QStringList{"first.html", fileNamePart(second)}));
  QCOMPARE(m_form->ActiveMemo->bytes(), QByteArray("typedold"));
  QVERIFY(m_form->ActiveMemo->modifiedFlag());
  QCOMPARE(readFileBytes(taken), QByteArray("someone else's"));
}

// The rows show that extensions match regardless of case ("code.JS", "song.MID"): page types open
// in the editor, media goes to the shell, and anything else is ignored.
void SlotsTest::fileListDoubleClick_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<bool>("opens");
  QTest::addColumn<bool>("shell");
  QTest::newRow("html opens") << "page.html" << true << false;
  QTest::newRow("js opens") << "code.JS" << true << false;
  QTest::newRow("shtml opens") << "x.shtml" << true << false;
  QTest::newRow("midi goes to the shell") << "song.MID" << false << true;
  QTest::newRow("png goes to the shell") << "pic.png" << false << true;
  QTest::newRow("css does nothing") << "style.css" << false << false;
  QTest::newRow("no extension does nothing") << "README" << false << false;
}

void SlotsTest::fileListDoubleClick() {
  QFETCH(QString, name);
  QFETCH(bool, opens);
  QFETCH(bool, shell);
  // Opens handed to the desktop land in openedUrls instead of starting a program.
  FakeShell fakeShell;
  const QString file = makeFile(name, "content");
  m_form->FileListBox1->setDirectory(m_dir->path());
  // The mask "*" lists every file, so the double-click alone decides what happens.
  m_form->FileListBox1->setMask({"*"});
  const auto items = m_form->FileListBox1->findItems(name, Qt::MatchExactly);
  QCOMPARE(items.size(), 1);
  m_form->FileListBox1->setCurrentItem(items.first());
  m_form->FileListBox1DblClick();
  // An opened file goes into the clean untitled slot 0.
  QCOMPARE(m_form->Edit[0]->text(), opens ? file : QString());
  QCOMPARE(fakeShell.openedUrls, shell ? QStringList{"file://" + file} : QStringList{});
}

void SlotsTest::commandLineFile() {
  const QString file = makeFile("cmd line.html", "from the command line");
  // The command-line file is set before show(), and it is loaded by the time show() returns.
  TForm1 form(m_dir->path());
  form.setCommandLineFile(file);
  form.show();
  QCOMPARE(form.Edit[0]->text(), file);
  QCOMPARE(form.Memo[0]->bytes(), QByteArray("from the command line"));

  // A missing command-line file leaves slot 0 empty and reports no error.
  TForm1 missing(m_dir->path());
  missing.setCommandLineFile(path("no-such-file.html"));
  missing.show();
  QVERIFY(missing.Edit[0]->text().isEmpty());
  QVERIFY(m_ui->texts("error").isEmpty());
}

void SlotsTest::commandLineNameIsNoPattern_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("lookAlike");  // what the name matches when read as a pattern
  QTest::newRow("brackets") << "a[1].html"
                            << "a1.html";
  QTest::newRow("question mark") << "a?.html"
                                 << "a!.html";
  QTest::newRow("star") << "a*.html"
                        << "a!.html";
}

void SlotsTest::commandLineNameIsNoPattern() {
  QFETCH(QString, name);
  QFETCH(QString, lookAlike);
  // The look-alike is made first, so a name read as a pattern would find a wrong file to open.
  makeFile(lookAlike, "the other file");
  const QString file = makeFile(name, "the named file");
  TForm1 form(m_dir->path());
  form.setCommandLineFile(file);
  form.show();
  QCOMPARE(form.Edit[0]->text(), file);
  QCOMPARE(form.Memo[0]->bytes(), QByteArray("the named file"));
}

void SlotsTest::windowCanBeMadeLowerThanTheFileList() {
  m_form->resize(800, 1000);
  QCoreApplication::processEvents();
  // The list's preferred height follows the window's frame height, less 290.
  QCOMPARE(m_form->FileListBox1->sizeHint().height(), m_form->frameGeometry().height() - 290);
  // The list follows the window down instead of holding it at its old height.
  m_form->resize(800, 500);
  QCoreApplication::processEvents();
  QCOMPARE(m_form->height(), 500);
  // After shrinking, the window keeps its 500 height and the list ends inside it.
  QVERIFY(m_form->FileListBox1->geometry().bottom() < 500);
}

void SlotsTest::switchingTabsFollowsModifiedFlag() {
  m_form->OpenNewFile(makeFile("a.html"));
  m_form->ActiveMemo->replaceSelection(QByteArray("x"));
  m_form->OpenNewFile(makeFile("b.html"));
  // b is fresh in slot 1, so Save is disabled even though a is modified.
  QVERIFY(!m_form->sbSave->isEnabled());
  m_form->pgcEdit->setCurrentIndex(0);
  QCOMPARE(m_form->ActiveMemo, m_form->Memo[0]);
  QCOMPARE(m_form->ActiveEdit, m_form->Edit[0]);
  // Switching back to the modified slot a enables Save again, and switching away disables it.
  QVERIFY(m_form->sbSave->isEnabled());
  m_form->pgcEdit->setCurrentIndex(1);
  QVERIFY(!m_form->sbSave->isEnabled());
}

QTEST_MAIN(SlotsTest)
#include "slots_test.moc"
