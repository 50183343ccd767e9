// The FTP window when a transfer does not end well: stopped by Cancel, Esc or Disconnect,
// shorter or longer than the size known, stalled, or refused in active mode. The old files
// stay, the session goes on where it can, and the transfer bar is cleared.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "ftp/engine/FtpRemoteFolder.h"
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

// A scripted server whose one file "f.bin" is listed as `listed` bytes and whose RETR sends
// `sent` bytes after `preliminary`, then `final` (nothing: the data connection stays open
// and silent).
struct DownloadServer {
  // Replies are scripted per command in the handler below; each test changes the public fields
  // before listen().
  ScriptedFtpServer server;
  // The default SIZE reply refuses, so the client learns the size only from the listing or the 150
  // reply.
  QByteArray sizeReply = "502 not implemented\r\n";
  QByteArray preliminary = "150 Opening data connection\r\n";
  QByteArray final = "226 done\r\n";
  int sent = 0;
  // Holds the self-opened data connection so it stays open and silent after its bytes, instead of
  // being closed when the handler returns.
  std::unique_ptr<QTcpSocket> openData;
  explicit DownloadServer(qint64 listed, const QByteArray& entry = "-rw-r--r-- 1 u g %1 Jan 1 12:00 f.bin") {
    // The entry's %1 becomes the listed size, e.g. 200000 turns the default entry into "-rw-r--r--
    // 1 u g 200000 Jan 1 12:00 f.bin".
    server.listing = QByteArray(entry).replace("%1", QByteArray::number(listed)) + "\r\n";
    // The handler captures this, so a DownloadServer must stay where it was constructed and
    // outlive the session that uses it.
    server.handler = [this](ScriptedFtpServer& s, ScriptedFtpServer::Session& session, const QByteArray& line) {
      if (line.startsWith("TYPE")) return s.send(session, "200 binary\r\n");
      if (line.startsWith("SIZE")) return s.send(session, sizeReply);
      // ABOR gets both replies in one write: 426 for the aborted transfer, then 226.
      if (line == "ABOR") return s.send(session, "426 aborted\r\n226 abort done\r\n");
      if (!line.startsWith("RETR")) return s.defaultHandler(session, line);
      s.send(session, preliminary);
      // With a final reply the bytes go out through the server's own data channel followed by that
      // reply; with none the server connects to the client's data address itself, writes the bytes
      // and never replies again.
      if (!final.isEmpty()) {
        s.sendData(session, QByteArray(sent, 'n'));
        return s.send(session, final);
      }
      openData = std::make_unique<QTcpSocket>();
      openData->connectToHost(session.dataAddress, session.dataPort);
      // If the connection does not come within 3000 ms nothing is written.
      if (openData->waitForConnected(3000)) openData->write(QByteArray(sent, 'n'));
    };
  }
};

}  // namespace

class TransferStopsTest : public QObject {
  Q_OBJECT
private slots:
  void initTestCase();
  void init();
  void cleanup();
  void stoppedUploadKeepsTheServersPage_data();
  void stoppedUploadKeepsTheServersPage();
  void downloadOfTheWrongLength_data();
  void downloadOfTheWrongLength();
  void stalledDownloadSaysHowFarItGot();
  void refusedActiveConnection_data();
  void refusedActiveConnection();

private:
  TForm1& w() { return *m_rig.window; }
  QString local() const { return m_rig.local(); }
  // Connects through the dialog as a new profile would (its own options), or in active mode.
  void connectTo(const QString& host, bool newProfileOptions);
  void expectClearBar();
  // Found by object name and null when no such button exists, which the stop handler treats as a
  // reason to click Disconnect.
  QPushButton* cancelButton() { return w().findChild<QPushButton*>("btnCancelTransfer"); }

  FtpWindowRig m_rig;
};

void TransferStopsTest::initTestCase() { QVERIFY2(m_rig.start(), qPrintable(m_rig.server.error())); }

void TransferStopsTest::init() { QVERIFY(m_rig.reset()); }

void TransferStopsTest::cleanup() { m_rig.clear(); }

void TransferStopsTest::connectTo(const QString& host, bool newProfileOptions) {
  const QString folder = local();
  // With new-profile options only host, user, password and folder are typed, leaving every other
  // option as the dialog shows it.
  if (newProfileOptions) {
    m_rig.dialogs->then([=](QDialog& d) {
      auto& c = static_cast<TDlgConnect&>(d);
      c.EditHostName->setText(host);
      c.EditUserID->setText(RealFtpServer::User);
      c.EditPassword->setText(RealFtpServer::Password);
      c.DirectoryEdit1->setText(folder);
      return int(QDialog::Accepted);
    });
  } else {
    m_rig.dialogs->then(connectAnswer(host, RealFtpServer::User, RealFtpServer::Password, folder));
  }
  w().BtnConnect->click();
  QVERIFY2(w().isConnected(), qPrintable(statusLines(w()).join('|') + " / " + m_rig.ui->texts().join('|')));
}

// The bar counts as clear when its text format is empty, its value 0 and the cancel button present
// but disabled.
void TransferStopsTest::expectClearBar() {
  QCOMPARE(w().transfers().pbTransfer->format(), QString());
  QCOMPARE(w().transfers().pbTransfer->value(), 0);
  QPushButton* cancel = cancelButton();
  QVERIFY(cancel && !cancel->isEnabled());
}

void TransferStopsTest::stoppedUploadKeepsTheServersPage_data() {
  QTest::addColumn<QString>("how");
  QTest::newRow("Cancel button") << "cancel";
  QTest::newRow("Esc") << "escape";
  QTest::newRow("Disconnect") << "disconnect";
}

void TransferStopsTest::stoppedUploadKeepsTheServersPage() {
  QFETCH(QString, how);
  // The server's page is 21 KiB and the local one 10 MiB, so progress is reported long before the
  // upload ends and the old bytes are easy to tell from the new.
  const QByteArray page(21 * 1024, 'p');
  m_rig.server.addFile("page.html", page);
  QVERIFY(writeFileBytes(local() + "/page.html", QByteArray(10 * 1024 * 1024, 'N')));
  QVERIFY(writeFileBytes(local() + "/zz.html", "next file"));
  // Esc needs the window active, as it is for the user.
  m_rig.dialogs->then([](QDialog&) { return int(QDialog::Rejected); });
  w().show();
  QVERIFY(QTest::qWaitForWindowActive(&w()));
  connectTo(m_rig.server.hostAndPort(), true);
  w().localPanel().btnRefreshLocal->click();
  choose(w(), w().localPanel().FileListBox1, {"page.html", "zz.html"});
  bool stopped = false;
  connect(w().session(), &RemoteFolder::progress, this, [&](qint64 done, qint64 total) {
    // Acts once, on the first report before the end; Esc goes to the focused widget, or to the
    // window if nothing has focus.
    if (stopped || done >= total) return;
    stopped = true;
    QPushButton* cancel = cancelButton();
    if (!cancel) return w().BtnDisconnect->click();
    QVERIFY(cancel->isEnabled());
    if (how == "cancel")
      cancel->click();
    else if (how == "escape")
      QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &w(), Qt::Key_Escape);
    else
      w().BtnDisconnect->click();
  });
  w().localPanel().BtnXferLocal->click();
  QVERIFY(stopped);
  QCOMPARE(m_rig.ui->texts("error"), QStringList());
  expectClearBar();
  // The server's page is the old one, and the second chosen file was not sent.
  QCOMPARE(readFileBytes(m_rig.server.root() + "/page.html"), page);
  // Neither zz.html nor its part name ".zz.html.pelftp-part" was ever stored, so the queue stopped
  // after the first file.
  QVERIFY(!m_rig.sent.contains("STOR zz.html") && !m_rig.sent.contains("STOR .zz.html.pelftp-part"));
  const QStringList lines = statusLines(w());
  if (how == "disconnect") {
    QVERIFY(!w().isConnected());
    // The next connection to the host removes what the stopped upload left.
    connectTo(m_rig.server.hostAndPort(), true);
    QVERIFY2(statusLines(w()).contains("Removed the incomplete upload \"/.page.html.pelftp-part\""),
             qPrintable(statusLines(w()).join('|')));
  } else {
    QVERIFY(w().isConnected());
    // Cancel and Esc send ABOR on the open session and keep it, with the two status lines in that
    // order.
    QVERIFY2(m_rig.sent.contains("ABOR"), qPrintable(m_rig.sent.join('|')));
    QVERIFY2(linesInOrder(lines, "Transfer cancelled",
                          "Upload of \"page.html\" stopped; the file \"page.html\" on the server is unchanged"),
             qPrintable(lines.join('|')));
    // The session goes on.
    w().remotePanel().BtnRefreshRemote->click();
    // A stopped file over 1 MiB keeps its part on the server, where the next try goes on from.
    QStringList listed = items(w().remotePanel().LbFileRemote);
    // The part file of the stopped upload may be listed beside page.html; it is dropped before
    // comparing.
    listed.removeAll(QStringLiteral(".page.html.pelftp-part"));
    QVERIFY2(listed == QStringList{"page.html"}, qPrintable(statusLines(w()).join('|')));
  }
  // After Disconnect the part file must be gone from the server, removed on reconnect; after
  // Cancel or Esc it may remain and is ignored.
  const auto serverFiles = [&] {
    QStringList files = QDir(m_rig.server.root()).entryList(QDir::Files | QDir::Hidden);
    if (how != "disconnect") files.removeAll(QStringLiteral(".page.html.pelftp-part"));
    return files;
  };
  // QTRY_COMPARE retries until its timeout, since the file list on disk may settle a little after
  // the client reports.
  QTRY_COMPARE(serverFiles(), QStringList{"page.html"});
}

void TransferStopsTest::downloadOfTheWrongLength_data() {
  QTest::addColumn<qint64>("listed");
  QTest::addColumn<QByteArray>("entry");  // the listing's line, %1 standing for the size
  QTest::addColumn<QByteArray>("preliminary");
  QTest::addColumn<int>("sent");
  QTest::addColumn<QString>("error");
  const QByteArray plain = "150 Opening data connection\r\n";
  const QByteArray file = "-rw-r--r-- 1 u g %1 Jan 1 12:00 f.bin";
  // With no size in the 150 reply the listing's size is the one expected: 100000 received of a
  // listed 200000 is short.
  QTest::newRow("shorter than listed")
      << qint64(200000) << file << plain << 100000
      << "Download incomplete: 100000 of 200000 bytes received (the size the listing showed)";
  QTest::newRow("longer than listed")
      << qint64(200000) << file << plain << 300000
      << "Download longer than announced: 300000 bytes received, 200000 expected (the size the listing showed)";
  // A size in the 150 reply wins over the listing: listed 300000 but the reply says 200000, so
  // 300000 received is too long and the message leaves out the listing note.
  QTest::newRow("longer than the reply said")
      << qint64(300000) << file << QByteArray("150 Opening f.bin (200000 bytes)\r\n") << 300000
      << "Download longer than announced: 300000 bytes received, 200000 expected";
  QTest::newRow("shorter than the reply said")
      << qint64(400000) << file << QByteArray("150 Opening f.bin (400000 bytes)\r\n") << 200000
      << "Download incomplete: 200000 of 400000 bytes received";
  QTest::newRow("as listed") << qint64(200000) << file << plain << 200000 << "";
  // A link lists its own length, not the size of the file it leads to.
  QTest::newRow("link") << qint64(8) << QByteArray("lrwxrwxrwx 1 u g %1 Jan 1 12:00 f.bin -> real.bin") << plain
                        << 200000 << "";
}

void TransferStopsTest::downloadOfTheWrongLength() {
  QFETCH(qint64, listed);
  QFETCH(QByteArray, entry);
  QFETCH(QByteArray, preliminary);
  QFETCH(int, sent);
  QFETCH(QString, error);
  // The server lives to the end of the test, so its handler and any open data socket outlast the
  // transfer.
  DownloadServer hostile(listed, entry);
  hostile.preliminary = preliminary;
  hostile.sent = sent;
  QVERIFY(hostile.server.listen());
  QVERIFY(writeFileBytes(local() + "/f.bin", "the old file"));
  connectTo(hostile.server.hostAndPort(), false);
  choose(w(), w().remotePanel().LbFileRemote, {"f.bin"});
  w().remotePanel().btnXferRemote->click();
  // After an error the old local file keeps its bytes and no hidden part or temporary file is left
  // beside it; without one the file holds exactly the sent bytes.
  QCOMPARE(m_rig.ui->texts("error"), error.isEmpty() ? QStringList() : QStringList{error});
  QCOMPARE(readFileBytes(local() + "/f.bin"), error.isEmpty() ? QByteArray(sent, 'n') : QByteArray("the old file"));
  QCOMPARE(QDir(local()).entryList(QDir::Files | QDir::Hidden), QStringList{"f.bin"});
  if (!error.isEmpty()) expectClearBar();
  QVERIFY(w().isConnected());
}

void TransferStopsTest::stalledDownloadSaysHowFarItGot() {
  DownloadServer hostile(200000);
  // The SIZE reply gives the expected 200000, which the error message reports.
  hostile.sizeReply = "213 200000\r\n";
  hostile.final.clear();  // the data connection stays open after 100000 bytes
  hostile.sent = 100000;
  QVERIFY(hostile.server.listen());
  QVERIFY(writeFileBytes(local() + "/f.bin", "the old file"));
  // The third timeout, 700 ms, is the one the error reports as "no data for 0.7 s".
  w().setSessionTimeouts({5000, 5000, 700});
  connectTo(hostile.server.hostAndPort(), false);
  choose(w(), w().remotePanel().LbFileRemote, {"f.bin"});
  w().remotePanel().btnXferRemote->click();
  QCOMPARE(m_rig.ui->texts("error"), QStringList{"Transfer stopped: no data for 0.7 s (100000 of 200000 bytes)"});
  QCOMPARE(readFileBytes(local() + "/f.bin"), QByteArray("the old file"));
  expectClearBar();
}

void TransferStopsTest::refusedActiveConnection_data() {
  QTest::addColumn<bool>("switchToPassive");
  QTest::newRow("passive mode taken") << true;
  QTest::newRow("passive mode declined") << false;
}

void TransferStopsTest::refusedActiveConnection() {
  QFETCH(bool, switchToPassive);
  ScriptedFtpServer server;
  QVERIFY(server.listen());
  // Every PORT is refused, so the client cannot open an active data connection.
  server.replies["PORT"] = "550 Permission denied.\r\n";
  server.listing = "-rw-r--r-- 1 u g 5 Jan 1 12:00 index.html\r\n";
  // The answer is queued before connecting because the question comes during connectTo.
  m_rig.ui->answers.enqueue(switchToPassive ? Answer::Yes : Answer::No);
  connectTo(server.hostAndPort(), false);
  const QString refusal = "The server refused the active data connection: 550 Permission denied.";
  QCOMPARE(m_rig.ui->texts("confirm").size(), 1);
  QVERIFY2(m_rig.ui->texts("confirm").first().startsWith(refusal), qPrintable(m_rig.ui->texts("confirm").first()));
  // Either way the session stays.
  QVERIFY(w().isConnected());
  // The client's passive flag and the connect dialog's Passive box both follow the answer.
  QCOMPARE(qobject_cast<FtpRemoteFolder*>(w().session())->client().passive(), switchToPassive);
  QCOMPARE(w().DlgConnect()->cbPassive->isChecked(), switchToPassive);
  if (switchToPassive) {
    QCOMPARE(m_rig.ui->texts("error"), QStringList());
    QCOMPARE(items(w().remotePanel().LbFileRemote), QStringList{"index.html"});
    QVERIFY(statusLines(w()).contains("Passive mode on"));
  } else {
    // Declined, the refusal text is also shown as an error.
    QCOMPARE(m_rig.ui->texts("error"), QStringList{refusal});
  }
}

QTEST_MAIN(TransferStopsTest)
#include "transfer_stops_test.moc"
