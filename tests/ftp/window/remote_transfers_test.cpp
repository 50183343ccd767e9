// The FTP window's remote operations and transfers against pyftpdlib, and the faults of a
// scripted server: downloads and uploads with their commands, status and progress lines, the
// transfer buttons, MakeDir, Delete and Rename on the server, a dropped data connection and
// hostile names.
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

#include "ftp/window/cdlgConnect.h"
#include "ftp/window/cftp.h"
#include "platform/FileSystemControls.h"
#include "tests/ftp/FtpWindowProbes.h"
#include "tests/ftp/FtpWindowRig.h"
#include "tests/support/DialogQueue.h"
#include "tests/support/FakeUi.h"
#include "tests/support/FtpTestServers.h"
#include "tests/support/TestFiles.h"

using namespace platform;
using namespace pelftp;
using namespace pelftp::engine;

namespace {

// Builds 768 bytes holding every byte value from 0 to 255 three times in order, then appends
// carriage returns and line feeds in mixed order, so a transfer that changes line endings or stops
// at a zero byte gives back different bytes.
QByteArray allByteValues() {
  QByteArray bytes;
  for (int round = 0; round < 3; ++round)
    for (int b = 0; b < 256; ++b) bytes.append(char(b));
  return bytes + "\r\n\n\r\0end";
}

}  // namespace

// Runs each transfer through the window's own buttons and checks three things: the commands the
// engine sent, the dialogs the fake UI recorded, and the files on both sides.
class RemoteTransfersTest : public QObject {
  Q_OBJECT
private slots:
  void initTestCase();
  void init();
  void cleanup();
  void downloadThreeFilesInListOrder();
  void uploadAndDownloadEveryByteValue();
  void remoteSelectionRulesAndDisconnect();
  void makeDirRemote_data();
  void makeDirRemote();
  void deleteRemoteFolders_data();
  void deleteRemoteFolders();
  void deleteRemoteFilesGoesOnAfterARefusal();
  void renameRemote();
  void failedDownloadStopsAtThatFile();
  void droppedDownloadKeepsTheOldFile();
  void downloadTotalFromTheReply();
  void hostileNamesStayInTheLocalFolder();

private:
  // The window the rig built; every button click and panel lookup in the tests goes through it.
  TForm1& w() { return *m_rig.window; }
  // The folder the local panel is set to on connecting and where downloads land.
  QString local() const { return m_rig.local(); }
  // Connects through the dialog with the local panel on local().
  void connectTo(const QString& host, const QString& user = RealFtpServer::User,
                 const QString& password = RealFtpServer::Password);
  // The commands the engine sent, in order (server replies and own lines left out).
  QStringList sentCommands() const;

  // Holds the test FTP server, the window, the fake UI with its queued answers, inputs, beeps and
  // recorded texts, and the dialog queue.
  FtpWindowRig m_rig;
  // Spies on the status signal of the session made by the latest Connect; connectTo clears it, so
  // its entries start after login.
  std::unique_ptr<QSignalSpy> m_status;
  // Every line written to the status area since connecting, also those a later packet wiped.
  QStringList m_transcript;
};

// The server is started once for the whole run; if it fails, its error text is the failure
// message.
void RemoteTransfersTest::initTestCase() { QVERIFY2(m_rig.start(), qPrintable(m_rig.server.error())); }

// Runs before every test: a new server folder, a new status spy for each session, and a transcript
// that records every status line.
void RemoteTransfersTest::init() {
  // A fresh server folder for every test.
  QVERIFY(m_rig.reset());
  // Each Connect makes a new session: the spy follows it.
  connect(&w(), &TForm1::sessionCreated, this,
          [this](RemoteFolder* session) { m_status = std::make_unique<QSignalSpy>(session, &RemoteFolder::status); });
  // Emptied here and again after connecting, so a test sees only the lines from its own actions.
  m_transcript.clear();
  // Each text change records the memo's last line, so lines that a later packet wipes stay in
  // m_transcript. A cleared memo is skipped, and so is the change that empties it.
  connect(w().Memo1, &QPlainTextEdit::textChanged, this, [this] {
    const QString text = w().Memo1->toPlainText();
    if (!text.isEmpty()) m_transcript << text.section('\n', -1);
  });
}

// The spy is dropped before the rig is cleared. The override cursor check fails any test, failed
// operations included, that left a busy cursor set.
void RemoteTransfersTest::cleanup() {
  m_status.reset();
  m_rig.clear();
  QVERIFY(QGuiApplication::overrideCursor() == nullptr);
}

// The dialog step has to be queued before the click, because the Connect dialog opens and takes
// its answer inside click(). The spy only exists after the click, once sessionCreated has fired
// for the new session.
void RemoteTransfersTest::connectTo(const QString& host, const QString& user, const QString& password) {
  const QString folder = local();
  m_rig.dialogs->then(connectAnswer(host, user, password, folder));
  w().BtnConnect->click();
  QVERIFY(w().isConnected());
  QCOMPARE(w().localPanel().localFolder(), local());
  // Login traffic is dropped so that sentCommands() and m_transcript start with the test's first
  // action.
  m_status->clear();
  m_transcript.clear();
}

// Walks the spy's recorded status lines in emit order and keeps only the lines isSentCommand
// accepts.
QStringList RemoteTransfersTest::sentCommands() const {
  QStringList commands;
  for (const QList<QVariant>& args : *m_status) {
    const QString line = args.first().toString();
    if (!isSentCommand(line)) continue;
    const QString word = line.section(' ', 0, 0);
    // A PORT argument carries the data address and port, which change every run, so only the word
    // is kept. For example "PORT 127,0,0,1,200,10" becomes "PORT".
    commands << (word == "PORT" ? word : line);
  }
  return commands;
}

// Files are chosen as two, three, one but are fetched in list order: one, three, two. two.txt is
// 300000 bytes, so a progress line forms, and a stale local copy of it shows an overwrite that
// asks nothing.
void RemoteTransfersTest::downloadThreeFilesInListOrder() {
  m_rig.server.addFile("one.txt", "first");
  m_rig.server.addFile("two.txt", QByteArray(300000, 'x'));
  m_rig.server.addFile("three.txt", "third");
  QVERIFY(writeFileBytes(local() + "/two.txt", "old local copy"));
  connectTo(m_rig.server.hostAndPort());
  // The upload button on, to see the download turn it off.
  w().localPanel().FileListBox1->item(0)->setSelected(true);
  w().localPanel().FileListBox1Click();
  QVERIFY(w().localPanel().BtnXferLocal->isEnabled());

  choose(w(), w().remotePanel().LbFileRemote, {"two.txt", "three.txt", "one.txt"});
  QVERIFY(w().remotePanel().btnXferRemote->isEnabled());
  // A baseline, so that only the beeps of this download are counted.
  const int beeps = m_rig.ui->beeps;
  w().remotePanel().btnXferRemote->click();

  // A download that goes wrong shows an error dialog; an empty list means all three files arrived.
  QCOMPARE(m_rig.ui->texts("error"), QStringList());
  // SIZE gives the total (the server's RETR reply holds none) and tells a short file.
  // The queue makes sure of the server's folder first, and the panel's folder is checked after.
  QCOMPARE(sentCommands(),
           (QStringList{"CWD /", "TYPE I", "SIZE one.txt", "PORT", "RETR one.txt", "TYPE I", "SIZE three.txt", "PORT",
                        "RETR three.txt", "TYPE I", "SIZE two.txt", "PORT", "RETR two.txt", "PWD"}));
  QCOMPARE(readFileBytes(local() + "/one.txt"), QByteArray("first"));
  QCOMPARE(readFileBytes(local() + "/two.txt"), QByteArray(300000, 'x'));  // overwritten without asking
  QCOMPARE(readFileBytes(local() + "/three.txt"), QByteArray("third"));
  // One beep for the whole batch, not one per file.
  QCOMPARE(m_rig.ui->beeps - beeps, 1);
  // The local list is read again after the transfer and shows the new files in sorted order.
  QCOMPARE(items(w().localPanel().FileListBox1), (QStringList{"one.txt", "three.txt", "two.txt"}));
  // The download empties the local selection, and that is what turns the upload button off.
  QVERIFY(w().localPanel().FileListBox1->selectedItems().isEmpty());
  QVERIFY(!w().localPanel().BtnXferLocal->isEnabled());
  // The last progress line stands first: the status area is emptied for each packet.
  QCOMPARE(statusLines(w()).first(), QStringLiteral("300000 of 300000 bytes received"));
  // Nothing but the three files in the local folder (no temporary files left).
  QCOMPARE(QDir(local()).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

// Checks that bytes survive both ways: an upload of the all-values file plus a small file, then a
// download of the first one back.
void RemoteTransfersTest::uploadAndDownloadEveryByteValue() {
  const QByteArray bytes = allByteValues();
  QVERIFY(writeFileBytes(local() + "/bytes.bin", bytes));
  QVERIFY(writeFileBytes(local() + "/a.txt", "a"));
  connectTo(m_rig.server.hostAndPort());
  // The local list is reread so the panel shows the files written for this test.
  w().localPanel().btnRefreshLocal->click();
  choose(w(), w().localPanel().FileListBox1, {"bytes.bin", "a.txt"});
  QVERIFY(w().localPanel().BtnXferLocal->isEnabled());
  w().localPanel().BtnXferLocal->click();

  QCOMPARE(m_rig.ui->texts("error"), QStringList());
  QCOMPARE(readFileBytes(m_rig.server.root() + "/bytes.bin"), bytes);
  QCOMPARE(readFileBytes(m_rig.server.root() + "/a.txt"), QByteArray("a"));
  // The times the server is given are the local files' own: only the names are compared.
  QStringList commands = sentCommands();
  // Drops the time argument from each MFMT line. For example "MFMT <time> a.txt" becomes "MFMT
  // a.txt", because section(' ', 2) keeps everything from the third word on.
  for (QString& command : commands)
    if (command.startsWith(QStringLiteral("MFMT "))) command = QStringLiteral("MFMT ") + command.section(' ', 2);
  // The queue gives the real name only to a complete file, then sets its time; the remote
  // list is read again at the end.
  QCOMPARE(commands, (QStringList{"CWD /", "TYPE I", "PORT", "STOR .a.txt.pelftp-part", "RNFR .a.txt.pelftp-part",
                                  "RNTO a.txt", "FEAT", "MFMT a.txt", "TYPE I", "PORT", "STOR .bytes.bin.pelftp-part",
                                  "RNFR .bytes.bin.pelftp-part", "RNTO bytes.bin", "MFMT bytes.bin", "PWD", "PWD",
                                  "PORT", "LIST"}));
  QCOMPARE(items(w().remotePanel().LbFileRemote), (QStringList{"a.txt", "bytes.bin"}));
  // Taken from the transcript, not the memo, because the memo is emptied for each packet.
  const QStringList& lines = m_transcript;
  QVERIFY2(lines.contains("Uploading \"bytes.bin\""), qPrintable(lines.join('|')));
  QVERIFY(linesInOrder(lines, "Uploading \"a.txt\"", "Uploading \"bytes.bin\""));
  QVERIFY(lines.contains("Upload Successful"));
  QVERIFY(linesInOrder(lines, "Upload Successful", "Reading Remote Directory"));
  // The progress line gives the full size of the all-values file, both as the count sent and as
  // the total.
  QVERIFY(lines.contains(QStringLiteral("%1 of %1 bytes sent").arg(bytes.size())));

  // And back: the downloaded copy is the same bytes.
  QVERIFY(QFile::remove(local() + "/bytes.bin"));
  choose(w(), w().remotePanel().LbFileRemote, {"bytes.bin"});
  w().remotePanel().btnXferRemote->click();
  QCOMPARE(m_rig.ui->texts("error"), QStringList());
  QCOMPARE(readFileBytes(local() + "/bytes.bin"), bytes);
}

// Checks when the two transfer buttons are on: for remote folders and files, for the bare ".."
// entry, for local folder clicks, and after Disconnect.
void RemoteTransfersTest::remoteSelectionRulesAndDisconnect() {
  m_rig.server.addFolder("pub");
  m_rig.server.addFile("a.txt");
  QVERIFY(writeFileBytes(local() + "/l.txt", "l"));
  connectTo(m_rig.server.hostAndPort());
  w().localPanel().btnRefreshLocal->click();
  // A folder, then a file: only the file stays chosen. A folder comes down whole, so "<----"
  // is on for either.
  choose(w(), w().remotePanel().LbDirRemote, {"pub"});
  // Choosing a remote folder is enough to turn on "<----", because a folder is downloaded whole.
  QVERIFY(w().remotePanel().btnXferRemote->isEnabled());
  choose(w(), w().remotePanel().LbFileRemote, {"a.txt"});
  // The folder and file lists clear each other's selection, so only one kind is ever chosen.
  QVERIFY(w().remotePanel().LbDirRemote->selectedItems().isEmpty());
  QVERIFY(w().remotePanel().btnXferRemote->isEnabled());
  // And back: a folder click clears the files; ".." alone gives nothing to download.
  choose(w(), w().remotePanel().LbDirRemote, {"pub"});
  QVERIFY(w().remotePanel().LbFileRemote->selectedItems().isEmpty());
  QVERIFY(w().remotePanel().btnXferRemote->isEnabled());
  // clearSelection fires no click, so the handler is called by hand to make the window re-check
  // its buttons.
  w().remotePanel().LbDirRemote->clearSelection();
  w().remotePanel().LbDirRemoteClick();
  QVERIFY(!w().remotePanel().btnXferRemote->isEnabled());
  // A local folder click turns "---->" off.
  choose(w(), w().localPanel().FileListBox1, {"l.txt"});
  QVERIFY(w().localPanel().BtnXferLocal->isEnabled());
  // A local folder click turns "---->" off even while a file is selected.
  w().localPanel().DirectoryListBox1Click();
  QVERIFY(!w().localPanel().BtnXferLocal->isEnabled());

  choose(w(), w().localPanel().FileListBox1, {"l.txt"});
  choose(w(), w().remotePanel().LbFileRemote, {"a.txt"});
  QVERIFY(w().localPanel().BtnXferLocal->isEnabled() && w().remotePanel().btnXferRemote->isEnabled());
  // Both buttons are on just before this; Disconnect must turn both off.
  w().BtnDisconnect->click();
  QVERIFY(!w().localPanel().BtnXferLocal->isEnabled());
  QVERIFY(!w().remotePanel().btnXferRemote->isEnabled());
  // Not connected, a click on a file enables neither.
  w().localPanel().FileListBox1->item(0)->setSelected(true);
  w().localPanel().FileListBox1Click();
  QVERIFY(!w().localPanel().BtnXferLocal->isEnabled());
}

// Each row gives a folder name and the FTP reply code the error dialog must start with; an empty
// code means the folder must be made.
void RemoteTransfersTest::makeDirRemote_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("error");
  QTest::newRow("new folder") << "made"
                              << "";
  // An empty name is not blocked by the window: MKD goes out with no argument, and the server
  // rejects the syntax with 501.
  QTest::newRow("empty name goes to the server") << ""
                                                 << "501";
  // The folder already exists, so the server refuses it with 550.
  QTest::newRow("existing folder") << "pub"
                                   << "550";
}

void RemoteTransfersTest::makeDirRemote() {
  QFETCH(QString, name);
  QFETCH(QString, error);
  m_rig.server.addFolder("pub");
  connectTo(m_rig.server.hostAndPort());
  m_rig.ui->inputs.enqueue(name);
  w().remotePanel().btnMakeDirRemote->click();
  // The fake UI records the input prompt's fields joined with '|'; the prompt shows the current
  // remote folder "/".
  QCOMPARE(m_rig.ui->texts("input"), QStringList{"New directory under|/|"});
  // MKD is the first command after the prompt, whatever name was typed.
  QCOMPARE(sentCommands().first(), "MKD " + name);
  if (error.isEmpty()) {
    QVERIFY(QFileInfo(m_rig.server.root() + "/" + name).isDir());
    QVERIFY(items(w().remotePanel().LbDirRemote).contains(name));
    QCOMPARE(m_rig.ui->texts("error"), QStringList());
  } else {
    QCOMPARE(m_rig.ui->texts("error").size(), 1);
    QVERIFY2(m_rig.ui->texts("error").first().startsWith(error), qPrintable(m_rig.ui->texts("error").first()));
    QVERIFY(m_transcript.contains("Operation Failed"));
    // After a failure the remote list is not read again.
    QVERIFY(!sentCommands().contains("LIST"));
  }
}

// Each row gives the folder to delete and whether RMD should succeed; a folder holding a file, or
// "..", must stay.
void RemoteTransfersTest::deleteRemoteFolders_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<bool>("removed");
  QTest::newRow("empty folder") << "empty" << true;
  QTest::newRow("folder with a file") << "full" << false;
  QTest::newRow("the parent entry") << ".." << false;
}

void RemoteTransfersTest::deleteRemoteFolders() {
  QFETCH(QString, name);
  QFETCH(bool, removed);
  m_rig.server.addFolder("empty");
  m_rig.server.addFile("full/inner.txt");
  connectTo(m_rig.server.hostAndPort());
  if (name == "..") {
    // The root lists no "..": one folder down it is there.
    choose(w(), w().remotePanel().LbDirRemote, {"full"});
    w().remotePanel().BtnChDirRemote->click();
    // Cleared after the CWD, so RMD is the first command the row checks.
    m_status->clear();
  }
  choose(w(), w().remotePanel().LbDirRemote, {name});
  // One Yes answers the single confirmation that a folder delete asks.
  m_rig.ui->answers.enqueue(Answer::Yes);
  w().remotePanel().btnDeleteRemote->click();
  QCOMPARE(m_rig.ui->texts("confirm"), QStringList{"Delete Directory \"" + name + "\"?"});
  QCOMPARE(sentCommands().first(), "RMD " + name);
  QCOMPARE(items(w().remotePanel().LbDirRemote).contains(name), !removed);
  if (removed) {
    QVERIFY(!QFileInfo::exists(m_rig.server.root() + "/" + name));
    QCOMPARE(m_rig.ui->texts("warning"), QStringList());
  } else {
    QCOMPARE(m_rig.ui->texts("warning"), QStringList{"Cannot remove directory"});
    QVERIFY(m_transcript.contains("Operation Failed"));
    QVERIFY(!sentCommands().contains("LIST"));  // the list is not read again
  }
  QCOMPARE(m_rig.ui->texts("error"), QStringList());
  // Holds for every row: full/inner.txt is never touched, even by the RMD of "..".
  QVERIFY(QFileInfo::exists(m_rig.server.root() + "/full/inner.txt"));
}

// Checks that a refused DELE does not end the batch: the remaining files are still asked about and
// deleted.
void RemoteTransfersTest::deleteRemoteFilesGoesOnAfterARefusal() {
  for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"}) m_rig.server.addFile(name);
  connectTo(m_rig.server.hostAndPort());
  // b.txt disappears behind the window's back: its DELE is refused.
  QVERIFY(QFile::remove(m_rig.server.root() + "/b.txt"));
  choose(w(), w().remotePanel().LbFileRemote, {"c.txt", "a.txt", "b.txt", "d.txt"});
  // Confirmations come in name order (a, b, c, d) whatever the choice order, so the fourth answer,
  // No, spares d.txt.
  m_rig.ui->answers << Answer::Yes << Answer::Yes << Answer::Yes << Answer::No;
  w().remotePanel().btnDeleteRemote->click();
  QCOMPARE(m_rig.ui->texts("confirm"), (QStringList{"Delete File \"a.txt\"?", "Delete File \"b.txt\"?",
                                                    "Delete File \"c.txt\"?", "Delete File \"d.txt\"?"}));
  QCOMPARE(m_rig.ui->texts("warning"), QStringList{"Cannot delete file"});
  // b.txt's refusal only adds a warning and c.txt is still deleted. The list is read once, after
  // the last file.
  QCOMPARE(sentCommands(), (QStringList{"DELE a.txt", "DELE b.txt", "DELE c.txt", "PWD", "PORT", "LIST"}));
  QCOMPARE(items(w().remotePanel().LbFileRemote), QStringList{"d.txt"});
}

void RemoteTransfersTest::renameRemote() {
  m_rig.server.addFolder("pub");
  m_rig.server.addFile("a.txt", "A");
  m_rig.server.addFile("b.txt", "B");
  connectTo(m_rig.server.hostAndPort());
  choose(w(), w().remotePanel().LbDirRemote, {"pub"});
  // A selected folder cannot be renamed: there is a message, no prompt and no command.
  w().remotePanel().btnRenameRemote->click();
  QCOMPARE(m_rig.ui->texts("message"), QStringList{"Cannot rename directory"});
  QCOMPARE(m_rig.ui->texts("input"), QStringList());
  QCOMPARE(sentCommands(), QStringList());

  choose(w(), w().remotePanel().LbFileRemote, {"b.txt", "a.txt"});
  // One answer per selected file, in name order. a.txt gets a new name; std::nullopt cancels the
  // prompt for b.txt, so no RNFR is sent for it.
  m_rig.ui->inputs << QString("renamed.txt") << std::nullopt;
  w().remotePanel().btnRenameRemote->click();
  QCOMPARE(m_rig.ui->texts("input"),
           (QStringList{"Rename File|New name for \"a.txt\"?|a.txt", "Rename File|New name for \"b.txt\"?|b.txt"}));
  QCOMPARE(sentCommands(), (QStringList{"RNFR a.txt", "RNTO renamed.txt", "PWD", "PORT", "LIST"}));
  QCOMPARE(readFileBytes(m_rig.server.root() + "/renamed.txt"), QByteArray("A"));
  QCOMPARE(items(w().remotePanel().LbFileRemote), (QStringList{"b.txt", "renamed.txt"}));

  // A refused rename ends the command with the server's reply.
  choose(w(), w().remotePanel().LbFileRemote, {"b.txt"});
  // The file vanishes after it was chosen, so RNFR b.txt meets a 550 refusal.
  QVERIFY(QFile::remove(m_rig.server.root() + "/b.txt"));
  m_rig.ui->inputs << QString("c.txt");
  w().remotePanel().btnRenameRemote->click();
  QCOMPARE(m_rig.ui->texts("error").size(), 1);
  QVERIFY(m_rig.ui->texts("error").first().startsWith("550"));
}

// b.txt is removed from the server after the list was read. Its RETR fails, and the batch ends
// there.
void RemoteTransfersTest::failedDownloadStopsAtThatFile() {
  for (const char* name : {"a.txt", "b.txt", "c.txt"}) m_rig.server.addFile(name, name);
  connectTo(m_rig.server.hostAndPort());
  QVERIFY(QFile::remove(m_rig.server.root() + "/b.txt"));
  choose(w(), w().remotePanel().LbFileRemote, {"a.txt", "b.txt", "c.txt"});
  const int beeps = m_rig.ui->beeps;
  w().remotePanel().btnXferRemote->click();
  QCOMPARE(m_rig.ui->texts("error").size(), 1);
  QVERIFY(m_rig.ui->texts("error").first().startsWith("550"));
  QVERIFY(m_transcript.contains("Operation Failed"));
  // a.txt came before the failure and is kept as the server sent it.
  QCOMPARE(readFileBytes(local() + "/a.txt"), QByteArray("a.txt"));
  QVERIFY(!QFileInfo::exists(local() + "/b.txt"));
  QVERIFY(!QFileInfo::exists(local() + "/c.txt"));
  // c.txt is never requested after the failure.
  QVERIFY(!sentCommands().contains("RETR c.txt"));
  // A failed batch does not beep.
  QCOMPARE(m_rig.ui->beeps, beeps);
  QVERIFY(QGuiApplication::overrideCursor() == nullptr);
  // Only a.txt stays: the failed file leaves no partial or temporary file.
  QCOMPARE(QDir(local()).entryList(QDir::Files | QDir::Hidden), QStringList{"a.txt"});
}

// A scripted server promises 100000 bytes, sends 40000, and then reports 426, so the download
// breaks off mid-file.
void RemoteTransfersTest::droppedDownloadKeepsTheOldFile() {
  ScriptedFtpServer server;
  QVERIFY(server.listen());
  server.listing = "-rw-r--r-- 1 u g 100000 Jan 1 12:00 page.html\r\n";
  server.handler = [](ScriptedFtpServer& s, ScriptedFtpServer::Session& session, const QByteArray& line) {
    // TYPE gets a plain 200 here; commands other than RETR go to the server's default replies.
    if (line.startsWith("TYPE")) return s.send(session, "200 binary\r\n");
    if (!line.startsWith("RETR")) return s.defaultHandler(session, line);
    s.send(session, "150 Opening BINARY mode data connection for page.html (100000 bytes)\r\n");
    s.sendData(session, QByteArray(40000, 'n'), true);
    s.send(session, "426 Connection closed; transfer aborted\r\n");
  };
  QVERIFY(writeFileBytes(local() + "/page.html", "the old page"));
  connectTo(server.hostAndPort());
  choose(w(), w().remotePanel().LbFileRemote, {"page.html"});
  w().remotePanel().btnXferRemote->click();
  QCOMPARE(m_rig.ui->texts("error"), QStringList{"426 Connection closed; transfer aborted"});
  // The old local file stays as it was, and the cut-off data is not left beside it.
  QCOMPARE(readFileBytes(local() + "/page.html"), QByteArray("the old page"));
  QCOMPARE(QDir(local()).entryList(QDir::Files | QDir::Hidden), QStringList{"page.html"});
}

// The 150 reply carries the size as "(12 Bytes)" with a capital B. The progress total must come
// from that reply and give "12 of 12 bytes received".
void RemoteTransfersTest::downloadTotalFromTheReply() {
  ScriptedFtpServer server;
  QVERIFY(server.listen());
  server.listing = "-rw-r--r-- 1 u g 12 Jan 1 12:00 f.bin\r\n";
  server.handler = [](ScriptedFtpServer& s, ScriptedFtpServer::Session& session, const QByteArray& line) {
    if (line.startsWith("TYPE")) return s.send(session, "200 binary\r\n");
    if (!line.startsWith("RETR")) return s.defaultHandler(session, line);
    s.send(session, "150 Opening data connection for f.bin (12 Bytes)\r\n");
    s.sendData(session, "hello world!");
    s.send(session, "226 done\r\n");
  };
  connectTo(server.hostAndPort());
  choose(w(), w().remotePanel().LbFileRemote, {"f.bin"});
  w().remotePanel().btnXferRemote->click();
  QCOMPARE(m_rig.ui->texts("error"), QStringList());
  QCOMPARE(readFileBytes(local() + "/f.bin"), QByteArray("hello world!"));
  QCOMPARE(statusLines(w()).first(), QStringLiteral("12 of 12 bytes received"));
}

// The listing names files with "../" and "/" in them. Only ok.txt is fetched; the other two are
// skipped with a status line and never reach the disk.
void RemoteTransfersTest::hostileNamesStayInTheLocalFolder() {
  ScriptedFtpServer server;
  QVERIFY(server.listen());
  server.listing =
      "-rw-r--r-- 1 u g 4 Jan 1 12:00 ../evil\r\n"
      "-rw-r--r-- 1 u g 4 Jan 1 12:00 a/b\r\n"
      "-rw-r--r-- 1 u g 4 Jan 1 12:00 ok.txt\r\n";
  server.handler = [](ScriptedFtpServer& s, ScriptedFtpServer::Session& session, const QByteArray& line) {
    if (line.startsWith("TYPE")) return s.send(session, "200 binary\r\n");
    if (!line.startsWith("RETR")) return s.defaultHandler(session, line);
    s.send(session, "150 sending\r\n");
    s.sendData(session, "data");
    s.send(session, "226 done\r\n");
  };
  connectTo(server.hostAndPort());
  // The names are shown in the list as the server gave them; the filtering happens only when
  // downloading.
  QCOMPARE(items(w().remotePanel().LbFileRemote), (QStringList{"../evil", "a/b", "ok.txt"}));
  choose(w(), w().remotePanel().LbFileRemote, {"../evil", "a/b", "ok.txt"});
  w().remotePanel().btnXferRemote->click();
  QCOMPARE(m_rig.ui->texts("error"), QStringList());
  QStringList retrieved;
  for (const QString& c : sentCommands())
    if (c.startsWith("RETR")) retrieved << c;
  // No RETR is sent for a name holding a path separator.
  QCOMPARE(retrieved, QStringList{"RETR ok.txt"});
  QCOMPARE(readFileBytes(local() + "/ok.txt"), QByteArray("data"));
  // Nothing else, hidden entries and folders included, was created in the local folder.
  QCOMPARE(QDir(local()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{"ok.txt"});
  // Nothing named evil appears in the rig's local root either.
  QVERIFY(!QFileInfo::exists(m_rig.localRoot->filePath("evil")));
  // One "Not downloaded" line for each of the two skipped names.
  QCOMPARE(statusLines(w()).filter("Not downloaded").size(), 2);
}

// Builds main(), which creates the application object and runs every private slot above as a test.
QTEST_MAIN(RemoteTransfersTest)
#include "remote_transfers_test.moc"
