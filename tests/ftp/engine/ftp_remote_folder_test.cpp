// The FTP engine behind the remote-folder interface: listings as entries, every operation
// against a real server, and the interface's own errors for cancel, busy and a refused
// active data connection.
#include <QDir>
#include <QSignalSpy>
#include <QTcpServer>
#include <QtTest>

#include "ftp/engine/FtpRemoteFolder.h"
#include "ftp/engine/RemoteStepDeclined.h"
#include "tests/support/FtpTestServers.h"
#include "tests/support/TestFiles.h"

using namespace pelftp::engine;

// One real server, started once in initTestCase, serves operationsOnARealServer and
// eventsAsTheInterfaceNamesThem. The scripted-server tests build their own server. m_local
// receives downloaded files.
class FtpRemoteFolderTest : public QObject {
  Q_OBJECT
private slots:
  void initTestCase();
  void listedEntries_data();
  void listedEntries();
  void yearlessDateIsNeverInTheFuture();
  void operationsOnARealServer();
  void eventsAsTheInterfaceNamesThem();
  void refusedActiveConnection_data();
  void refusedActiveConnection();
  void busyAndCancelAreTheInterfacesOwn();

private:
  // A session logged in to the real server (passive data connections).
  std::unique_ptr<FtpRemoteFolder> connectedSession();
  RealFtpServer m_server;
  QTemporaryDir m_local;
};

// QVERIFY2 failing in initTestCase skips every test slot, so a server that cannot start stops the
// run with its own error text.
void FtpRemoteFolderTest::initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }

// Each row pairs one Unix-style listing line with the entry expected from it. A size of -1 means
// the size field was no number. An empty modified means the parsed date is invalid.
void FtpRemoteFolderTest::listedEntries_data() {
  QTest::addColumn<QString>("line");
  QTest::addColumn<int>("kind");
  QTest::addColumn<qint64>("size");
  QTest::addColumn<QString>("modified");  // "yyyy-MM-dd hh:mm", "" when none
  QTest::addColumn<QString>("name");
  // A listing line that shows a time instead of a year means the current year, so the expectation
  // is built from today's year.
  const int year = QDate::currentDate().year();
  QTest::newRow("file with a year") << "-rw-r--r-- 1 u g 1234 Mar 5 2024 page.html" << int(RemoteKind::File)
                                    << qint64(1234) << "2024-03-05 00:00"
                                    << "page.html";
  QTest::newRow("folder") << "drwxr-xr-x 2 u g 4096 Jan 1 2020 images" << int(RemoteKind::Folder) << qint64(4096)
                          << "2020-01-01 00:00"
                          << "images";
  QTest::newRow("link keeps its listed size")
      << "lrwxrwxrwx 1 u g 9 Jan 1 2020 top -> index.html" << int(RemoteKind::Link) << qint64(9) << "2020-01-01 00:00"
      << "top";
  // "Jan 1 00:01" has no year, so the expected timestamp is "<current year>-01-01 00:01".
  QTest::newRow("time of this year") << "-rw-r--r-- 1 u g 5 Jan 1 00:01 new.txt" << int(RemoteKind::File) << qint64(5)
                                     << QStringLiteral("%1-01-01 00:01").arg(year) << "new.txt";
  // A size of "many" cannot be read, so size becomes -1 while the date and name are still parsed.
  QTest::newRow("size that is no number")
      << "-rw-r--r-- 1 u g many Jan 1 2020 odd" << int(RemoteKind::File) << qint64(-1) << "2020-01-01 00:00"
      << "odd";
  // February 31 does not exist, so modified is invalid and compares as "", yet the entry is still
  // listed with its size of 7.
  QTest::newRow("impossible date") << "-rw-r--r-- 1 u g 7 Feb 31 2020 feb" << int(RemoteKind::File) << qint64(7) << ""
                                   << "feb";
  QTest::newRow("device or pipe is a file")
      << "prw-r--r-- 1 u g 0 Jan 1 2020 fifo" << int(RemoteKind::File) << qint64(0) << "2020-01-01 00:00"
      << "fifo";
}

// Parses one line through parseListing and entriesOf, then checks each field. attributes must be
// the first space-separated field, e.g. "-rw-r--r--". exactTime stays false for every row.
void FtpRemoteFolderTest::listedEntries() {
  QFETCH(QString, line);
  QFETCH(int, kind);
  QFETCH(qint64, size);
  QFETCH(QString, modified);
  QFETCH(QString, name);
  // A CRLF is appended here. yearlessDateIsNeverInTheFuture passes a line without one, so both
  // forms are accepted.
  const RemoteListing entries = FtpRemoteFolder::entriesOf(parseListing(line.toUtf8() + "\r\n"));
  QCOMPARE(entries.size(), 1);
  const RemoteEntry& entry = entries.first();
  QCOMPARE(entry.name, name);
  QCOMPARE(int(entry.kind), kind);
  QCOMPARE(entry.size, size);
  QCOMPARE(entry.attributes, line.section(' ', 0, 0));
  // An invalid date is turned into an empty string, so the "impossible date" row can expect "".
  QCOMPARE(entry.modified.isValid() ? entry.modified.toString("yyyy-MM-dd hh:mm") : QString(), modified);
  QVERIFY(!entry.exactTime);
}

void FtpRemoteFolderTest::yearlessDateIsNeverInTheFuture() {
  // A date listed without its year lies within the last half year: a month still to come
  // this year is last year's.
  const QDate soon = QDate::currentDate().addDays(40);
  // QLocale::c() keeps the month abbreviation in English whatever the system locale, as listings
  // write it. Forty days ahead is a date not yet reached, so reading it as this year would put it
  // in the future.
  const QString line = QStringLiteral("-rw-r--r-- 1 u g 5 %1 12:00 f").arg(QLocale::c().toString(soon, "MMM d"));
  const RemoteListing entries = FtpRemoteFolder::entriesOf(parseListing(line.toUtf8()));
  QCOMPARE(entries.size(), 1);
  // The parser must move the date back a year: the result lies in the past while keeping its
  // month.
  QVERIFY(entries.first().modified < QDateTime::currentDateTime());
  QCOMPARE(entries.first().modified.date().month(), soon.month());
}

// Each call builds a new session in passive mode with three 5000 ms time-outs and connects before
// returning. A failed login therefore throws out of the calling test.
std::unique_ptr<FtpRemoteFolder> FtpRemoteFolderTest::connectedSession() {
  auto session = std::make_unique<FtpRemoteFolder>();
  session->client().setHost(m_server.hostAndPort());
  session->client().setUserId(RealFtpServer::User);
  session->client().setPassword(RealFtpServer::Password);
  session->client().setPassive(true);
  session->client().setTimeouts({5000, 5000, 5000});
  session->connectToServer();
  return session;
}

void FtpRemoteFolderTest::operationsOnARealServer() {
  QByteArray every;
  // All 256 byte values, so any line-ending or high-byte translation in a transfer shows up as a
  // mismatch.
  for (int i = 0; i < 256; ++i) every.append(char(i));
  m_server.addFile("site/page.bin", every);
  auto session = connectedSession();
  QVERIFY(session->connected());
  session->changeDir("site");
  // A relative change of directory is reported back as the absolute path.
  QCOMPARE(session->currentDir(), QStringLiteral("/site"));
  session->makeDirectory("sub");
  const QString local = m_local.filePath("page.bin");
  session->download("page.bin", local, every.size());
  QCOMPARE(readFileBytes(local), every);
  // Uploads once directly and once through a temporary name. Either way the server must end up
  // with the exact bytes under the final name.
  for (bool viaTemporaryName : {false, true}) {
    const QString name = viaTemporaryName ? "up2.bin" : "up1.bin";
    session->upload(local, name, viaTemporaryName);
    QCOMPARE(readFileBytes(m_server.root() + "/site/" + name), every);
  }
  session->rename("up1.bin", "renamed.bin");
  session->deleteFile("up2.bin");
  session->removeDirectory("sub");
  QStringList listed;
  // Folders get a trailing "/", so a "sub" that was not removed would show as "sub/". Sorting
  // makes the comparison independent of the server's order.
  for (const RemoteEntry& entry : session->list()) listed << entry.name + (entry.kind == RemoteKind::Folder ? "/" : "");
  listed.sort();
  QCOMPARE(listed, QStringList({"page.bin", "renamed.bin"}));
  // A failure carries the server's words as a RemoteError.
  try {
    // The server answers CWD to a missing folder with 550, and that reply text becomes the
    // RemoteError message.
    session->changeDir("missing");
    QFAIL("changing into a missing folder succeeded");
  } catch (const RemoteError& e) {
    QVERIFY2(e.message().startsWith("550"), qPrintable(e.message()));
  }
  session->disconnectFromServer();
  QVERIFY(!session->connected());
}

void FtpRemoteFolderTest::eventsAsTheInterfaceNamesThem() {
  m_server.addFile("ev.txt", QByteArray(100000, 'e'));
  FtpRemoteFolder session;
  // The spies are attached before connecting so that the connect event is counted too.
  QSignalSpy connected(&session, &RemoteFolder::connectedToServer);
  QSignalSpy succeeded(&session, &RemoteFolder::succeeded);
  QSignalSpy failed(&session, &RemoteFolder::failed);
  QSignalSpy progress(&session, &RemoteFolder::progress);
  QSignalSpy status(&session, &RemoteFolder::status);
  session.client().setHost(m_server.hostAndPort());
  session.client().setUserId(RealFtpServer::User);
  session.client().setPassword(RealFtpServer::Password);
  session.client().setPassive(true);
  session.connectToServer();
  QCOMPARE(connected.size(), 1);
  session.download("ev.txt", m_local.filePath("ev.txt"));
  QVERIFY(!progress.isEmpty());
  // The last progress report carries the whole file, 100000 bytes.
  QCOMPARE(progress.last().at(0).toLongLong(), qint64(100000));
  // succeeded carries the operation as its single argument.
  QVERIFY(succeeded.contains(QVariantList{QVariant::fromValue(RemoteOperation::Download)}));
  // The image type before the transfer is FTP's own step: it is no operation of the panels.
  QVERIFY(status.contains(QVariantList{"TYPE I"}));
  QVERIFY(failed.isEmpty());

  // A host that cannot be parsed says so, as the window always showed it.
  FtpRemoteFolder badHost;
  QSignalSpy badStatus(&badHost, &RemoteFolder::status);
  // Port 99999 lies outside the 16-bit range, so the host cannot be parsed: "Invalid Host" appears
  // in status and connectToServer throws.
  badHost.client().setHost("127.0.0.1:99999");
  QVERIFY_THROWS_EXCEPTION(RemoteError, badHost.connectToServer());
  QVERIFY(badStatus.contains(QVariantList{"Invalid Host"}));
  // A refused connection is the failure of the connect step.
  QTcpServer closed;
  QVERIFY(closed.listen(QHostAddress::LocalHost));
  const quint16 port = closed.serverPort();
  closed.close();
  FtpRemoteFolder refused;
  QSignalSpy refusedFailed(&refused, &RemoteFolder::failed);
  refused.client().setHost(QStringLiteral("127.0.0.1:%1").arg(port));
  QVERIFY_THROWS_EXCEPTION(RemoteError, refused.connectToServer());
  QCOMPARE(refusedFailed.size(), 1);
  // The failed signal's first argument names the step that failed, here Connect.
  QCOMPARE(refusedFailed.first().first().value<RemoteOperation>(), RemoteOperation::Connect);
}

void FtpRemoteFolderTest::refusedActiveConnection_data() {
  QTest::addColumn<bool>("takePassive");
  QTest::newRow("passive mode taken") << true;
  QTest::newRow("declined") << false;
}

// The scripted server answers PORT with 550, and the session starts in active mode. The offer
// callback receives the refusal text and returns whether to switch to passive mode.
void FtpRemoteFolderTest::refusedActiveConnection() {
  QFETCH(bool, takePassive);
  ScriptedFtpServer server;
  QVERIFY(server.listen());
  server.replies["PORT"] = "550 Permission denied.\r\n";
  server.listing = "-rw-r--r-- 1 u g 5 Jan 1 12:00 index.html\r\n";
  FtpRemoteFolder session;
  session.client().setHost(server.hostAndPort());
  session.client().setTimeouts({5000, 5000, 5000});
  QStringList asked;
  // Records every refusal passed in, so the test can check that exactly one question was asked.
  session.setPassiveModeOffer([&](const QString& refusal) {
    asked << refusal;
    return takePassive;
  });
  session.connectToServer();
  const QString refusal = "The server refused the active data connection: 550 Permission denied.";
  // Taking the offer switches the client to passive mode and the listing goes through. Declining
  // throws RemoteStepDeclined with the refusal and leaves active mode in place.
  if (takePassive) {
    const RemoteListing listing = session.list();
    QCOMPARE(listing.size(), 1);
    QVERIFY(session.client().passive());
  } else {
    try {
      session.list();
      QFAIL("the refused listing succeeded");
    } catch (const RemoteStepDeclined& e) {
      QCOMPARE(e.message(), refusal);
    }
    QVERIFY(!session.client().passive());
  }
  QCOMPARE(asked, QStringList{refusal});
  // Either way the control connection survives the refused data connection.
  QVERIFY(session.connected());
}

void FtpRemoteFolderTest::busyAndCancelAreTheInterfacesOwn() {
  ScriptedFtpServer server;
  QVERIFY(server.listen());
  // An empty reply means PWD is never answered, so currentDir waits until it is cancelled.
  server.replies["PWD"] = "";  // never answered
  FtpRemoteFolder session;
  session.client().setHost(server.hostAndPort());
  session.client().setTimeouts({5000, 5000, 5000});
  session.connectToServer();
  bool busyRefused = false;
  // Runs while currentDir is blocked waiting: a second call is refused with RemoteBusy, then
  // cancel makes the waiting call throw RemoteCancelled.
  QTimer::singleShot(100, &session, [&] {
    QVERIFY(session.busy());
    try {
      session.list();
    } catch (const RemoteBusy&) {
      busyRefused = true;
    }
    session.cancel();
  });
  QVERIFY_THROWS_EXCEPTION(RemoteCancelled, session.currentDir());
  QVERIFY(busyRefused);
}

QTEST_MAIN(FtpRemoteFolderTest)
#include "ftp_remote_folder_test.moc"
