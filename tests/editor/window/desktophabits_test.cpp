// The editor window's desktop habits, on real windows: keys in the menus, the title and
// the changed mark on the tab, the checked highlighter, files changed on disk while the
// window was behind or before a save, reload as one undo step, files dropped from a file
// manager, and crash recovery (child editors are killed with SIGKILL, also in the middle
// of a save in place, and the next one offers their work back).
#include "editor/window/DesktopHabits.h"

#include <signal.h>

#include <QAction>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <optional>

#include "editor/control/TPlusMemoPrinter.h"
#include "editor/window/Areas.h"
#include "editor/window/CrashRecovery.h"
#include "editor/window/DiskWatch.h"
#include "editor/window/DocumentStatusMarks.h"
#include "editor/window/ExternalFileDrops.h"
#include "editor/window/MenuKeys.h"
#include "editor/window/corvane.h"
#include "platform/DocumentFile.h"
#include "platform/FileSystemControls.h"
#include "platform/NameBytes.h"
#include "tests/support/DialogQueue.h"
#include "tests/support/FakeShell.h"
#include "tests/support/FakeUi.h"
#include "tests/support/TestFiles.h"

using namespace platform;
using namespace orvane;

namespace {

// The child run of crashRecoveryAfterSigkill: an editor with two changed documents whose
// copies are written, then it waits to be killed.
int runCrashingEditor(const QString& recoveryFolder, const QString& documentFolder) {
  QTemporaryDir app;
  copyEditorDataFiles(app.path());
  FakeUi ui;
  TForm1 form(app.path());
  CrashRecovery recovery(&form, recoveryFolder, 50);
  form.show();
  form.OpenNewFile(documentFolder + "/page.html");
  form.ActiveMemo->replaceSelection(QByteArray("edited "));
  form.OpenNewFile(documentFolder + "/other.html");
  form.Memo[0]->setModifiedFlag(true);  // slot 1 too, unchanged text
  form.Memo[1]->replaceSelection(QByteArray("\r\nmore\0bytes", 12));
  QTest::qWait(300);  // several ticks of the timer
  std::puts("ready");
  std::fflush(stdout);
  QTest::qWait(60'000);
  return 0;
}

// The child run of the tests that kill editors: opens each file named (percent-encoded
// bytes) and types into it; a name that is no file (its bytes are no UTF-8) is placed as a
// changed page of that name. The copies are written, then it waits to be killed.
int runEditorWithChanges(const QString& recoveryFolder, const QStringList& encodedPaths) {
  QTemporaryDir app;
  copyEditorDataFiles(app.path());
  FakeUi ui;
  TForm1 form(app.path());
  CrashRecovery recovery(&form, recoveryFolder, 50);
  form.show();
  for (const QString& encoded : encodedPaths) {
    const QString path = nameFromBytes(QByteArray::fromPercentEncoding(encoded.toLatin1()));
    if (QFile::exists(path)) {
      form.OpenNewFile(path);
    } else {
      const int index = form.freeSlotForPlacement();
      form.placeDocument(index, path);
    }
    form.ActiveMemo->setFocus();
    QTest::keyClicks(form.ActiveMemo, "edited ");
  }
  QTest::qWait(300);  // several ticks of the timer
  std::puts("ready");
  std::fflush(stdout);
  QTest::qWait(120'000);
  return 0;
}

// A 50 MB page of lines of `letter`.
QByteArray wholePage(char letter) {
  QByteArray line(99, letter);
  line += '\n';
  return line.repeated((50 << 20) / line.size());
}

// The child run of interruptedSaveInPlace: saves a 50 MB page over and over, all "a" and
// all "b" in turn, until it is killed.
int runSavingEditor(const QString& page) {
  QTemporaryDir app;
  copyEditorDataFiles(app.path());
  FakeUi ui;
  TForm1 form(app.path());
  form.OpenNewFile(page);
  std::puts("ready");
  std::fflush(stdout);
  for (int round = 0;; ++round) {
    form.ActiveMemo->clearText();  // no undo history piling up 50 MB a round
    form.ActiveMemo->setBytes(wholePage(round % 2 ? 'b' : 'a'));
    form.SaveActiveFile();
  }
}

QString encodedPath(const QString& path) { return QString::fromLatin1(nameToBytes(path).toPercentEncoding()); }

// True when `bytes` is a whole page of the saving editor, not pieces of two.
bool isWholePage(const QByteArray& bytes) { return bytes == wholePage('a') || bytes == wholePage('b'); }

}  // namespace

class DesktopHabitsTest : public QObject {
  Q_OBJECT
private slots:
  void init();
  void cleanup();
  void menuKeys_data();
  void menuKeys();
  void editKeysWorkAfterTheMenuGreyedThem();
  void titleTabMarkAndHighlighterCheck();
  void diskChanges_data();
  void diskChanges();
  void deletedFileIsMarkedChanged();
  void filesDroppedFromAFileManager_data();
  void filesDroppedFromAFileManager();
  void saveAsksWhenTheFileChangedOnDisk_data();
  void saveAsksWhenTheFileChangedOnDisk();
  void reloadIsOneUndoStep_data();
  void reloadIsOneUndoStep();
  void recoveryCopiesFollowSaveAndClose();
  void crashRecoveryAfterSigkill();
  void putOffOrDiscardedCopies_data();
  void putOffOrDiscardedCopies();
  void tenEditorsKilledAtOnce();
  void recoveryComesBeforeTheCommandLineFile();
  void oddNamesComeBackExactly_data();
  void oddNamesComeBackExactly();
  void interruptedSaveInPlace_data();
  void interruptedSaveInPlace();

private:
  QString makeFile(const QString& name, const QByteArray& data = "<P>text</P>") {
    const QString p = m_dir->filePath(name);
    writeFileBytes(p, data);
    return p;
  }
  void activate() {
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form));
  }
  // Sends the window to the back and brings it to the front again.
  void reactivate();
  // Starts one editor per list of files, each typing into its files, and kills them all
  // at once (SIGKILL) once their copies are written.
  void killEditorsWithChanges(const QString& recoveryFolder, const QList<QStringList>& filesPerEditor);

  std::unique_ptr<QTemporaryDir> m_dir;
  std::unique_ptr<FakeUi> m_ui;
  std::unique_ptr<FakeShell> m_shell;
  std::unique_ptr<DialogQueue> m_dialogs;  // dialogs the keys open are cancelled
  TForm1* m_form = nullptr;
};

void DesktopHabitsTest::init() {
  m_dir = std::make_unique<QTemporaryDir>();
  QVERIFY(copyEditorDataFiles(m_dir->path()));
  m_ui = std::make_unique<FakeUi>();
  m_shell = std::make_unique<FakeShell>();
  m_dialogs = std::make_unique<DialogQueue>();
  m_form = new TForm1(m_dir->path());
  m_form->editCommands().pmpPrint->setOutputFileName(m_dir->filePath("print.pdf"));
  assignMenuKeys(*m_form);
  new DocumentStatusMarks(m_form);
  m_form->show();
  activate();
}

void DesktopHabitsTest::cleanup() {
  for (TPlusMemo* memo : m_form->Memo) memo->setModifiedFlag(false);
  delete m_form;
  m_dialogs.reset();
  m_shell.reset();
  m_ui.reset();
  m_dir.reset();
}

void DesktopHabitsTest::reactivate() {
  QWidget other;
  other.show();
  other.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&other));
  other.close();
  activate();
}

void DesktopHabitsTest::killEditorsWithChanges(const QString& recoveryFolder,
                                               const QList<QStringList>& filesPerEditor) {
  std::vector<std::unique_ptr<QProcess>> editors;
  for (const QStringList& files : filesPerEditor) {
    auto& child = editors.emplace_back(std::make_unique<QProcess>());
    child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList args{"--editor-with-changes", recoveryFolder};
    for (const QString& file : files) args << encodedPath(file);
    child->start(QCoreApplication::applicationFilePath(), args);
    QVERIFY(child->waitForStarted());
  }
  for (auto& child : editors) {
    QVERIFY(child->waitForReadyRead(120'000));
    QCOMPARE(child->readAll().trimmed(), QByteArray("ready"));
  }
  for (auto& child : editors) ::kill(pid_t(child->processId()), SIGKILL);
  for (auto& child : editors) {
    QVERIFY(child->waitForFinished());
    QCOMPARE(child->exitStatus(), QProcess::CrashExit);
  }
}

void DesktopHabitsTest::menuKeys_data() {
  QTest::addColumn<QString>("action");
  QTest::addColumn<QKeySequence>("key");
  for (const MenuKey& entry : ::menuKeys())
    for (const QKeySequence& key : entry.keys)
      QTest::newRow(qPrintable(QString(entry.action) + " " + key.toString())) << QString(entry.action) << key;
}

// Each key is on its menu item (so the menu shows it) and, pressed in the document, runs
// that item.
void DesktopHabitsTest::menuKeys() {
  QFETCH(QString, action);
  QFETCH(QKeySequence, key);
  auto* item = m_form->findChild<QAction*>(action);
  QVERIFY(item);
  QVERIFY(item->shortcuts().contains(key));
  // Dialogs the items open are cancelled at once; nothing is changed, so Exit and Close
  // ask nothing.
  QSignalSpy spy(item, &QAction::triggered);
  m_form->ActiveMemo->setFocus();
  const QKeyCombination combination = key[0];
  QTest::keyClick(m_form->ActiveMemo, combination.key(), combination.keyboardModifiers());
  if (spy.isEmpty()) {
    // The document control may take an editing key itself; then its effect shows instead.
    QVERIFY2(QStringList({"mmiUndo", "mmiRedo", "mmiCut", "mmiCopy", "mmiPaste", "mmiSelectAll"}).contains(action),
             qPrintable(action + " not run by its key"));
  }
}

void DesktopHabitsTest::editKeysWorkAfterTheMenuGreyedThem() {
  TPlusMemo* memo = m_form->ActiveMemo;
  memo->replaceSelection(QByteArray("abc"));
  // Opening the Edit menu with nothing selected greys Cut and Copy.
  m_form->mmEdit->popup(QPoint(0, 0));
  QVERIFY(!m_form->editCommands().mmiCopy->isEnabled());
  m_form->mmEdit->hide();
  QVERIFY(m_form->editCommands().mmiCopy->isEnabled());
  memo->setFocus();
  QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(memo, Qt::Key_C, Qt::ControlModifier);
  QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("abc"));
  QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(memo->bytes(), QByteArray());
  QTest::keyClick(memo, Qt::Key_Y, Qt::ControlModifier);
  QCOMPARE(memo->bytes(), QByteArray("abc"));
}

void DesktopHabitsTest::titleTabMarkAndHighlighterCheck() {
  TForm1& f = *m_form;
  QCOMPARE(f.windowTitle(), QStringLiteral("Orvane HTML Editor - Untitled"));
  f.OpenNewFile(makeFile("index.html"));
  f.OpenNewFile(makeFile("two.html"));
  QCOMPARE(f.windowTitle(), QStringLiteral("Orvane HTML Editor - two.html"));
  f.pgcEdit->setCurrentIndex(0);
  QCOMPARE(f.windowTitle(), QStringLiteral("Orvane HTML Editor - index.html"));

  // A change marks the tab with an icon; the caption stays the file name.
  QVERIFY(f.pgcEdit->tabIcon(0).isNull());
  QTest::keyClicks(f.ActiveMemo, "x");
  QVERIFY(!f.pgcEdit->tabIcon(0).isNull());
  QCOMPARE(f.pgcEdit->tabText(0), QStringLiteral("index.html"));
  QVERIFY(f.pgcEdit->tabIcon(1).isNull());
  f.SaveActiveFile();
  QVERIFY(f.pgcEdit->tabIcon(0).isNull());

  // Save As renames the title too.
  m_ui->saveChoices.enqueue(FileChoice{m_dir->filePath("renamed.html"), 1});
  f.SaveActiveFileAs();
  QCOMPARE(f.windowTitle(), QStringLiteral("Orvane HTML Editor - renamed.html"));

  // The active document's highlighter is the checked one, per tab.
  QVERIFY(f.editCommands().mmiHighlighterHTML->isChecked());
  f.editCommands().mmiHIghlightOOP->trigger();
  QVERIFY(f.editCommands().mmiHIghlightOOP->isChecked());
  QVERIFY(!f.editCommands().mmiHighlighterHTML->isChecked());
  f.pgcEdit->setCurrentIndex(1);
  QVERIFY(f.editCommands().mmiHighlighterHTML->isChecked());
  f.editCommands().mmiHighlightNone->trigger();
  QVERIFY(f.editCommands().mmiHighlightNone->isChecked());
  f.pgcEdit->setCurrentIndex(0);
  QVERIFY(f.editCommands().mmiHIghlightOOP->isChecked());
}

void DesktopHabitsTest::diskChanges_data() {
  QTest::addColumn<bool>("editedHere");
  QTest::addColumn<bool>("replaced");  // written to a new file moved over the old one
  QTest::addColumn<Answer>("answer");
  QTest::addColumn<QString>("question");
  QTest::addColumn<QByteArray>("text");
  const QString reload = DiskWatch::reloadQuestion("page.html");
  const QString losing = DiskWatch::reloadLosingEditsQuestion("page.html");
  QTest::newRow("unchanged, reload") << false << false << Answer::Yes << reload << QByteArray("from outside");
  QTest::newRow("unchanged, keep") << false << false << Answer::No << reload << QByteArray("original");
  QTest::newRow("replaced, reload") << false << true << Answer::Yes << reload << QByteArray("from outside");
  QTest::newRow("edited here, reload") << true << false << Answer::Yes << losing << QByteArray("from outside");
  QTest::newRow("edited here, keep") << true << false << Answer::No << losing << QByteArray("mine original");
}

void DesktopHabitsTest::diskChanges() {
  QFETCH(bool, editedHere);
  QFETCH(bool, replaced);
  QFETCH(Answer, answer);
  QFETCH(QString, question);
  QFETCH(QByteArray, text);
  new DiskWatch(m_form);
  const QString file = makeFile("page.html", "original");
  m_form->OpenNewFile(file);
  if (editedHere) m_form->ActiveMemo->replaceSelection(QByteArray("mine "));

  reactivate();  // nothing changed on disk: nothing asked
  QCOMPARE(m_ui->shown.size(), 0);

  QTest::qWait(20);  // a later modification time
  if (replaced) {
    writeFileBytes(file + ".new", "from outside");
    QFile::remove(file);
    QFile::rename(file + ".new", file);
  } else {
    writeFileBytes(file, "from outside");
  }
  m_ui->answers.enqueue(answer);
  reactivate();
  QCOMPARE(m_ui->texts("confirm"), QStringList{question});
  QCOMPARE(m_form->ActiveMemo->bytes(), text);
  QCOMPARE(m_form->ActiveMemo->modifiedFlag(), answer == Answer::No && editedHere);
  QCOMPARE(m_form->pgcEdit->tabText(0), QStringLiteral("page.html"));

  // Asked once per version of the file.
  reactivate();
  QCOMPARE(m_ui->shown.size(), 1);
}

void DesktopHabitsTest::deletedFileIsMarkedChanged() {
  new DiskWatch(m_form);
  const QString file = makeFile("gone.html", "keep me");
  m_form->OpenNewFile(file);
  QVERIFY(!m_form->sbSave->isEnabled());
  QFile::remove(file);
  reactivate();
  QCOMPARE(m_ui->texts("message"), QStringList{DiskWatch::deletedNotice("gone.html")});
  QVERIFY(m_form->ActiveMemo->modifiedFlag());
  QVERIFY(m_form->sbSave->isEnabled());
  reactivate();
  QCOMPARE(m_ui->shown.size(), 1);
  m_form->SaveActiveFile();
  QCOMPARE(readFileBytes(file), QByteArray("keep me"));
}

void DesktopHabitsTest::saveAsksWhenTheFileChangedOnDisk_data() {
  QTest::addColumn<QString>("button");
  QTest::addColumn<QByteArray>("onDisk");    // the file afterwards
  QTest::addColumn<QByteArray>("document");  // the document afterwards
  QTest::addColumn<bool>("modified");
  const QByteArray outside = "<P>text</P>\nline from outside\n";
  QTest::newRow("overwrite") << "Overwrite" << QByteArray("mine <P>text</P>") << QByteArray("mine <P>text</P>")
                             << false;
  QTest::newRow("reload") << "Reload" << outside << outside << false;
  QTest::newRow("cancel") << "Cancel" << outside << QByteArray("mine <P>text</P>") << true;
}

// The window keeps the focus all along: another program appends a line, the user types and
// presses Ctrl+S.
void DesktopHabitsTest::saveAsksWhenTheFileChangedOnDisk() {
  QFETCH(QString, button);
  QFETCH(QByteArray, onDisk);
  QFETCH(QByteArray, document);
  QFETCH(bool, modified);
  new DiskWatch(m_form);
  const QString file = makeFile("index.html");
  m_form->OpenNewFile(file);
  TPlusMemo* memo = m_form->ActiveMemo;

  // Saved twice without an outside change: nothing asked.
  QTest::keyClicks(memo, "mine ");
  QTest::keyClick(memo, Qt::Key_S, Qt::ControlModifier);
  QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
  QTest::keyClick(memo, Qt::Key_S, Qt::ControlModifier);
  QCOMPARE(m_ui->shown.size(), 0);
  QCOMPARE(readFileBytes(file), QByteArray("<P>text</P>"));

  QFile outside(file);
  QVERIFY(outside.open(QIODevice::Append));
  outside.write("\nline from outside\n");
  outside.close();
  QTest::keyClicks(memo, "mine ");
  m_ui->buttonChoices.enqueue(button);
  QTest::keyClick(memo, Qt::Key_S, Qt::ControlModifier);
  QCOMPARE(m_ui->texts(), QStringList{"index.html on the disk is more recent than the one here. Overwrite it?"});
  QCOMPARE(m_ui->lastButtons, (QStringList{"Overwrite", "Reload", "Cancel"}));
  QCOMPARE(readFileBytes(file), onDisk);
  QCOMPARE(memo->bytes(), document);
  QCOMPARE(memo->modifiedFlag(), modified);
  QCOMPARE(m_form->sbSave->isEnabled(), modified);

  // The version now on disk is the known one after Overwrite and Reload; after Cancel the
  // next save asks again.
  m_ui->reset();
  QTest::keyClicks(memo, "x");
  QTest::keyClick(memo, Qt::Key_S, Qt::ControlModifier);
  QCOMPARE(m_ui->shown.size(), modified ? 1 : 0);
}

void DesktopHabitsTest::reloadIsOneUndoStep_data() {
  QTest::addColumn<bool>("editedHere");
  QTest::addColumn<QByteArray>("outside");
  QTest::newRow("edited here, bytes of every kind")
      << true << QByteArray("<P>one</P>\r\nlone\rcr\0nul \xE9\xC3(\n", 26);
  QTest::newRow("unchanged here, small change in a large file")
      << false << (QByteArray(3 << 20, 'x') + "changed" + QByteArray(3 << 20, 'y'));
}

// "Reload it and lose the changes made here?" answered Yes, then Ctrl+Z brings the text of
// before the reload back, and Ctrl+Y the file's again.
void DesktopHabitsTest::reloadIsOneUndoStep() {
  QFETCH(bool, editedHere);
  QFETCH(QByteArray, outside);
  new DiskWatch(m_form);
  QByteArray before = QByteArray(3 << 20, 'x') + "original" + QByteArray(3 << 20, 'y');
  if (editedHere) before = "<P>text</P>";
  const QString file = makeFile("page.html", before);
  m_form->OpenNewFile(file);
  TPlusMemo* memo = m_form->ActiveMemo;
  if (editedHere) {
    QTest::keyClicks(memo, "mine ");
    before = "mine " + before;
  }
  QTest::qWait(20);
  QVERIFY(writeFileBytes(file, outside));
  m_ui->answers.enqueue(Answer::Yes);
  reactivate();
  QCOMPARE(m_ui->texts("confirm").size(), 1);
  QVERIFY(memo->bytes() == outside);
  QVERIFY(!memo->modifiedFlag());
  QVERIFY(!m_form->sbSave->isEnabled());

  memo->setFocus();
  QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
  QVERIFY(memo->bytes() == before);
  QVERIFY(memo->modifiedFlag());
  QTest::keyClick(memo, Qt::Key_Y, Qt::ControlModifier);
  QVERIFY(memo->bytes() == outside);
}

void DesktopHabitsTest::filesDroppedFromAFileManager_data() {
  QTest::addColumn<QString>("target");
  QTest::newRow("tab bar") << "tabbar";
  QTest::newRow("file pane") << "pnlLeft";
  QTest::newRow("frame") << "pnlMain";
}

void DesktopHabitsTest::filesDroppedFromAFileManager() {
  QFETCH(QString, target);
  new ExternalFileDrops(m_form);
  QWidget* widget =
      target == "tabbar" ? static_cast<QWidget*>(m_form->pgcEdit->tabBar()) : m_form->findChild<QWidget*>(target);
  QVERIFY(widget);
  const QString a = makeFile("a.html", "AAA");
  const QString b = makeFile("sub/b.txt", "BBB");
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(a), QUrl::fromLocalFile(b), QUrl("https://example.invalid/x.html"),
                QUrl::fromLocalFile(m_dir->filePath("missing.html"))});
  // Delivered where the desktop delivers it: the window under the pointer, which widgets
  // that take no drops pass it to.
  const QPoint at = widget->mapTo(m_form, widget->rect().center());
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(m_form, &enter);
  QVERIFY(enter.isAccepted());
  QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(m_form, &drop);
  QVERIFY(drop.isAccepted());
  QCOMPARE(m_form->Edit[0]->text(), a);
  QCOMPARE(m_form->Edit[1]->text(), b);
  QCOMPARE(m_form->Memo[1]->bytes(), QByteArray("BBB"));
  QCOMPARE(m_form->ActiveMemo, m_form->Memo[1]);

  // Dropped again: the already-open message, nothing loaded twice.
  QDragEnterEvent again(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(m_form, &again);
  QDropEvent secondDrop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(m_form, &secondDrop);
  QCOMPARE(m_ui->texts("message"),
           (QStringList{"A file named \"a.html\" is already open.", "A file named \"b.txt\" is already open."}));
  QCOMPARE(m_form->NumberTabsVisible(), 2);

  // A drag without local files is not taken.
  QMimeData text;
  text.setText("words");
  QDragEnterEvent textEnter(at, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
  textEnter.ignore();
  QApplication::sendEvent(m_form, &textEnter);
  QVERIFY(!textEnter.isAccepted());
}

void DesktopHabitsTest::recoveryCopiesFollowSaveAndClose() {
  QTemporaryDir recoveryRoot;
  const QString folder = recoveryRoot.filePath("recovery");
  auto* recovery = new CrashRecovery(m_form, folder, 60'000);
  const QString run = recovery->runFolder();
  // Only its owner may look in: no group or other bits.
  QCOMPARE(int(QFileInfo(folder).permissions() & 0x0077), 0);
  QVERIFY(QFileInfo(folder).permissions().testFlags(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

  m_form->OpenNewFile(makeFile("a.html", "A"));
  m_form->OpenNewFile(makeFile("b.html", "B"));
  m_form->Memo[0]->replaceSelection(QByteArray("1"));
  m_form->Memo[1]->replaceSelection(QByteArray("2"));
  recovery->writeCopies();
  QCOMPARE(QDir(run).entryList(QDir::Files, QDir::Name), (QStringList{"slot1", "slot2"}));
  // The path's bytes, percent-encoded, so that no byte of a name can end the line.
  QCOMPARE(readFileBytes(run + "/slot1"),
           "orvane recovery copy\n" + m_dir->filePath("a.html").toUtf8().toPercentEncoding() + "\n1A");

  m_form->pgcEdit->setCurrentIndex(0);
  m_form->SaveActiveFile();
  QCOMPARE(QDir(run).entryList(QDir::Files), QStringList{"slot2"});
  m_ui->answers.enqueue(Answer::No);
  m_form->pgcEdit->setCurrentIndex(1);
  m_form->CloseActiveFile();
  QCOMPARE(QDir(run).entryList(QDir::Files), QStringList());

  m_form->Memo[0]->replaceSelection(QByteArray("again"));
  recovery->writeCopies();
  QVERIFY(QFile::exists(run + "/slot1"));
  delete recovery;  // a clean end
  QVERIFY(!QDir(run).exists());
}

void DesktopHabitsTest::crashRecoveryAfterSigkill() {
  QTemporaryDir recoveryRoot;
  const QString folder = recoveryRoot.filePath("recovery");
  makeFile("page.html", "original");
  makeFile("other.html", "OTHER");
  QProcess child;
  child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  child.start(QCoreApplication::applicationFilePath(), {"--crashing-editor", folder, m_dir->path()});
  QVERIFY(child.waitForStarted());
  QVERIFY(child.waitForReadyRead(60'000));
  QCOMPARE(child.readAll().trimmed(), QByteArray("ready"));
  ::kill(pid_t(child.processId()), SIGKILL);
  QVERIFY(child.waitForFinished());
  QCOMPARE(child.exitStatus(), QProcess::CrashExit);

  // The next start offers the two documents back, as changed documents in free slots.
  CrashRecovery recovery(m_form, folder, 60'000);
  m_ui->buttonChoices.enqueue("Restore");
  recovery.offerRestore();
  QCOMPARE(m_ui->texts(), QStringList{CrashRecovery::restoreQuestion({"page.html", "other.html"})});
  QCOMPARE(m_form->Edit[0]->text(), m_dir->filePath("page.html"));
  QCOMPARE(m_form->Memo[0]->bytes(), QByteArray("edited original"));
  QCOMPARE(m_form->Edit[1]->text(), m_dir->filePath("other.html"));
  QCOMPARE(m_form->Memo[1]->bytes(), QByteArray("\r\nmore\0bytesOTHER", 17));
  QCOMPARE(m_form->pgcEdit->tabText(1), QStringLiteral("other.html"));
  for (int i : {0, 1}) QVERIFY(m_form->Memo[i]->modifiedFlag());
  QVERIFY(m_form->sbSave->isEnabled());
  QCOMPARE(readFileBytes(m_dir->filePath("page.html")), QByteArray("original"));  // not saved by itself

  // Offered once: the crashed run's copies are gone.
  QStringList runs = QDir(folder).entryList({"run-*"}, QDir::Dirs);
  runs.removeAll(QFileInfo(recovery.runFolder()).fileName());
  QCOMPARE(runs, QStringList());
  m_ui->reset();
  recovery.offerRestore();
  QCOMPARE(m_ui->shown.size(), 0);
}

void DesktopHabitsTest::putOffOrDiscardedCopies_data() {
  QTest::addColumn<QString>("button");
  QTest::addColumn<bool>("kept");
  QTest::newRow("later") << "Later" << true;
  QTest::newRow("discard") << "Discard" << false;
}

// Copies put off stay for the next start and the File menu's recovery item; only an
// explicit Discard deletes them.
void DesktopHabitsTest::putOffOrDiscardedCopies() {
  QFETCH(QString, button);
  QFETCH(bool, kept);
  QTemporaryDir recoveryRoot;
  const QString folder = recoveryRoot.filePath("recovery");
  killEditorsWithChanges(folder, {{makeFile("a.html", "A"), makeFile("b.html", "B")}});
  CrashRecovery recovery(m_form, folder, 60'000);
  m_ui->buttonChoices.enqueue(button);
  recovery.offerRestore();
  QCOMPARE(m_ui->texts(), QStringList{CrashRecovery::restoreQuestion({"a.html", "b.html"})});
  QCOMPARE(m_ui->lastButtons, (QStringList{"Restore", "Discard", "Later"}));
  QCOMPARE(m_form->NumberTabsVisible(), 1);
  QCOMPARE(m_form->Memo[0]->bytes(), QByteArray());

  // Offered again from the File menu while they are kept.
  m_ui->reset();
  m_ui->buttonChoices.enqueue("Restore");
  m_form->findChild<QAction*>("mmiRecover")->trigger();
  if (!kept) {
    QCOMPARE(m_ui->texts(), QStringList{CrashRecovery::nothingToRecoverNotice()});
    QCOMPARE(QDir(folder).entryList({"run-*"}, QDir::Dirs | QDir::Files),
             QStringList{QFileInfo(recovery.runFolder()).fileName() + ".lock"});
    return;
  }
  QCOMPARE(m_ui->texts(), QStringList{CrashRecovery::restoreQuestion({"a.html", "b.html"})});
  QCOMPARE(m_form->Memo[0]->bytes(), QByteArray("edited A"));
  QCOMPARE(m_form->Memo[1]->bytes(), QByteArray("edited B"));
}

// Ten editors killed at once: every one of their documents is offered, named; the one
// that finds no free slot is kept and comes back once a slot is free.
void DesktopHabitsTest::tenEditorsKilledAtOnce() {
  QTemporaryDir recoveryRoot;
  const QString folder = recoveryRoot.filePath("recovery");
  QList<QStringList> files;
  QStringList names;
  for (int i = 0; i < 10; ++i) {
    names << QStringLiteral("page%1.html").arg(i);
    files << QStringList{makeFile(names.last(), QByteArray::number(i))};
  }
  killEditorsWithChanges(folder, files);

  CrashRecovery recovery(m_form, folder, 60'000);
  m_ui->buttonChoices.enqueue("Restore");
  recovery.offerRestore();
  QCOMPARE(m_ui->texts("buttons").size(), 1);
  QStringList offered = m_ui->texts("buttons").first().split('\n');
  QStringList restored;
  for (const QString& name : names) QVERIFY2(offered.contains(name), qPrintable(name + " not offered"));
  QCOMPARE(m_ui->texts("message"), QStringList{CrashRecovery::notAllRestoredNotice(1)});
  for (int i = 0; i < TForm1::SlotCount; ++i) {
    const QString name = fileNamePart(m_form->Edit[i]->text());
    QCOMPARE(m_form->Memo[i]->bytes(), "edited " + name.mid(4, 1).toLatin1());
    restored << name;
  }
  QStringList left = names;
  for (const QString& name : restored) left.removeOne(name);
  QCOMPARE(left.size(), 1);

  // Closing one document makes room for the tenth, from the File menu.
  m_ui->reset();
  m_ui->answers.enqueue(Answer::No);
  m_form->CloseActiveFile();
  m_ui->buttonChoices.enqueue("Restore");
  m_form->findChild<QAction*>("mmiRecover")->trigger();
  QCOMPARE(m_ui->texts("buttons"), QStringList{CrashRecovery::restoreQuestion(left)});
  QCOMPARE(fileNamePart(m_form->ActiveEdit->text()), left.first());
  QVERIFY(m_form->ActiveMemo->modifiedFlag());
  // No copy of the crashed runs is left: each one was restored.
  QStringList runs = QDir(folder).entryList({"run-*"}, QDir::Dirs);
  runs.removeAll(QFileInfo(recovery.runFolder()).fileName());
  QCOMPARE(runs, QStringList());
}

// Nine documents of a crashed run and a file named on the command line: the nine come back
// first; the file is the one refused.
void DesktopHabitsTest::recoveryComesBeforeTheCommandLineFile() {
  QTemporaryDir recoveryRoot;
  const QString folder = recoveryRoot.filePath("recovery");
  QStringList files;
  for (int i = 1; i <= 9; ++i) files << makeFile(QStringLiteral("doc%1.html").arg(i), "text");
  killEditorsWithChanges(folder, {files});
  CrashRecovery recovery(m_form, folder, 60'000);
  m_ui->buttonChoices.enqueue("Restore");
  restoreThenOpenCommandLineFile(*m_form, recovery, makeFile("named.html"));
  for (int i = 0; i < TForm1::SlotCount; ++i) {
    QCOMPARE(m_form->Edit[i]->text(), files[i]);
    QCOMPARE(m_form->Memo[i]->bytes(), QByteArray("edited text"));
  }
  QCOMPARE(m_ui->texts("message"), QStringList{"Sorry, Only 9 files open at a time."});
}

void DesktopHabitsTest::oddNamesComeBackExactly_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("listed");
  QTest::newRow("line feed") << QStringLiteral("nl\nrest.html") << QStringLiteral("nl\\nrest.html");
  QTest::newRow("not utf-8") << nameFromBytes("caf\xE9\n.html") << QStringLiteral("caf\\xE9\\n.html");
}

// A document whose name holds a line feed or a byte that is not UTF-8 comes back under its
// whole name, and Ctrl+S writes that file and no other.
void DesktopHabitsTest::oddNamesComeBackExactly() {
  QFETCH(QString, name);
  QFETCH(QString, listed);
  QTemporaryDir recoveryRoot;
  const QString folder = recoveryRoot.filePath("recovery");
  const bool utf8 = !holdsRawBytes(name);
  const QString path = m_dir->filePath(name);
  if (utf8) makeFile(name, "page");
  killEditorsWithChanges(folder, {{path}});
  CrashRecovery recovery(m_form, folder, 60'000);
  m_ui->buttonChoices.enqueue("Restore");
  recovery.offerRestore();
  QCOMPARE(m_ui->texts(), QStringList{CrashRecovery::restoreQuestion({listed})});
  QCOMPARE(m_form->ActiveEdit->text(), path);
  QCOMPARE(m_form->ActiveMemo->bytes(), utf8 ? QByteArray("edited page") : QByteArray("edited "));
  if (!utf8) return;  // the file is written through the name's bytes elsewhere
  const QStringList before = QDir(m_dir->path()).entryList(QDir::Files);
  QTest::keyClick(m_form->ActiveMemo, Qt::Key_S, Qt::ControlModifier);
  QCOMPARE(readFileBytes(path), QByteArray("edited page"));
  QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), before);
}

void DesktopHabitsTest::interruptedSaveInPlace_data() {
  QTest::addColumn<QString>("button");
  QTest::newRow("restore the old page") << "Restore Old Page";
  QTest::newRow("open the backup beside it") << "Open Backup";
  QTest::newRow("later") << "Later";
}

// An editor saving a 50 MB page in place (the file has a second name) is killed during the
// write. The next start offers the old page back.
void DesktopHabitsTest::interruptedSaveInPlace() {
  QFETCH(QString, button);
  const QString page = makeFile("page.html", wholePage('a'));
  QCOMPARE(::link(QFile::encodeName(page).constData(), QFile::encodeName(page + ".link").constData()), 0);
  const auto journals = [] { return QDir(documentBackupFolder()).entryList({"*.backup"}, QDir::Files); };
  QByteArray torn;
  // The kill may land between two saves; then the editor is started again.
  for (int attempt = 0; attempt < 20 && torn.isEmpty(); ++attempt) {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {"--saving-editor", page});
    QVERIFY(child.waitForStarted());
    QVERIFY(child.waitForReadyRead(60'000));
    QVERIFY(QTest::qWaitFor([&] { return !journals().isEmpty(); }, 60'000));
    ::kill(pid_t(child.processId()), SIGKILL);
    QVERIFY(child.waitForFinished());
    if (!journals().isEmpty()) torn = readFileBytes(page);
  }
  QVERIFY(!torn.isEmpty());

  CrashRecovery recovery(m_form, m_dir->filePath("recovery"), 60'000);
  m_ui->buttonChoices.enqueue(button);
  recovery.offerRestore();
  QCOMPARE(m_ui->texts(), QStringList{CrashRecovery::interruptedSaveQuestion("page.html")});
  QCOMPARE(m_ui->lastButtons, (QStringList{"Restore Old Page", "Open Backup", "Later"}));
  const QStringList left = journals();
  if (button == "Restore Old Page") {
    QVERIFY(isWholePage(readFileBytes(page)));
    QVERIFY(readFileBytes(page + ".link") == readFileBytes(page));
    QCOMPARE(left, QStringList());
  } else if (button == "Open Backup") {
    QVERIFY(readFileBytes(page) == torn);
    QCOMPARE(m_form->Edit[0]->text(), page);  // the page as it is, and its old bytes beside it
    QVERIFY(m_form->Memo[0]->bytes() == torn);
    QCOMPARE(m_form->activeSlotIndex(), 1);
    QVERIFY(isWholePage(m_form->ActiveMemo->bytes()));
    QVERIFY(m_form->ActiveMemo->modifiedFlag());
    QCOMPARE(m_form->pgcEdit->tabText(m_form->activeSlotIndex()), CrashRecovery::oldPageCaption("page.html"));
    QCOMPARE(left, QStringList());
  } else {
    QVERIFY(readFileBytes(page) == torn);
    QCOMPARE(left.size(), 1);
    m_ui->reset();
    recovery.offerRestore();  // offered again
    QCOMPARE(m_ui->texts(), QStringList{CrashRecovery::interruptedSaveQuestion("page.html")});
    QFile::remove(QDir(documentBackupFolder()).filePath(left.first()));
  }
}

int main(int argc, char* argv[]) {
  // Saves in place keep their journals in the user's cache folder: one of the test's own,
  // shared with the editors it starts.
  std::optional<QTemporaryDir> cache;
  if (qEnvironmentVariableIsEmpty("ORVANE_TEST_CACHE")) {
    cache.emplace();
    qputenv("ORVANE_TEST_CACHE", "1");
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache->path()));
  }
  QApplication app(argc, argv);
  if (argc == 4 && QByteArray(argv[1]) == "--crashing-editor")
    return runCrashingEditor(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
  if (argc >= 3 && QByteArray(argv[1]) == "--editor-with-changes")
    return runEditorWithChanges(QString::fromLocal8Bit(argv[2]), QApplication::arguments().mid(3));
  if (argc == 3 && QByteArray(argv[1]) == "--saving-editor") return runSavingEditor(QString::fromLocal8Bit(argv[2]));
  DesktopHabitsTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "desktophabits_test.moc"
