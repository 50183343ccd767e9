// The FTP window's local panel on a temporary folder: the folder and file lists, the choice
// rules between them, the filter entries, and ChDir, MakeDir, Rename, Delete and Refresh.
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "ftp/window/cftp.h"
#include "platform/FileSystemControls.h"
#include "tests/support/DialogQueue.h"
#include "tests/support/FakeUi.h"
#include "tests/support/TestFiles.h"

using namespace platform;
using namespace pelftp;

namespace {

QStringList items(const QListWidget* list) {
  QStringList texts;
  for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text().trimmed();
  return texts;
}

QStringList chosen(const QListWidget* list) {
  QStringList texts;
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->isSelected()) texts << list->item(i)->text().trimmed();
  return texts;
}

}  // namespace

class LocalPanelTest : public QObject {
  Q_OBJECT
private slots:
  void init();
  void cleanup();
  void foldersAndChoiceRules();
  void filterEntries_data();
  void filterEntries();
  void chDir();
  void makeDir_data();
  void makeDir();
  void renameFolder();
  void renameFolderOntoExistingName();
  void renameFiles();
  void deleteFolder_data();
  void deleteFolder();
  void deleteCurrentFolderMovesUp();
  void deleteFiles();
  void refreshShowsOutsideChanges();
  void rootIsNeverTouched();

private:
  TForm1& w() { return *m_window; }
  QString site() const { return m_root->filePath("site"); }
  // Chooses the folder entry named `name` (as a click would) and returns its index.
  int chooseFolder(const QString& name);
  // Chooses files by name (as clicks with Ctrl would).
  void chooseFiles(const QStringList& names);

  std::unique_ptr<QTemporaryDir> m_root;
  std::unique_ptr<FakeUi> m_ui;
  std::unique_ptr<DialogQueue> m_dialogs;
  std::unique_ptr<TForm1> m_window;
};

void LocalPanelTest::init() {
  m_root = std::make_unique<QTemporaryDir>();
  QVERIFY(m_root->isValid());
  for (const char* name : {"site/a.html", "site/b.htm", "site/c.jpg", "site/d.gif", "site/e.png", "site/notes.txt",
                           "site/full/inner.txt", "site/other/keep.txt"})
    QVERIFY(writeFileBytes(m_root->filePath(name), QByteArray("content of ") + name));
  QVERIFY(QDir().mkpath(site() + "/empty"));
  m_ui = std::make_unique<FakeUi>();
  m_dialogs = std::make_unique<DialogQueue>();
  m_window = std::make_unique<TForm1>(m_root->filePath("app"));
  w().localPanel().openLocalFolder(site());
}

void LocalPanelTest::cleanup() {
  m_window.reset();
  m_dialogs.reset();
  m_ui.reset();
  m_root.reset();
}

int LocalPanelTest::chooseFolder(const QString& name) {
  const QList<QListWidgetItem*> found = w().localPanel().DirectoryListBox1->findItems(name, Qt::MatchEndsWith);
  if (found.isEmpty()) return -1;
  w().localPanel().DirectoryListBox1->setCurrentItem(found.last());
  w().localPanel().DirectoryListBox1Click();
  return w().localPanel().DirectoryListBox1->row(found.last());
}

void LocalPanelTest::chooseFiles(const QStringList& names) {
  w().localPanel().FileListBox1->clearSelection();
  for (const QString& name : names) {
    const QList<QListWidgetItem*> found = w().localPanel().FileListBox1->findItems(name, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable(name));
    found.first()->setSelected(true);
  }
  w().localPanel().FileListBox1Click();
}

void LocalPanelTest::foldersAndChoiceRules() {
  // Shown, so that real mouse clicks reach the lists; the connection dialog is turned away.
  w().show();
  QVERIFY(QTest::qWaitForWindowExposed(&w()));
  QTRY_VERIFY(w().Memo1->toPlainText().contains("Connect cancelled"));

  DirectoryListBox* folders = w().localPanel().DirectoryListBox1;
  FileListBox* files = w().localPanel().FileListBox1;
  // Entry 0 is the root, then the path down to the folder, then its subfolders.
  QCOMPARE(folders->pathOfItem(0), QDir::rootPath());
  const int here = folders->pathEntryCount() - 1;
  QCOMPARE(folders->pathOfItem(here), site());
  QCOMPARE(items(folders).mid(here), (QStringList{"site", "empty", "full", "other"}));
  // Right after opening, the folder's own entry is chosen.
  QCOMPARE(w().localPanel().chosenLocalFolderEntry(), here);
  QCOMPARE(items(files), (QStringList{"a.html", "b.htm", "c.jpg", "d.gif", "e.png", "notes.txt"}));
  QCOMPARE(files->selectionMode(), QAbstractItemView::ExtendedSelection);

  auto click = [](QListWidget* list, int row, Qt::KeyboardModifiers keys = {}) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, keys, list->visualItemRect(list->item(row)).center());
  };
  // A click in the file list clears the folder choice; Ctrl adds files.
  click(files, 0);
  click(files, 2, Qt::ControlModifier);
  QCOMPARE(chosen(files), (QStringList{"a.html", "c.jpg"}));
  QCOMPARE(w().localPanel().chosenLocalFolderEntry(), -1);
  // Not connected: the upload button stays off.
  QVERIFY(!w().localPanel().BtnXferLocal->isEnabled());
  // A click in the folder list only chooses the entry and drops the file choice.
  click(folders, here + 2);
  QCOMPARE(w().localPanel().chosenLocalFolderEntry(), here + 2);
  QCOMPARE(folders->directory(), site());
  QCOMPARE(chosen(files), QStringList());
  // A double click opens it.
  QTest::mouseDClick(folders->viewport(), Qt::LeftButton, {},
                     folders->visualItemRect(folders->item(here + 2)).center());
  QCOMPARE(folders->directory(), site() + "/full");
  QCOMPARE(items(files), QStringList{"inner.txt"});
}

void LocalPanelTest::filterEntries_data() {
  QTest::addColumn<int>("entry");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QStringList>("shown");
  QTest::newRow("all") << 0 << "All files (*.*)"
                       << QStringList{"a.html", "b.htm", "c.jpg", "d.gif", "e.png", "notes.txt"};
  QTest::newRow("html") << 1 << "HTML Files (*.html;*.htm)" << QStringList{"a.html", "b.htm"};
  QTest::newRow("graphics") << 2 << "Graphics Files" << QStringList{"c.jpg", "d.gif", "e.png"};
}

void LocalPanelTest::filterEntries() {
  QFETCH(int, entry);
  QFETCH(QString, caption);
  QFETCH(QStringList, shown);
  QCOMPARE(w().localPanel().FilterComboBox1->count(), 3);
  w().localPanel().FilterComboBox1->setCurrentIndex(entry);
  QCOMPARE(w().localPanel().FilterComboBox1->currentText(), caption);
  QCOMPARE(items(w().localPanel().FileListBox1), shown);
}

void LocalPanelTest::chDir() {
  // A subfolder, then a folder on the way up, then the root.
  QVERIFY(chooseFolder("other") > 0);
  w().localPanel().BtnChDirLocal->click();
  QCOMPARE(w().localPanel().localFolder(), site() + "/other");
  QCOMPARE(items(w().localPanel().FileListBox1), QStringList{"keep.txt"});
  const int up = w().localPanel().DirectoryListBox1->pathEntryCount() - 2;
  w().localPanel().DirectoryListBox1->setCurrentRow(up);
  w().localPanel().BtnChDirLocal->click();
  QCOMPARE(w().localPanel().localFolder(), site());
  w().localPanel().DirectoryListBox1->setCurrentRow(0);
  w().localPanel().BtnChDirLocal->click();
  QCOMPARE(w().localPanel().localFolder(), QDir::rootPath());
  // With no folder entry chosen, nothing happens.
  w().localPanel().DirectoryListBox1->clearSelection();
  w().localPanel().BtnChDirLocal->click();
  QCOMPARE(w().localPanel().localFolder(), QDir::rootPath());
  QCOMPARE(m_ui->texts("error"), QStringList());
}

void LocalPanelTest::makeDir_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("error");  // a part of the error text; empty when none
  QTest::newRow("new folder") << "made"
                              << "";
  QTest::newRow("empty name names the folder itself") << ""
                                                      << "File exists";
  QTest::newRow("existing name") << "full"
                                 << "File exists";
  QTest::newRow("missing parent") << "no/such"
                                  << "No such file or directory";
}

void LocalPanelTest::makeDir() {
  QFETCH(QString, name);
  QFETCH(QString, error);
  const QStringList before = items(w().localPanel().DirectoryListBox1);
  m_ui->inputs.enqueue(name);
  w().localPanel().BtnMakeDirLocal->click();
  QCOMPARE(m_ui->texts("input"), QStringList{"New directory under|" + site() + "/|"});
  if (error.isEmpty()) {
    QVERIFY(QFileInfo(site() + "/" + name).isDir());
    QVERIFY(items(w().localPanel().DirectoryListBox1).contains(name));
    QCOMPARE(w().localPanel().chosenLocalFolderEntry(), w().localPanel().DirectoryListBox1->pathEntryCount() - 1);
    QCOMPARE(m_ui->texts("error"), QStringList());
  } else {
    QCOMPARE(m_ui->texts("error").size(), 1);
    QVERIFY2(m_ui->texts("error").first().contains(error), qPrintable(m_ui->texts("error").first()));
    QCOMPARE(items(w().localPanel().DirectoryListBox1), before);
  }
  // Cancel creates nothing.
  m_ui->reset();
  const QStringList entries = QDir(site()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  w().localPanel().BtnMakeDirLocal->click();
  QCOMPARE(QDir(site()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), entries);
}

void LocalPanelTest::renameFolder() {
  QVERIFY(chooseFolder("full") > 0);
  m_ui->inputs.enqueue("renamed");
  w().localPanel().BtnRenameLocal->click();
  QCOMPARE(m_ui->texts("input"), QStringList{"Rename Directory|New name for Directory \"full\"|"});
  QVERIFY(!QFileInfo::exists(site() + "/full"));
  QCOMPARE(readFileBytes(site() + "/renamed/inner.txt"), QByteArray("content of site/full/inner.txt"));
  // The panel ends in the folder under its new name.
  QCOMPARE(w().localPanel().localFolder(), site() + "/renamed");
  QCOMPARE(items(w().localPanel().FileListBox1), QStringList{"inner.txt"});
  QCOMPARE(m_ui->texts("error"), QStringList());
}

void LocalPanelTest::renameFolderOntoExistingName() {
  // A rename never replaces an existing folder: both stay as they were. Opening the typed name
  // then opens the other folder; a name that cannot be opened ends at the root with the error.
  QVERIFY(chooseFolder("empty") > 0);
  m_ui->inputs.enqueue("other");
  w().localPanel().BtnRenameLocal->click();
  QVERIFY(QFileInfo(site() + "/empty").isDir());
  QCOMPARE(readFileBytes(site() + "/other/keep.txt"), QByteArray("content of site/other/keep.txt"));
  QCOMPARE(w().localPanel().localFolder(), site() + "/other");

  w().localPanel().openLocalFolder(site());
  QVERIFY(chooseFolder("empty") > 0);
  m_ui->inputs.enqueue("missing/child");
  w().localPanel().BtnRenameLocal->click();
  QVERIFY(QFileInfo(site() + "/empty").isDir());
  QCOMPARE(w().localPanel().localFolder(), QDir::rootPath());
  QCOMPARE(m_ui->texts("error").size(), 1);
  QVERIFY(m_ui->texts("error").first().contains("No such file or directory"));
}

void LocalPanelTest::renameFiles() {
  chooseFiles({"notes.txt", "a.html", "b.htm"});
  m_ui->inputs.enqueue(QString("a2.html"));
  m_ui->inputs.enqueue(std::nullopt);      // b.htm: Cancel
  m_ui->inputs.enqueue(QString("c.jpg"));  // notes.txt onto an existing name: refused, silently
  w().localPanel().BtnRenameLocal->click();
  // Asked in list order, each offering its current name.
  QCOMPARE(m_ui->texts("input"), (QStringList{"Rename File| New name for file \"a.html\"|a.html",
                                              "Rename File| New name for file \"b.htm\"|b.htm",
                                              "Rename File| New name for file \"notes.txt\"|notes.txt"}));
  QCOMPARE(readFileBytes(site() + "/a2.html"), QByteArray("content of site/a.html"));
  QVERIFY(QFileInfo::exists(site() + "/b.htm"));
  QCOMPARE(readFileBytes(site() + "/c.jpg"), QByteArray("content of site/c.jpg"));
  QCOMPARE(readFileBytes(site() + "/notes.txt"), QByteArray("content of site/notes.txt"));
  QCOMPARE(items(w().localPanel().FileListBox1),
           (QStringList{"a2.html", "b.htm", "c.jpg", "d.gif", "e.png", "notes.txt"}));
  QCOMPARE(chosen(w().localPanel().FileListBox1), QStringList());
  QVERIFY(!w().localPanel().BtnXferLocal->isEnabled());
  QCOMPARE(m_ui->texts("error"), QStringList());
}

void LocalPanelTest::deleteFolder_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<Answer>("answer");
  QTest::addColumn<QString>("kind");  // the box shown after the question
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("gone");
  QTest::newRow("empty folder") << "empty" << Answer::Yes << "message"
                                << "Directory removed" << true;
  QTest::newRow("folder with files") << "full" << Answer::Yes << "warning"
                                     << "Cannot remove directory" << false;
  QTest::newRow("answered No") << "empty" << Answer::No << ""
                               << "" << false;
}

void LocalPanelTest::deleteFolder() {
  QFETCH(QString, name);
  QFETCH(Answer, answer);
  QFETCH(QString, kind);
  QFETCH(QString, text);
  QFETCH(bool, gone);
  QVERIFY(chooseFolder(name) > 0);
  m_ui->answers.enqueue(answer);
  w().localPanel().BtnDeleteLocal->click();
  QCOMPARE(m_ui->texts("confirm"), QStringList{"Delete Directory \"" + site() + "/" + name + "\"?"});
  QCOMPARE(m_ui->texts(kind.isEmpty() ? "message" : kind), kind.isEmpty() ? QStringList() : QStringList{text});
  QCOMPARE(QFileInfo::exists(site() + "/" + name), !gone);
  QCOMPARE(items(w().localPanel().DirectoryListBox1).contains(name), !gone);
  QCOMPARE(w().localPanel().localFolder(), site());
}

void LocalPanelTest::deleteCurrentFolderMovesUp() {
  // Right after opening, Delete asks about the folder itself by its full path; once it is
  // gone the panel shows its parent instead of a folder that no longer exists.
  w().localPanel().openLocalFolder(site() + "/empty");
  m_ui->answers.enqueue(Answer::Yes);
  w().localPanel().BtnDeleteLocal->click();
  QCOMPARE(m_ui->texts("confirm"), QStringList{"Delete Directory \"" + site() + "/empty\"?"});
  QCOMPARE(m_ui->texts("message"), QStringList{"Directory removed"});
  QVERIFY(!QFileInfo::exists(site() + "/empty"));
  QCOMPARE(w().localPanel().localFolder(), site());
  QCOMPARE(items(w().localPanel().FileListBox1).size(), 6);
}

void LocalPanelTest::deleteFiles() {
  chooseFiles({"e.png", "a.html", "c.jpg"});
  m_ui->answers << Answer::Yes << Answer::No << Answer::Yes;
  w().localPanel().BtnDeleteLocal->click();
  QCOMPARE(m_ui->texts("confirm"),
           (QStringList{"Delete File \"a.html\"?", "Delete File \"c.jpg\"?", "Delete File \"e.png\"?"}));
  QVERIFY(!QFileInfo::exists(site() + "/a.html"));
  QVERIFY(QFileInfo::exists(site() + "/c.jpg"));
  QVERIFY(!QFileInfo::exists(site() + "/e.png"));
  QCOMPARE(items(w().localPanel().FileListBox1), (QStringList{"b.htm", "c.jpg", "d.gif", "notes.txt"}));
  QCOMPARE(chosen(w().localPanel().FileListBox1), QStringList());
  QVERIFY(w().localPanel().FileListBox1->currentItem() == nullptr);
  // Folders are untouched by the file rules.
  QVERIFY(QFileInfo(site() + "/empty").isDir());
}

void LocalPanelTest::refreshShowsOutsideChanges() {
  chooseFiles({"a.html"});
  QVERIFY(QDir().mkdir(site() + "/added"));
  QVERIFY(writeFileBytes(site() + "/z.txt", "z"));
  w().localPanel().btnRefreshLocal->click();
  QVERIFY(items(w().localPanel().DirectoryListBox1).contains("added"));
  QVERIFY(items(w().localPanel().FileListBox1).contains("z.txt"));
  QCOMPARE(chosen(w().localPanel().FileListBox1), QStringList());
  QCOMPARE(w().localPanel().chosenLocalFolderEntry(), w().localPanel().DirectoryListBox1->pathEntryCount() - 1);
  // The panel's folder removed from outside: Refresh falls back to the nearest parent.
  w().localPanel().openLocalFolder(site() + "/added");
  QVERIFY(QDir().rmdir(site() + "/added"));
  w().localPanel().btnRefreshLocal->click();
  QCOMPARE(w().localPanel().localFolder(), site());
}

void LocalPanelTest::rootIsNeverTouched() {
  w().localPanel().DirectoryListBox1->setCurrentRow(0);
  m_ui->answers.enqueue(Answer::Yes);
  m_ui->inputs.enqueue(QString("x"));
  w().localPanel().BtnDeleteLocal->click();
  w().localPanel().BtnRenameLocal->click();
  QCOMPARE(m_ui->shown.size(), 0);
  // Nor does a chosen root let the file rules act on chosen files.
  w().localPanel().FileListBox1->item(0)->setSelected(true);
  w().localPanel().DirectoryListBox1->setCurrentRow(0);
  w().localPanel().BtnDeleteLocal->click();
  QCOMPARE(m_ui->shown.size(), 0);
  QVERIFY(QFileInfo::exists(site() + "/a.html"));
}

QTEST_MAIN(LocalPanelTest)
#include "local_panel_test.moc"
