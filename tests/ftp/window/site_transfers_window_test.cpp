// The FTP window's transfer queue against pyftpdlib: several files and folders chosen in
// either panel go up or down whole, one job of the queue cancelled while it waits, the
// Synchronize dialog (what it lists, what it asks before deleting, what a confirmed run
// leaves on the server), and a start on a local folder with the profile and server folder
// last used with it.
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeWidget>
#include <QtTest>

#include "ftp/window/SiteMemory.h"
#include "ftp/window/Transfers.h"
#include "ftp/window/cdlgConnect.h"
#include "ftp/window/cdlgSynchronize.h"
#include "ftp/window/cftp.h"
#include "platform/FileSystemControls.h"
#include "platform/PasswordStore.h"
#include "platform/TIniFile.h"
#include "tests/ftp/FtpWindowProbes.h"
#include "tests/ftp/FtpWindowRig.h"
#include "tests/support/TestFiles.h"

using namespace platform;
using namespace pelftp;
using namespace pelftp::engine;

namespace {

// Every file (its bytes) and folder ("<folder>") under `root`, by relative path.
QMap<QString, QByteArray> treeOf(const QString& root) {
  // QDir::Hidden keeps dot files in the map and Subdirectories recurses, so a leftover hidden file
  // or an extra nested entry makes the QMap comparisons in the tests fail; keys use '/' between
  // levels, e.g. "img/icons/empty.gif".
  QMap<QString, QByteArray> tree;
  QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QString relative = QDir(root).relativeFilePath(path);
    // Folders get the marker "<folder>" instead of bytes so that an empty folder such as "drafts"
    // still counts as an entry; a file whose bytes were exactly "<folder>" could not be told from
    // a folder.
    tree[relative] = it.fileInfo().isDir() ? QByteArray("<folder>") : readFileBytes(path);
  }
  return tree;
}

// The texts of the queue's rows: "name|state".
QStringList queueRows(const Transfers& transfers) {
  QStringList rows;
  // Only top-level items are read, in the order the queue shows them, which is the order the index
  // checks on the returned rows depend on.
  for (int i = 0; i < transfers.lvQueue->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = transfers.lvQueue->topLevelItem(i);
    rows << item->text(QueueName) + '|' + item->text(QueueState);
  }
  return rows;
}

// The rows the Synchronize dialog shows (hidden ones left out): "name|state".
QStringList shownComparison(const TDlgSynchronize& d) {
  QStringList rows;
  for (int i = 0; i < d.lvCompare->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = d.lvCompare->topLevelItem(i);
    // Hidden rows are skipped, so while the dialog hides equal entries a "Same" row never appears
    // here.
    if (!item->isHidden()) rows << item->text(SyncName) + '|' + item->text(SyncStatusColumn);
  }
  // Sorting makes the result independent of the dialog's own row order, so tests can compare
  // against a fixed list.
  rows.sort();
  return rows;
}

// A small site: two levels, an empty folder, a 0-byte file.
void writeSite(const QString& root) {
  // Seven entries result: index.html, about.html, img, img/logo.png, img/icons,
  // img/icons/empty.gif and drafts; a failing QVERIFY returns from this helper only, after
  // recording the failure.
  QVERIFY(writeFileBytes(root + "/index.html", "<P>home</P>"));
  QVERIFY(writeFileBytes(root + "/about.html", "<P>about</P>"));
  QVERIFY(writeFileBytes(root + "/img/logo.png", QByteArray(5000, 'L')));
  QVERIFY(writeFileBytes(root + "/img/icons/empty.gif", ""));
  QVERIFY(QDir().mkpath(root + "/drafts"));
}

// Runs the checks of a dialog step (a failed check ends them, and the test fails with it).
void checkedStep(const std::function<void()>& checks) { checks(); }

}  // namespace

// QtTest calls initTestCase once, then init, the test slot and cleanup for every test and every
// data row.
class SiteTransfersWindowTest : public QObject {
  Q_OBJECT
private slots:
  // The server is started once for the whole class; its error text is shown if it cannot start.
  void initTestCase() { QVERIFY2(m_rig.start(), qPrintable(m_rig.server.error())); }
  void init() { QVERIFY(m_rig.reset()); }
  void cleanup() { m_rig.clear(); }

  void filesAndAFolderGoUpTogether();
  void aFolderComesDownWhole();
  void oneWaitingJobCancelled();
  void synchronizeListsWhatChangedAndMakesTheServerEqual();
  void siteMemoryChoosesTheProfile_data();
  void siteMemoryChoosesTheProfile();
  void startOnAFolderOpensSynchronizeWhereItLastEnded();

private:
  // The window is reached through the rig each time because
  // startOnAFolderOpensSynchronizeWhereItLastEnded replaces it; a reference kept from before that
  // would dangle.
  TForm1& w() { return *m_rig.window; }
  QString local() const { return m_rig.local(); }
  void connectTo(const QString& folder);
  // Chooses the local sub-folder `name` and, with Ctrl as a user would hold it, `files`.
  void chooseLocal(const QString& folder, const QStringList& files);
  // Opens Synchronize and answers its dialog with `step`.
  void synchronizeWith(const DialogQueue::Step& step);

  FtpWindowRig m_rig;
};

void SiteTransfersWindowTest::connectTo(const QString& folder) {
  // The answer is queued before the click because clicking Connect opens the dialog that the queue
  // answers.
  m_rig.dialogs->then(
      connectAnswer(m_rig.server.hostAndPort(), RealFtpServer::User, RealFtpServer::Password, folder, false, true));
  w().BtnConnect->click();
  // On failure the message joins the status lines with every text the fake UI was shown.
  QVERIFY2(w().isConnected(), qPrintable(statusLines(w()).join('|') + m_rig.ui->texts().join('|')));
}

void SiteTransfersWindowTest::chooseLocal(const QString& folder, const QStringList& files) {
  LocalPanel& panel = w().localPanel();
  // Refreshing first makes files the test has just written appear in the list before they are
  // selected.
  panel.btnRefreshLocal->click();
  selectEntries(panel.FileListBox1, files);
  panel.FileListBox1Click();
  // The folder list indents its entries by depth.
  const QList<QListWidgetItem*> found = panel.DirectoryListBox1->findItems(folder, Qt::MatchEndsWith);
  QVERIFY2(found.size() == 1 && found.first()->text().trimmed() == folder,
           qPrintable(items(panel.DirectoryListBox1).join('|')));
  found.first()->setSelected(true);
  // The folder added with Ctrl held keeps the chosen files.
  QTest::keyPress(panel.DirectoryListBox1, Qt::Key_Control, Qt::ControlModifier);
  QVERIFY(QGuiApplication::keyboardModifiers() & Qt::ControlModifier);
  panel.DirectoryListBox1Click();
  // Releasing Ctrl keeps later clicks in the same test from being taken as Ctrl-clicks.
  QTest::keyRelease(panel.DirectoryListBox1, Qt::Key_Control);
}

void SiteTransfersWindowTest::synchronizeWith(const DialogQueue::Step& step) {
  m_rig.dialogs->then(step);
  // Synchronize is only tried while its button is enabled, so a test that is not connected fails
  // here.
  QVERIFY(w().btnSynchronize->isEnabled());
  w().btnSynchronize->click();
  // The queue's unexpected count must still be zero once the click has returned.
  QCOMPARE(m_rig.dialogs->unexpected, 0);
}

void SiteTransfersWindowTest::filesAndAFolderGoUpTogether() {
  writeSite(local() + "/site");
  QVERIFY(writeFileBytes(local() + "/a.txt", "first"));
  QVERIFY(writeFileBytes(local() + "/b.txt", "second"));
  QVERIFY(writeFileBytes(local() + "/left.txt", "not chosen"));
  connectTo(local());
  chooseLocal("site", {"a.txt", "b.txt"});
  // Two files and one folder are chosen at once; left.txt is written but not chosen.
  QCOMPARE(w().localPanel().chosenFiles().size(), 2);
  QCOMPARE(w().localPanel().chosenFolders(), QStringList{local() + "/site"});
  QVERIFY(w().localPanel().BtnXferLocal->isEnabled());
  w().localPanel().BtnXferLocal->click();

  QVERIFY2(m_rig.ui->texts("error").isEmpty(), qPrintable(m_rig.ui->texts("error").join('|')));
  // The server must end up with the local tree minus left.txt, compared byte for byte including
  // the empty folder and the 0-byte file.
  QMap<QString, QByteArray> expected = treeOf(local());
  expected.remove("left.txt");
  QCOMPARE(treeOf(m_rig.server.root()), expected);
  // Every row of the queue ended done, and the remote lists show what came.
  for (const QString& row : queueRows(w().transfers())) QVERIFY2(row.endsWith("|Done"), qPrintable(row));
  // The remote lists show only the top level: the folder "site" and the two files, not what lies
  // inside the folder.
  QCOMPARE(items(w().remotePanel().LbDirRemote), QStringList{"site"});
  QCOMPARE(items(w().remotePanel().LbFileRemote), (QStringList{"a.txt", "b.txt"}));
  QVERIFY(!w().transfers().btnCancelTransfer->isEnabled());
}

void SiteTransfersWindowTest::aFolderComesDownWhole() {
  writeSite(m_rig.server.root() + "/pub");
  m_rig.server.addFile("readme.txt", "read me");
  m_rig.server.addFile("other.txt", "not chosen");
  // A local file with other content already sits where the download goes; the comparison below
  // requires the server's bytes to replace it.
  QVERIFY(writeFileBytes(local() + "/pub/index.html", "the old local page"));
  connectTo(local());
  choose(w(), w().remotePanel().LbDirRemote, {"pub"});
  QVERIFY(w().remotePanel().btnXferRemote->isEnabled());
  // A file added with Ctrl keeps the folder chosen.
  selectEntries(w().remotePanel().LbFileRemote, {"readme.txt"});
  QTest::keyPress(w().remotePanel().LbFileRemote, Qt::Key_Control, Qt::ControlModifier);
  w().remotePanel().LbFileRemoteClick();
  QTest::keyRelease(w().remotePanel().LbFileRemote, Qt::Key_Control);
  // The folder stays the only selected entry of the folder list after the Ctrl-click on the file.
  QCOMPARE(w().remotePanel().LbDirRemote->selectedItems().size(), 1);
  // Beeps are counted from here so that only the transfer's own beeps are compared, and exactly
  // one is expected.
  const int beeps = m_rig.ui->beeps;
  w().remotePanel().btnXferRemote->click();

  QVERIFY2(m_rig.ui->texts("error").isEmpty(), qPrintable(m_rig.ui->texts("error").join('|')));
  QMap<QString, QByteArray> expected = treeOf(m_rig.server.root());
  expected.remove("other.txt");
  QCOMPARE(treeOf(local()), expected);
  QCOMPARE(m_rig.ui->beeps - beeps, 1);
  // The pattern allows the folder list's leading indentation before "pub".
  QVERIFY(!items(w().localPanel().DirectoryListBox1).filter(QRegularExpression("^\\s*pub$")).isEmpty());
}

void SiteTransfersWindowTest::oneWaitingJobCancelled() {
  // The first file is 3 MiB (3145728 bytes) so that progress reports arrive while the other two
  // jobs still wait; the final checks expect the rows in the order of these names.
  QVERIFY(writeFileBytes(local() + "/1-big.bin", QByteArray(3 * 1024 * 1024, 'b')));
  QVERIFY(writeFileBytes(local() + "/2-skipped.txt", "skipped"));
  QVERIFY(writeFileBytes(local() + "/3-last.txt", "last"));
  connectTo(local());
  w().localPanel().btnRefreshLocal->click();
  choose(w(), w().localPanel().FileListBox1, {"1-big.bin", "2-skipped.txt", "3-last.txt"});
  Transfers& transfers = w().transfers();
  bool cancelled = false;
  // While the first file moves, the author chooses the second row and cancels it.
  connect(w().session(), &RemoteFolder::progress, this, [&](qint64 done, qint64) {
    // The flag makes the handler act once, and a report of 0 bytes is ignored so the cancel comes
    // only after the first file has begun to move.
    if (cancelled || done == 0) return;
    const QList<QTreeWidgetItem*> rows = transfers.lvQueue->findItems("2-skipped.txt", Qt::MatchEndsWith, QueueName);
    // Until the second job has a row there is nothing to cancel; a later report tries again.
    if (rows.isEmpty()) return;
    cancelled = true;
    transfers.lvQueue->clearSelection();
    rows.first()->setSelected(true);
    // A QVERIFY failing inside this lambda returns from the lambda only, but the failure is still
    // recorded for the test.
    QVERIFY(transfers.btnCancelJob->isEnabled());
    transfers.btnCancelJob->click();
  });
  w().localPanel().BtnXferLocal->click();
  // Proves the handler found the row and clicked; without it the checks below would say nothing
  // about cancelling.
  QVERIFY(cancelled);
  QVERIFY2(m_rig.ui->texts("error").isEmpty(), qPrintable(m_rig.ui->texts("error").join('|')));
  QCOMPARE(readFileBytes(m_rig.server.root() + "/1-big.bin").size(), 3 * 1024 * 1024);
  QCOMPARE(readFileBytes(m_rig.server.root() + "/3-last.txt"), QByteArray("last"));
  QVERIFY(!QFileInfo::exists(m_rig.server.root() + "/2-skipped.txt"));
  const QStringList rows = queueRows(transfers);
  // The cancelled job keeps its row: all three stay, the second marked Cancelled and the third
  // Done.
  QCOMPARE(rows.size(), 3);
  QVERIFY2(rows.at(1).endsWith("2-skipped.txt|Cancelled"), qPrintable(rows.join('\n')));
  QVERIFY2(rows.at(2).endsWith("|Done"), qPrintable(rows.join('\n')));
}

void SiteTransfersWindowTest::synchronizeListsWhatChangedAndMakesTheServerEqual() {
  const QString site = local() + "/site";
  writeSite(site);
  QVERIFY(writeFileBytes(site + "/notes.bak", "excluded by default"));
  // The remote "www" folder exists before the dialog is asked to use it.
  QVERIFY(QDir(m_rig.server.root()).mkpath("www"));
  connectTo(site);
  // The first run sends the whole site (what is excluded stays here).
  synchronizeWith([&](QDialog& dialog) {
    auto& d = static_cast<TDlgSynchronize&>(dialog);
    checkedStep([&] {
      QCOMPARE(d.localFolder(), site);
      QCOMPARE(d.edtRemoteFolder->text(), QString("/"));
      QVERIFY(!d.cbDeleteOnServer->isChecked());
      QVERIFY(!d.cbDryRun->isChecked());
      // The default exclusions are a ".git/" folder and the patterns "*.bak" and "*~"; notes.bak
      // falls under "*.bak".
      QCOMPARE(d.edtExclude->text(), QString(".git/ *.bak *~"));
      QVERIFY(!d.OKBtn->isEnabled());  // nothing compared yet
      d.edtRemoteFolder->setText("/www");
      d.btnCompare->click();
      QVERIFY(d.plan().has_value());
      QVERIFY(shownComparison(d).contains("index.html|New here"));
      QVERIFY(!shownComparison(d).contains("notes.bak|New here"));
      d.OKBtn->click();
    });
    return d.result();
  });
  QVERIFY2(m_rig.ui->texts("error").isEmpty(), qPrintable(m_rig.ui->texts("error").join('|')));
  // Seven is the number of entries writeSite makes, notes.bak being excluded: four files and the
  // folders img, img/icons and drafts.
  QVERIFY2(!statusLines(w()).filter(QRegularExpression("^Synchronize: 7 done, 0 failed, 0 cancelled$")).isEmpty(),
           qPrintable(statusLines(w()).join('|')));
  QMap<QString, QByteArray> expected = treeOf(site);
  expected.remove("notes.bak");
  QCOMPARE(treeOf(m_rig.server.root() + "/www"), expected);

  // One page changed and one deleted here.
  QVERIFY(writeFileBytes(site + "/index.html", "<P>home, longer now</P>"));
  QVERIFY(QFile::remove(site + "/about.html"));
  // Clearing the fake UI makes texts("confirm") hold only this run's questions, so the count of
  // two after the run is the No and the Yes.
  m_rig.ui->reset();
  synchronizeWith([&](QDialog& dialog) {
    auto& d = static_cast<TDlgSynchronize&>(dialog);
    checkedStep([&] {
      // The server folder last used with this folder comes back.
      QCOMPARE(d.edtRemoteFolder->text(), QString("/www"));
      d.btnCompare->click();
      QCOMPARE(shownComparison(d), (QStringList{"about.html|Only on server", "index.html|Changed here"}));
      // Unchecking the option shows the rows that are the same on both sides, which
      // shownComparison skipped before.
      d.cbHideSame->setChecked(false);
      QVERIFY(shownComparison(d).contains("img/logo.png|Same"));
      // Without the option what is only on the server stays; with it the run asks first.
      d.cbDeleteOnServer->setChecked(true);
      // The answer is queued before OK because the question is asked during the click.
      m_rig.ui->answers << Answer::No;
      d.OKBtn->click();
      // Answering No leaves the dialog open with its result still Rejected, so OK can be clicked
      // again.
      QCOMPARE(d.result(), int(QDialog::Rejected));  // still open
      QCOMPARE(m_rig.ui->texts("confirm"), QStringList{"Delete 1 entry that is only on the server?\n\nabout.html"});
      m_rig.ui->answers << Answer::Yes;
      d.OKBtn->click();
    });
    return d.result();
  });
  QCOMPARE(m_rig.ui->texts("confirm").size(), 2);
  QVERIFY2(m_rig.ui->texts("error").isEmpty(),
           qPrintable(m_rig.ui->texts("error").join('|') + "\n" + queueRows(w().transfers()).join('\n')));
  expected = treeOf(site);
  expected.remove("notes.bak");
  // After the confirmed run about.html is gone from the server and index.html holds the new text,
  // so the trees match again.
  QCOMPARE(treeOf(m_rig.server.root() + "/www"), expected);

  // Now nothing differs: Synchronize has nothing to do.
  synchronizeWith([&](QDialog& dialog) {
    auto& d = static_cast<TDlgSynchronize&>(dialog);
    checkedStep([&] {
      d.btnCompare->click();
      QCOMPARE(shownComparison(d), QStringList());
      QVERIFY(!d.OKBtn->isEnabled());
    });
    // The step rejects the dialog because OK stays disabled when there is nothing to do.
    return int(QDialog::Rejected);
  });
}

void SiteTransfersWindowTest::siteMemoryChoosesTheProfile_data() {
  QTest::addColumn<QString>("folder");
  QTest::addColumn<QString>("profile");
  QTest::addColumn<QString>("remote");
  // All six rows run against the same memory: /web/shop remembered twice (the trailing-slash call
  // replaces the first), /web/other once, and three profile folders.
  QTest::newRow("remembered") << "/web/shop"
                              << "shop live"
                              << "/htdocs";
  QTest::newRow("remembered, typed with a trailing slash") << "/web/shop/"
                                                           << "shop live"
                                                           << "/htdocs";
  QTest::newRow("the profile's own folder") << "/web/blog"
                                            << "blog"
                                            << "";
  // "/web/blog/2026/img" picks "blog 2026" over "blog" and "all web" as the nearest parent,
  // despite that profile's trailing slash; "/web/blogger" starts with "/web/blog" but is not
  // inside it, so only "all web" holds it.
  QTest::newRow("below a profile's folder: the nearest") << "/web/blog/2026/img"
                                                         << "blog 2026"
                                                         << "";
  QTest::newRow("a folder of the same prefix is no parent") << "/web/blogger"
                                                            << "all web"
                                                            << "";
  // No profile folder contains "/elsewhere" and it was never remembered, so no choice is returned.
  QTest::newRow("no profile holds it") << "/elsewhere"
                                       << ""
                                       << "";
}

void SiteTransfersWindowTest::siteMemoryChoosesTheProfile() {
  QFETCH(QString, folder);
  QFETCH(QString, profile);
  QFETCH(QString, remote);
  // The trailing '/' matters because file names are appended straight to this string.
  const QString settings = m_rig.localRoot->filePath("settings") + '/';
  QVERIFY(QDir().mkpath(settings));
  TIniFile profiles(settings + "ftpcon.ini");
  profiles.WriteString("all web", "Directory", "/web");
  profiles.WriteString("blog", "Directory", "/web/blog");
  profiles.WriteString("blog 2026", "Directory", "/web/blog/2026/");
  SiteMemory memory(settings);
  memory.remember("/web/other", {"blog", "/x"});
  memory.remember("/web/shop", {"shop test", "/test"});
  memory.remember("/web/shop/", {"shop live", "/htdocs"});  // the same folder: replaced
  const std::optional<SiteChoice> choice = memory.choiceFor(folder);
  // A row with an empty profile expects no choice at all.
  QCOMPARE(choice.has_value(), !profile.isEmpty());
  if (!choice) return;
  QCOMPARE(choice->profile, profile);
  QCOMPARE(choice->remoteFolder, remote);
  // Three remember calls, one naming a folder already remembered, must leave exactly six keys in
  // the Sites section of pelftp.ini.
  QCOMPARE(TIniFile(settings + "pelftp.ini").ReadSection("Sites").size(), 6);
}

void SiteTransfersWindowTest::startOnAFolderOpensSynchronizeWhereItLastEnded() {
  const QString site = local() + "/site";
  writeSite(site);
  // The server already has an index.html under www with other content, so the compare shows it as
  // changed while every other entry is new.
  m_rig.server.addFile("www/index.html", "<P>the old home page</P>");
  // A profile for the whole "here" folder, and what the last Synchronize of the site used.
  m_rig.window.reset();
  const QString settings = m_rig.localRoot->filePath("app") + '/';
  QVERIFY(QDir().mkpath(settings));
  TIniFile profiles(settings + "ftpcon.ini");
  profiles.WriteString("mysite", "Host", m_rig.server.hostAndPort());
  profiles.WriteString("mysite", "UserID", RealFtpServer::User);
  // The profile's Directory is the parent of the site folder, so the profile holds the site
  // without naming it.
  profiles.WriteString("mysite", "Directory", local());
  profiles.WriteString("mysite", "Passive", "1");
  SiteMemory(settings).remember(site, {"mysite", "/www"});
  m_rig.window = std::make_unique<TForm1>(settings);

  m_rig.dialogs->then([&](QDialog& dialog) {
    auto& c = static_cast<TDlgConnect&>(dialog);
    checkedStep([&] {
      QCOMPARE(c.CBProfile->currentText(), QString("mysite"));
      QCOMPARE(c.EditHostName->text(), m_rig.server.hostAndPort());
      // The dialog comes up with the started folder, not the profile's own Directory.
      QCOMPARE(c.DirectoryEdit1->text(), site);
    });
    // The profile stores no password, so the step types it; it runs after the checks, so the
    // dialog is accepted even when a check fails.
    c.EditPassword->setText(RealFtpServer::Password);
    return int(QDialog::Accepted);
  });
  m_rig.dialogs->then([&](QDialog& dialog) {
    auto& d = static_cast<TDlgSynchronize&>(dialog);
    checkedStep([&] {
      QCOMPARE(d.localFolder(), site);
      QCOMPARE(d.edtRemoteFolder->text(), QString("/www"));
      d.btnCompare->click();
      const QStringList shown = shownComparison(d);
      // Sorting puts each folder after its contents, e.g. "img/icons/empty.gif|…" before
      // "img/icons/|…", because 'e' sorts below '|'.
      QVERIFY2(shown == (QStringList{"about.html|New here", "drafts/|New here", "img/icons/empty.gif|New here",
                                     "img/icons/|New here", "img/logo.png|New here", "img/|New here",
                                     "index.html|Changed here"}),
               qPrintable(shown.join('\n')));
    });
    // Rejecting leaves the server unchanged; only what the dialog was filled with and what it
    // compared is checked.
    return int(QDialog::Rejected);
  });
  // The folder is given before the window is activated; the two dialogs open during activation, in
  // the order checked next.
  w().synchronizeOnStart(site);
  w().FormActivate();
  QCOMPARE(m_rig.dialogs->seen, (QStringList{"TDlgConnect", "TDlgSynchronize"}));
  QVERIFY2(m_rig.ui->texts("error").isEmpty(), qPrintable(m_rig.ui->texts("error").join('|')));
  // Afterwards the local panel shows the started folder and the session carries the remembered
  // profile.
  QCOMPARE(w().localPanel().localFolder(), site);
  QCOMPARE(w().sessionProfile(), QString("mysite"));
}

QTEST_MAIN(SiteTransfersWindowTest)
#include "site_transfers_window_test.moc"
