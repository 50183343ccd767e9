// The editor window's desktop habits, on real windows: keys in the menus, the title and
// the changed mark on the tab, the checked highlighter, files changed on disk while the
// window was behind, files dropped from a file manager, and crash recovery (a child
// editor is killed with SIGKILL and the next one restores its documents).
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

#include "editor/window/ExternalFileDrops.h"
#include "editor/window/CrashRecovery.h"
#include "editor/window/DiskWatch.h"
#include "editor/window/DocumentStatusMarks.h"
#include "editor/window/MenuKeys.h"
#include "editor/window/Areas.h"
#include "editor/window/corvane.h"
#include "platform/FileSystemControls.h"
#include "platform/TPlusMemoPrinter.h"
#include "tests/support/DialogQueue.h"
#include "tests/support/FakeShell.h"
#include "tests/support/FakeUi.h"
#include "tests/support/TestFiles.h"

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
  void recoveryCopiesFollowSaveAndClose();
  void crashRecoveryAfterSigkill();
  void declinedRestoreGivesTheCopiesUp();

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

void DesktopHabitsTest::filesDroppedFromAFileManager_data() {
  QTest::addColumn<QString>("target");
  QTest::newRow("tab bar") << "tabbar";
  QTest::newRow("file pane") << "pnlLeft";
  QTest::newRow("frame") << "pnlMain";
}

void DesktopHabitsTest::filesDroppedFromAFileManager() {
  QFETCH(QString, target);
  new ExternalFileDrops(m_form);
  QWidget* widget = target == "tabbar" ? static_cast<QWidget*>(m_form->pgcEdit->tabBar())
                                       : m_form->findChild<QWidget*>(target);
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
  QCOMPARE(m_ui->texts("message"), (QStringList{"A file named \"a.html\" is already open.",
                                                "A file named \"b.txt\" is already open."}));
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
  QCOMPARE(readFileBytes(run + "/slot1"), (m_dir->filePath("a.html") + "\n1A").toUtf8());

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
  m_ui->answers.enqueue(Answer::Yes);
  recovery.offerRestore();
  QCOMPARE(m_ui->texts("confirm"), QStringList{CrashRecovery::restoreQuestion(2)});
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

void DesktopHabitsTest::declinedRestoreGivesTheCopiesUp() {
  QTemporaryDir recoveryRoot;
  const QString folder = recoveryRoot.filePath("recovery");
  // A copy left by a run whose process no longer exists (its lock names no live process).
  writeFileBytes(folder + "/run-999999999/slot1", "\nuntitled text");
  CrashRecovery recovery(m_form, folder, 60'000);
  m_ui->answers.enqueue(Answer::No);
  recovery.offerRestore();
  QCOMPARE(m_ui->texts("confirm"), QStringList{CrashRecovery::restoreQuestion(1)});
  QCOMPARE(m_form->Memo[0]->bytes(), QByteArray());
  QVERIFY(!QDir(folder + "/run-999999999").exists());
}

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  if (argc == 4 && QByteArray(argv[1]) == "--crashing-editor")
    return runCrashingEditor(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
  DesktopHabitsTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "desktophabits_test.moc"
