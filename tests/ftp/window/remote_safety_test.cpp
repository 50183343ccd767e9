// The FTP window where names, choices and stops must not mislead: names with leading
// blanks, the transfer buttons, the root's "..", the size and date of a chosen file, the
// open local folder's mark, special files, where windows appear, uploads under a
// temporary name and uploads stopped by a disconnection.
#include <sys/stat.h>

#include <QCheckBox>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "ftp/engine/FtpClient.h"
#include "ftp/window/cdlgConnect.h"
#include "ftp/window/cftp.h"
#include "platform/FileSystemControls.h"
#include "platform/PasswordStore.h"
#include "platform/TIniFile.h"
#include "tests/ftp/FtpWindowProbes.h"
#include "tests/ftp/FtpWindowRig.h"
#include "tests/support/DialogQueue.h"
#include "tests/support/FakeUi.h"
#include "tests/support/FtpTestServers.h"
#include "tests/support/TestFiles.h"

using namespace platform;
using namespace pelftp;
using namespace pelftp::engine;

// Each test gets a rig reset by init and cleared by cleanup; the rig's server is started once for
// the whole class.
class RemoteSafetyTest : public QObject {
  Q_OBJECT
private slots:
  void initTestCase();
  void init();
  void cleanup();
  void leadingBlanksChooseTheirOwnFile();
  void transferButtonsNeedAChoice();
  void rootHasNoParentEntry();
  void chosenFileShowsSizeAndDate();
  void openLocalFolderStaysMarked();
  void specialFilesAreNotOffered();
  void windowsOpenCentred();
  void uploadUnderATemporaryName();
  void disconnectDuringUploadSaysWhatHappened();
  void largeListingSorted();
  void unreadablePasswordIsKept();

private:
  TForm1& w() { return *m_rig.window; }
  QString local() const { return m_rig.local(); }
  // The connect answer is queued before the click because the dialog opens from the click.
  // Afterwards sent is cleared, so checks see only the commands the test's own actions caused.
  void connectTo(const QString& host, bool viaTemporaryName = false);

  FtpWindowRig m_rig;
};

void RemoteSafetyTest::initTestCase() { QVERIFY2(m_rig.start(), qPrintable(m_rig.server.error())); }

void RemoteSafetyTest::init() { QVERIFY(m_rig.reset()); }

void RemoteSafetyTest::cleanup() { m_rig.clear(); }

void RemoteSafetyTest::connectTo(const QString& host, bool viaTemporaryName) {
  const QString folder = local();
  m_rig.dialogs->then(connectAnswer(host, RealFtpServer::User, RealFtpServer::Password, folder, viaTemporaryName));
  w().BtnConnect->click();
  QVERIFY(w().isConnected());
  m_rig.sent.clear();
}

void RemoteSafetyTest::leadingBlanksChooseTheirOwnFile() {
  m_rig.server.addFile("lead.txt", "keep me");
  m_rig.server.addFile("   lead.txt", "delete me");
  connectTo(m_rig.server.hostAndPort());
  // A leading blank sorts before letters, so "   lead.txt" comes first.
  QCOMPARE(items(w().remotePanel().LbFileRemote), (QStringList{"   lead.txt", "lead.txt"}));
  selectEntries(w().remotePanel().LbFileRemote, {"   lead.txt"});
  w().remotePanel().LbFileRemoteClick();
  // Queued before the click because the delete confirmation is asked during the click.
  m_rig.ui->answers.enqueue(Answer::Yes);
  w().remotePanel().btnDeleteRemote->click();
  QCOMPARE(m_rig.ui->texts("error"), QStringList());
  // "DELE" is followed by its separating blank and then the name's own three blanks; the name is
  // sent as it is.
  QVERIFY(m_rig.sent.contains("DELE    lead.txt"));
  QCOMPARE(readFileBytes(m_rig.server.root() + "/lead.txt"), QByteArray("keep me"));
  QVERIFY(!QFileInfo::exists(m_rig.server.root() + "/   lead.txt"));
  QCOMPARE(items(w().remotePanel().LbFileRemote), QStringList{"lead.txt"});
}

void RemoteSafetyTest::transferButtonsNeedAChoice() {
  m_rig.server.addFile("a.txt");
  QVERIFY(writeFileBytes(local() + "/b.txt", "b"));
  connectTo(m_rig.server.hostAndPort());
  // Refreshed so b.txt appears in the local list.
  w().localPanel().btnRefreshLocal->click();
  // A click that chooses a file turns the button on; the Ctrl+click that takes the last
  // choice away turns it off again, instead of leaving a button that does nothing.
  selectEntries(w().remotePanel().LbFileRemote, {"a.txt"});
  w().remotePanel().LbFileRemoteClick();
  QVERIFY(w().remotePanel().btnXferRemote->isEnabled());
  // Clearing the selection and calling the click handler stands in for the Ctrl+click that removes
  // the last choice.
  w().remotePanel().LbFileRemote->clearSelection();
  w().remotePanel().LbFileRemoteClick();
  QVERIFY(!w().remotePanel().btnXferRemote->isEnabled());
  selectEntries(w().localPanel().FileListBox1, {"b.txt"});
  w().localPanel().FileListBox1Click();
  QVERIFY(w().localPanel().BtnXferLocal->isEnabled());
  w().localPanel().FileListBox1->clearSelection();
  w().localPanel().FileListBox1Click();
  QVERIFY(!w().localPanel().BtnXferLocal->isEnabled());
}

void RemoteSafetyTest::rootHasNoParentEntry() {
  m_rig.server.addFolder("pub");
  connectTo(m_rig.server.hostAndPort());
  // At "/" the folder list holds only "pub", with no "..".
  QCOMPARE(w().remotePanel().EditCurrentDir->text(), QStringLiteral("/"));
  QCOMPARE(items(w().remotePanel().LbDirRemote), QStringList{"pub"});
  selectEntries(w().remotePanel().LbDirRemote, {"pub"});
  w().remotePanel().BtnChDirRemote->click();
  QCOMPARE(w().remotePanel().EditCurrentDir->text(), QStringLiteral("/pub"));
  // Below the root, ".." is the only folder entry, since /pub is empty.
  QCOMPARE(items(w().remotePanel().LbDirRemote), QStringList{".."});
}

void RemoteSafetyTest::chosenFileShowsSizeAndDate() {
  m_rig.server.addFile("page.html", QByteArray(1234, 'p'));
  m_rig.server.addFile("other.html", "o");
  connectTo(m_rig.server.hostAndPort());
  QListWidgetItem* page = w().remotePanel().LbFileRemote->findItems("page.html", Qt::MatchExactly).value(0);
  QVERIFY(page);
  // The tooltip begins with the exact byte count; the date follows ", ".
  QVERIFY2(page->toolTip().startsWith("1234 bytes, "), qPrintable(page->toolTip()));
  selectEntries(w().remotePanel().LbFileRemote, {"page.html"});
  w().remotePanel().LbFileRemoteClick();
  // The status line quotes the name and then repeats the tooltip.
  QCOMPARE(statusLines(w()).last(), "\"page.html\": " + page->toolTip());
  // The list itself still holds names only.
  QCOMPARE(items(w().remotePanel().LbFileRemote), (QStringList{"other.html", "page.html"}));
}

void RemoteSafetyTest::openLocalFolderStaysMarked() {
  m_rig.server.addFile("get.txt", "g");
  QVERIFY(writeFileBytes(local() + "/put.txt", "p"));
  connectTo(m_rig.server.hostAndPort());
  w().localPanel().btnRefreshLocal->click();
  auto openEntry = [&] {
    // The open folder is the last of the path entries, index pathEntryCount() - 1.
    return w().localPanel().DirectoryListBox1->item(w().localPanel().DirectoryListBox1->pathEntryCount() - 1);
  };
  QVERIFY(openEntry()->font().bold());
  selectEntries(w().localPanel().FileListBox1, {"put.txt"});
  w().localPanel().FileListBox1Click();
  w().localPanel().BtnXferLocal->click();
  selectEntries(w().remotePanel().LbFileRemote, {"get.txt"});
  w().remotePanel().LbFileRemoteClick();
  w().remotePanel().btnXferRemote->click();
  QCOMPARE(m_rig.ui->texts("error"), QStringList());
  // The choice moved to the file list and back, but the open folder is still marked.
  QVERIFY(openEntry()->font().bold());
  // Still the rig's local folder, not only still bold.
  QCOMPARE(w().localPanel().DirectoryListBox1->pathOfItem(w().localPanel().DirectoryListBox1->pathEntryCount() - 1),
           local());
}

void RemoteSafetyTest::specialFilesAreNotOffered() {
  QVERIFY(writeFileBytes(local() + "/plain.txt", "p"));
  // A named pipe next to a plain file; the local list must offer only the plain file.
  QCOMPARE(::mkfifo(QFile::encodeName(local() + "/pipe").constData(), 0600), 0);
  connectTo(m_rig.server.hostAndPort());
  w().localPanel().btnRefreshLocal->click();
  QCOMPARE(items(w().localPanel().FileListBox1), QStringList{"plain.txt"});
}

void RemoteSafetyTest::windowsOpenCentred() {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  QPoint dialogCentre;
  // Answers the connect dialog that showing the window opens; Rejected closes it without
  // connecting.
  m_rig.dialogs->then([&](QDialog& d) {
    // The queue answers in place of the modal loop: shown here to place it as exec() would.
    d.show();
    dialogCentre = d.frameGeometry().center();
    d.hide();
    return int(QDialog::Rejected);
  });
  w().show();
  // QTRY waits until the queue has seen the dialog, which opens only after the window is shown.
  QTRY_VERIFY(m_rig.dialogs->seen.contains("TDlgConnect"));
  // Within 2 pixels, summing x and y, of the available screen area's centre.
  QVERIFY2((w().frameGeometry().center() - screen.center()).manhattanLength() <= 2,
           qPrintable(QStringLiteral("%1,%2").arg(w().x()).arg(w().y())));
  QVERIFY((dialogCentre - screen.center()).manhattanLength() <= 2);
}

void RemoteSafetyTest::uploadUnderATemporaryName() {
  m_rig.server.addFile("index.html", "old");
  QVERIFY(writeFileBytes(local() + "/index.html", "new page"));
  // true asks for uploads under a temporary name.
  connectTo(m_rig.server.hostAndPort(), true);
  w().localPanel().btnRefreshLocal->click();
  selectEntries(w().localPanel().FileListBox1, {"index.html"});
  w().localPanel().FileListBox1Click();
  w().localPanel().BtnXferLocal->click();
  QCOMPARE(m_rig.ui->texts("error"), QStringList());
  // The client's own name for the temporary file, so the check does not depend on its form.
  const QString temporary = FtpClient::temporaryUploadName("index.html");
  QVERIFY2(m_rig.sent.contains("STOR " + temporary), qPrintable(m_rig.sent.join('|')));
  QVERIFY(m_rig.sent.contains("RNFR " + temporary));
  QVERIFY(m_rig.sent.contains("RNTO index.html"));
  QCOMPARE(readFileBytes(m_rig.server.root() + "/index.html"), QByteArray("new page"));
  // Hidden files are included, so a temporary file left on the server would show up here.
  QCOMPARE(QDir(m_rig.server.root()).entryList(QDir::Files | QDir::Hidden), QStringList{"index.html"});
}

void RemoteSafetyTest::disconnectDuringUploadSaysWhatHappened() {
  // A server that takes the upload's bytes but never says the transfer is complete.
  ScriptedFtpServer server;
  QVERIFY(server.listen());
  std::unique_ptr<QTcpSocket> data;
  // TYPE gets a 200 reply and anything other than STOR goes to the default handler. STOR gets 150,
  // and the data is read and dropped without a completion reply, so the upload never ends by
  // itself.
  server.handler = [&](ScriptedFtpServer& s, ScriptedFtpServer::Session& session, const QByteArray& line) {
    if (line.startsWith("TYPE")) return s.send(session, "200 binary\r\n");
    if (!line.startsWith("STOR")) return s.defaultHandler(session, line);
    s.send(session, "150 go ahead\r\n");
    data = std::make_unique<QTcpSocket>();
    data->connectToHost(session.dataAddress, session.dataPort);
    // The lambda captures data by reference; data lives until the end of the test, after the
    // socket is last used.
    connect(data.get(), &QTcpSocket::readyRead, data.get(), [&] { data->readAll(); });
  };
  QVERIFY(writeFileBytes(local() + "/big.bin", QByteArray(2000, 'b')));
  connectTo(server.hostAndPort());
  w().localPanel().btnRefreshLocal->click();
  selectEntries(w().localPanel().FileListBox1, {"big.bin"});
  w().localPanel().FileListBox1Click();
  // The timer fires while the upload click below is still in progress, so the disconnect arrives
  // mid-upload.
  QTimer::singleShot(300, w().BtnDisconnect, &QPushButton::click);
  w().localPanel().BtnXferLocal->click();
  QVERIFY(!w().isConnected());
  const QStringList lines = statusLines(w());
  // The message names the file twice: what stopped, and what the server may now hold.
  QVERIFY2(lines.contains("Upload of \"big.bin\" stopped: disconnected; the file \"big.bin\" on the server is "
                          "incomplete or missing"),
           qPrintable(lines.join('|')));
}

void RemoteSafetyTest::largeListingSorted() {
  // Case is ignored and equal names keep the server's order, as one sort of the whole list.
  ScriptedFtpServer server;
  QVERIFY(server.listen());
  QByteArray listing;
  QStringList expected;
  for (int i = 2999; i >= 0; --i) {
    // Odd i gives "File", even gives "file", with i/2 padded to five digits: i=2999 gives
    // "File01499", and i=2998 gives "file01499".
    const QByteArray name = (i % 2 ? "File" : "file") + QByteArray::number(i / 2).rightJustified(5, '0');
    listing += "-rw-r--r-- 1 u g 1 Jan 1 12:00 " + name + "\r\n";
  }
  // Folders come as "Zeta" then "alpha" and must be shown as "alpha", "Zeta" because case is
  // ignored.
  server.listing = listing + "drwxr-xr-x 2 u g 1 Jan 1 12:00 Zeta\r\ndrwxr-xr-x 2 u g 1 Jan 1 12:00 alpha\r\n";
  // The result must start "File00000", "file00000", "File00001", the server's order kept for names
  // equal apart from case.
  for (int i = 0; i < 1500; ++i) {
    const QByteArray number = QByteArray::number(i).rightJustified(5, '0');
    // The server sent "File" (odd) before "file" (even) for each number.
    expected << QString::fromLatin1("File" + number) << QString::fromLatin1("file" + number);
  }
  connectTo(server.hostAndPort());
  QCOMPARE(items(w().remotePanel().LbFileRemote), expected);
  QCOMPARE(items(w().remotePanel().LbDirRemote), (QStringList{"alpha", "Zeta"}));
}

void RemoteSafetyTest::unreadablePasswordIsKept() {
  const QString app = m_rig.localRoot->filePath("app/");
  const QString key = m_rig.localRoot->filePath("keys/password.key");
  const PasswordStore store(key);
  const QString stored = store.protect("secret");
  QVERIFY(writeFileBytes(app + "pelftp.ini", ("[Connect]\r\nHost=h\r\nPassword=" + stored + "\r\n").toUtf8()));
  QVERIFY(writeFileBytes(app + "ftpcon.ini", ("[work]\r\nHost=w\r\nPassword=" + stored + "\r\n").toUtf8()));
  // Overwrites the key, so the stored passwords can no longer be read with it.
  QVERIFY(writeFileBytes(key, "damaged\n"));
  {
    // The dialog reads pelftp.ini and ftpcon.ini from app and opens passwords with store.
    TDlgConnect dialog(app, nullptr, store);
    QCOMPARE(dialog.EditPassword->text(), QString());
    dialog.CBProfile->setEditText("work");
    dialog.CBProfileClick();
    dialog.btnSaveClick();  // saved without typing a password: the stored one stays
    // Said once, with the key's path.
    QCOMPARE(m_rig.ui->texts("warning").size(), 1);
    QVERIFY2(m_rig.ui->texts("warning").first().contains(key), qPrintable(m_rig.ui->texts("warning").first()));
  }
  // The check after the block shows the save wrote back the unread stored value, not an empty one.
  QCOMPARE(TIniFile(app + "pelftp.ini").ReadString("Connect", "Password", ""), stored);
  QCOMPARE(TIniFile(app + "ftpcon.ini").ReadString("work", "Password", ""), stored);
  // A password typed in replaces it (here sealed with a new key).
  QVERIFY(QFile::remove(key));
  {
    TDlgConnect dialog(app, nullptr, store);
    dialog.EditPassword->setFocus();
    QTest::keyClicks(dialog.EditPassword, "typed");
  }
  // Read after the dialog is destroyed: the typed password reached pelftp.ini without a save
  // click.
  const QString written = TIniFile(app + "pelftp.ini").ReadString("Connect", "Password", "");
  QVERIFY(written != stored);
  QCOMPARE(store.unprotect(written), QStringLiteral("typed"));
}

QTEST_MAIN(RemoteSafetyTest)
#include "remote_safety_test.moc"
