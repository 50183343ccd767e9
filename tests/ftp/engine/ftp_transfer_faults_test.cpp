// The engine when a transfer goes wrong: short and undisk-able downloads keep the old file,
// an upload that stops is aborted on the server, hostile names, strangers on the data port,
// endless replies and local files that are no files.
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QDir>
#include <QSignalSpy>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <cerrno>
#include <memory>

#include "ftp/engine/FtpClient.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/FtpTestServers.h"
#include "tests/support/TestFiles.h"

using namespace platform;
using namespace pelftp::engine;

namespace {

// A data connection opened by the scripted server that reads without blocking the test's
// thread and tells how the client ended it: a normal end of stream or a reset.
class DataReader : public QObject {
public:
  // Opens a blocking IPv4 socket and connects it to the data address and port the server gave the
  // session, so the connection is made before the constructor returns; reads happen later, through
  // the notifier.
  DataReader(const QHostAddress& address, quint16 port) {
    m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(address.toIPv4Address());
    ::connect(m_fd, reinterpret_cast<sockaddr*>(&to), sizeof to);
    // The notifier runs readSome from the event loop, so data is drained during QTRY_VERIFY waits
    // without blocking the test's thread.
    m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, [this] { readSome(); });
  }
  // The notifier is destroyed before the descriptor is closed, so it never watches a closed
  // descriptor.
  ~DataReader() override {
    m_notifier.reset();
    ::close(m_fd);
  }
  // Counts every byte taken from the socket so far; it is public so tests can read it.
  qint64 received = 0;
  QString end;  // "", "eof" or "reset"

private:
  // Each activation reads at most one 64 KiB chunk with MSG_DONTWAIT, so a wakeup with nothing to
  // read returns at once instead of stalling the event loop.
  void readSome() {
    char buffer[65536];
    const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n > 0) {
      received += n;
      return;
    }
    // No data yet is not an end: the notifier stays enabled and `end` stays empty.
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    // recv returning 0 is an orderly close (FIN), ECONNRESET is a reset (RST); any other failure
    // gives "error", so a test expecting "reset" fails on it as well.
    end = n == 0 ? QStringLiteral("eof") : (errno == ECONNRESET ? QStringLiteral("reset") : QStringLiteral("error"));
    // A closed socket stays readable forever, so the notifier is switched off once the end is
    // known.
    m_notifier->setEnabled(false);
  }
  int m_fd = -1;
  std::unique_ptr<QSocketNotifier> m_notifier;
};

// A local source that fails after `goodBytes`, as a file on a failing disk would.
class FailingSource : public QIODevice {
public:
  // Opens itself read-only so it can be handed straight to an upload.
  explicit FailingSource(qint64 goodBytes) : m_good(goodBytes) { open(QIODevice::ReadOnly); }
  // Being sequential, it has no size or position, so a reader can only stop on an error or the
  // length it was told.
  bool isSequential() const override { return true; }
  // Never reports its end, so only the -1 from readData stops a reader.
  bool atEnd() const override { return false; }

protected:
  // Hands out 'u' bytes until m_good have gone, then fails with "Input/output error". For
  // goodBytes 100000 and 64 KiB reads: 65536 bytes, then 34464, then -1.
  qint64 readData(char* data, qint64 max) override {
    if (m_done >= m_good) {
      setErrorString(QStringLiteral("Input/output error"));
      return -1;
    }
    const qint64 n = qMin(max, m_good - m_done);
    memset(data, 'u', size_t(n));
    m_done += n;
    return n;
  }
  // Writing is always refused; the device is open read-only anyway.
  qint64 writeData(const char*, qint64) override { return -1; }

private:
  qint64 m_good;
  qint64 m_done = 0;
};

// A scripted server whose STOR opens a DataReader and answers ABOR as RFC 959 says.
struct UploadServer {
  ScriptedFtpServer server;
  std::unique_ptr<DataReader> reader;
  UploadServer() {
    // STOR gets its 150 and the data connection is opened at once, so the DataReader exists before
    // the client sends data. ABOR gets both the 426 and the 226 in one send, so the client must
    // consume two replies before its next command can get its own. DELE and TYPE just get "250
    // ok"; every other line goes to the default handler.
    server.handler = [this](ScriptedFtpServer& s, ScriptedFtpServer::Session& session, const QByteArray& line) {
      if (line.startsWith("STOR")) {
        s.send(session, "150 go ahead\r\n");
        reader = std::make_unique<DataReader>(session.dataAddress, session.dataPort);
      } else if (line == "ABOR") {
        s.send(session, "426 transfer aborted\r\n226 abort done\r\n");
      } else if (line.startsWith("DELE") || line.startsWith("TYPE")) {
        s.send(session, "250 ok\r\n");
      } else {
        s.defaultHandler(session, line);
      }
    };
  }
};

FtpClient::Timeouts shortTimeouts() { return {3000, 2000, 2000}; }

// Sets timeouts, host and credentials before connectToServer uses them. The password is always
// RealFtpServer::Password, also for scripted servers.
void connectTo(FtpClient& client, const QString& hostAndPort, const QString& user = RealFtpServer::User) {
  client.setTimeouts(shortTimeouts());
  client.setHost(hostAndPort);
  client.setUserId(user);
  client.setPassword(RealFtpServer::Password);
  client.connectToServer();
}

}  // namespace

// Each slot drives one kind of fault. m_real is started once and shared by the slots that need a
// real server.
class FtpTransferFaultsTest : public QObject {
  Q_OBJECT
private slots:
  void initTestCase();
  void downloadOfAnotherLengthThanKnown_data();
  void downloadOfAnotherLengthThanKnown();
  void fullDiskKeepsTheOldFile();
  void failedUploadIsAbortedOnTheServer_data();
  void failedUploadIsAbortedOnTheServer();
  void temporaryNameKeepsTheOldVersion();
  void controlCharactersAreNeverSent_data();
  void controlCharactersAreNeverSent();
  void dataConnectionOnlyFromTheServer();
  void endlessReplyEndsTheSession();
  void uploadRefusesWhatIsNoFile();

private:
  RealFtpServer m_real;
};

// A real server that fails to start fails the whole run, with its own error as the message.
void FtpTransferFaultsTest::initTestCase() { QVERIFY2(m_real.start(), qPrintable(m_real.error())); }

// Each row places the file's length in at most one or two places the engine may read it: the 150
// reply, the SIZE answer, the lines of the final reply, or the listing size passed to download.
// The server then sends `sent` bytes, and the row gives the expected error and the total of the
// last progress event.
void FtpTransferFaultsTest::downloadOfAnotherLengthThanKnown_data() {
  QTest::addColumn<QByteArray>("preliminary");
  QTest::addColumn<QByteArray>("sizeReply");
  QTest::addColumn<QByteArray>("finalReply");
  QTest::addColumn<qint64>("listed");  // the size the listing showed (-1: none)
  QTest::addColumn<int>("sent");
  QTest::addColumn<QString>("error");
  QTest::addColumn<qint64>("total");  // the total of the last progress event
  const QByteArray noSize = "502 not implemented\r\n";
  const QByteArray plain = "150 File status okay.\r\n";
  const QByteArray done = "226 done\r\n";
  // With a count of 400000 and 200000 bytes sent, the download comes up short by half and must
  // fail.
  const QString shortOf400000 = "Download incomplete: 200000 of 400000 bytes received";
  QTest::newRow("count in the 150 reply") << QByteArray("150 Opening f.bin (400000 bytes)\r\n") << noSize << done
                                          << qint64(-1) << 200000 << shortOf400000 << qint64(400000);
  QTest::newRow("count from SIZE") << plain << QByteArray("213 400000\r\n") << done << qint64(-1) << 200000
                                   << shortOf400000 << qint64(400000);
  // This count arrives only after the data, so progress ran with a total of 0; the length check
  // still applies it afterwards.
  QTest::newRow("count in the lines after") << plain << noSize << QByteArray("226-Sent 400000 bytes\r\n226 done\r\n")
                                            << qint64(-1) << 200000 << shortOf400000 << qint64(0);
  QTest::newRow("whole file, total from SIZE")
      << plain << QByteArray("213 200000\r\n") << done << qint64(-1) << 200000 << "" << qint64(200000);
  QTest::newRow("no count anywhere") << plain << noSize << done << qint64(-1) << 200000 << "" << qint64(0);
  // The listing's size is used only when the server gave no count, and the message names it as the
  // source.
  QTest::newRow("only the listing's count") << plain << noSize << done << qint64(400000) << 200000
                                            << shortOf400000 + " (the size the listing showed)" << qint64(400000);
  // SIZE wins over the listing: 200000 received against a SIZE of 200000 is a whole file, though
  // the listing said 400000.
  QTest::newRow("SIZE before the listing")
      << plain << QByteArray("213 200000\r\n") << done << qint64(400000) << 200000 << "" << qint64(200000);
  QTest::newRow("longer than SIZE") << plain << QByteArray("213 100000\r\n") << done << qint64(-1) << 200000
                                    << "Download longer than announced: 200000 bytes received, 100000 expected"
                                    << qint64(100000);
  QTest::newRow("longer than the listing")
      << plain << noSize << done << qint64(100000) << 200000
      << "Download longer than announced: 200000 bytes received, 100000 expected (the size the listing showed)"
      << qint64(100000);
  // An empty download sends no data, so no progress event is checked for this row.
  QTest::newRow("empty file as SIZE said, listing wrong")
      << plain << QByteArray("213 0\r\n") << done << qint64(100) << 0 << "" << qint64(0);
}

void FtpTransferFaultsTest::downloadOfAnotherLengthThanKnown() {
  QFETCH(QByteArray, preliminary);
  QFETCH(QByteArray, sizeReply);
  QFETCH(QByteArray, finalReply);
  QFETCH(qint64, listed);
  QFETCH(int, sent);
  QFETCH(QString, error);
  QFETCH(qint64, total);
  ScriptedFtpServer server;
  QVERIFY(server.listen());
  // RETR answers in a fixed order: the preliminary reply, then the data, then the final reply.
  server.handler = [&](ScriptedFtpServer& s, ScriptedFtpServer::Session& session, const QByteArray& line) {
    if (line.startsWith("SIZE")) return s.send(session, sizeReply);
    if (!line.startsWith("RETR")) return s.defaultHandler(session, line);
    s.send(session, preliminary);
    s.sendData(session, QByteArray(sent, 'n'));
    s.send(session, finalReply);
  };
  QTemporaryDir local;
  const QString target = local.filePath("f.bin");
  // Old contents show whether a failed download left the earlier file untouched.
  QVERIFY(writeFileBytes(target, "the old file"));
  FtpClient client;
  QSignalSpy progress(&client, &FtpClient::packetReceived);
  QSignalSpy done(&client, &FtpClient::success);
  connectTo(client, server.hostAndPort());
  QCOMPARE(errorOf([&] { client.download("f.bin", target, listed); }), error);
  // On success the target holds exactly the bytes sent; on failure it still holds the old
  // contents.
  QCOMPARE(readFileBytes(target), error.isEmpty() ? QByteArray(sent, 'n') : QByteArray("the old file"));
  // Only f.bin is left, hidden files included, so no partial or temporary file stays behind.
  QCOMPARE(QDir(local.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"f.bin"});
  if (sent > 0) {
    QVERIFY(!progress.isEmpty());
    // Argument 1 of packetReceived is the total the progress event reported.
    QCOMPARE(progress.last().at(1).toLongLong(), total);
  }
  // success may be emitted for other operations too, so only a Download success counts here.
  const bool downloadSucceeded = std::any_of(done.begin(), done.end(), [](const QList<QVariant>& args) {
    return args.first().value<FtpOperation>() == FtpOperation::Download;
  });
  QCOMPARE(downloadSucceeded, error.isEmpty());
  // Length faults end the download, not the session.
  QVERIFY(client.connected());
}

void FtpTransferFaultsTest::fullDiskKeepsTheOldFile() {
  // 10009 bytes is more than the 8 KiB limit below, so the write that crosses 8192 fails.
  m_real.addFile("small.bin", QByteArray(10009, 's'));
  QTemporaryDir local;
  const QString target = local.filePath("small.bin");
  QVERIFY(writeFileBytes(target, "the old contents"));
  FtpClient client;
  QSignalSpy succeeded(&client, &FtpClient::success);
  connectTo(client, m_real.hostAndPort());
  client.setImageType();
  QString error;
  {
    // Writes past 8 KiB fail, as they would on a full disk.
    FileSizeLimit limit(8192);
    // The limit is scoped so it is lifted before the retry at the end of the test.
    error = errorOf([&] { client.download("small.bin", target); });
  }
  QVERIFY2(error.startsWith("Unable to write to " + target + ": "), qPrintable(error));
  // The message must carry a real reason from the system, not a placeholder.
  QVERIFY2(!error.contains("Unknown error"), qPrintable(error));
  QCOMPARE(readFileBytes(target), QByteArray("the old contents"));
  QCOMPARE(QDir(local.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"small.bin"});
  // A Download success must never be reported for the failed transfer.
  for (const QList<QVariant>& args : succeeded) QVERIFY(args.first().value<FtpOperation>() != FtpOperation::Download);
  // The session goes on: the server's answers to the abort were taken, the next command
  // gets its own reply.
  QVERIFY(client.connected());
  QCOMPARE(client.currentDir(), QStringLiteral("/"));
  // With the limit gone, the same download replaces the old file in full.
  client.download("small.bin", target);
  QCOMPARE(readFileBytes(target), QByteArray(10009, 's'));
}

void FtpTransferFaultsTest::failedUploadIsAbortedOnTheServer_data() {
  QTest::addColumn<bool>("cancel");
  QTest::newRow("local read error") << false;
  QTest::newRow("cancelled") << true;
}

// The "local read error" row fails the source after 3 MiB. The "cancelled" row has a source that
// never fails and cancels once more than 3 MiB are reported sent. Either way the announced length,
// ten times that, is never reached.
void FtpTransferFaultsTest::failedUploadIsAbortedOnTheServer() {
  QFETCH(bool, cancel);
  UploadServer up;
  QVERIFY(up.server.listen());
  FtpClient client;
  connectTo(client, up.server.hostAndPort());
  const qint64 good = 3 * 1024 * 1024;
  FailingSource source(cancel ? std::numeric_limits<qint64>::max() : good);
  if (cancel) {
    connect(&client, &FtpClient::packetSent, &client, [&](qint64 done, qint64) {
      if (done > good) client.cancel();
    });
  }
  const QString error = errorOf([&] { client.upload(source, 10 * good, "up.bin"); });
  // errorOf gives "<cancelled>" for a cancel and the device's error string for the read failure.
  QCOMPARE(error, cancel ? QStringLiteral("<cancelled>") : QStringLiteral("Input/output error"));
  // Waits until the data connection has ended, as the reset may reach the server after upload
  // returns.
  QTRY_VERIFY(up.reader && !up.reader->end.isEmpty());
  // The server saw a reset, not an end of file that would pass for a complete upload.
  QCOMPARE(up.reader->end, QStringLiteral("reset"));
  // The client must send ABOR on the control connection as well as resetting the data connection.
  QVERIFY(up.server.received().contains("ABOR"));
  QVERIFY(client.connected());
  // currentDir answering "/" shows both abort replies were consumed and the control stream is back
  // in step.
  QCOMPARE(client.currentDir(), QStringLiteral("/"));
}

// The source fails after 100000 of an announced 500000 bytes.
void FtpTransferFaultsTest::temporaryNameKeepsTheOldVersion() {
  m_real.addFile("page.html", "old version");
  FtpClient client;
  connectTo(client, m_real.hostAndPort());
  client.setImageType();
  FailingSource failing(100000);
  QCOMPARE(errorOf([&] { client.uploadViaTemporaryName(failing, 500000, "page.html"); }),
           QStringLiteral("Input/output error"));
  // QTRY because the server may still be finishing with the broken transfer.
  QTRY_COMPARE(readFileBytes(m_real.root() + "/page.html"), QByteArray("old version"));
  // Only page.html matches "page", so no temporary file with that name in it is left on the
  // server.
  QTRY_COMPARE(QDir(m_real.root()).entryList(QDir::Files | QDir::Hidden).filter("page"), QStringList{"page.html"});

  // A whole upload through the same path then replaces the old version and leaves nothing else
  // beside it.
  QByteArray fresh(300000, 'f');
  QBuffer good(&fresh);
  good.open(QIODevice::ReadOnly);
  client.uploadViaTemporaryName(good, fresh.size(), "page.html");
  QCOMPARE(readFileBytes(m_real.root() + "/page.html"), fresh);
  QCOMPARE(QDir(m_real.root()).entryList(QDir::Files | QDir::Hidden).filter("page"), QStringList{"page.html"});
}

// Each name holds a CR, LF or NUL. The delete and rename names carry a second command after the
// break, so a line that was split on the way out would show up as a DELE received.
void FtpTransferFaultsTest::controlCharactersAreNeverSent_data() {
  QTest::addColumn<QString>("what");
  QTest::addColumn<QString>("name");
  QTest::newRow("CR in a download") << "download"
                                    << "cr\rin.txt";
  QTest::newRow("LF in a delete") << "delete"
                                  << "lf\nDELE other.txt";
  QTest::newRow("CR LF in a rename target") << "rename"
                                            << "new\r\nDELE other.txt";
  // The NUL is inserted as a QChar, because a string literal would end at it.
  QTest::newRow("NUL in a folder name") << "mkdir" << QStringLiteral("a") + QChar(0) + "b";
}

void FtpTransferFaultsTest::controlCharactersAreNeverSent() {
  QFETCH(QString, what);
  QFETCH(QString, name);
  ScriptedFtpServer server;
  QVERIFY(server.listen());
  // RNFR gets 350 so the rename goes on to RNTO, the command that carries the bad name.
  server.replies["RNFR"] = "350 ready for the new name\r\n";
  FtpClient client;
  connectTo(client, server.hostAndPort());
  // Lines received during login are counted here so only lines sent after this point are checked.
  const qsizetype before = server.received().size();
  QBuffer sink;
  sink.open(QIODevice::WriteOnly);
  const QString error = errorOf([&] {
    if (what == "download") client.download(name, sink);
    if (what == "delete") client.deleteFile(name);
    if (what == "rename") client.rename("old.txt", name);
    if (what == "mkdir") client.makeDirectory(name);
  });
  // The name is refused before sending, with a "Not sent: " message.
  QVERIFY2(error.startsWith("Not sent: "), qPrintable(error));
  // The message itself must not carry the raw line breaks.
  QVERIFY(!error.contains('\r') && !error.contains('\n'));
  // Gives any line that did leave the client time to reach the server before the check.
  QTest::qWait(50);
  for (const QString& line : server.received().mid(before)) {
    QVERIFY2(
        !line.startsWith("DELE") && !line.startsWith("RETR") && !line.startsWith("RNTO") && !line.startsWith("MKD"),
        qPrintable(line));
  }
  QVERIFY(client.connected());
}

void FtpTransferFaultsTest::dataConnectionOnlyFromTheServer() {
  ScriptedFtpServer server;
  QVERIFY(server.listen());
  server.handler = [](ScriptedFtpServer& s, ScriptedFtpServer::Session& session, const QByteArray& line) {
    if (!line.startsWith("RETR")) return s.defaultHandler(session, line);
    // Someone at another address finds the port first.
    QTcpSocket stranger;
    QVERIFY(stranger.bind(QHostAddress("127.0.0.2")));
    stranger.connectToHost(session.dataAddress, session.dataPort);
    QVERIFY(stranger.waitForConnected(3000));
    stranger.write("forged contents");
    stranger.waitForBytesWritten(3000);
    stranger.disconnectFromHost();
    s.send(session, "150 here it comes\r\n");
    s.sendData(session, "real contents");
    s.send(session, "226 done\r\n");
  };
  FtpClient client;
  QStringList status;
  connect(&client, &FtpClient::status, &client, [&](const QString& t) { status << t; });
  connectTo(client, server.hostAndPort());
  QByteArray got;
  QBuffer sink(&got);
  sink.open(QIODevice::WriteOnly);
  client.download("f.txt", sink);
  QCOMPARE(got, QByteArray("real contents"));
  QVERIFY2(status.contains("Data connection from 127.0.0.2 refused"), qPrintable(status.join('|')));
}

void FtpTransferFaultsTest::endlessReplyEndsTheSession() {
  ScriptedFtpServer server;
  QVERIFY(server.listen());
  server.handler = [](ScriptedFtpServer& s, ScriptedFtpServer::Session& session, const QByteArray& line) {
    if (line != "PWD") return s.defaultHandler(session, line);
    // A reply line that never ends.
    s.send(session, "257 \"" + QByteArray(4 * FtpReplyReader::MaxReplyBytes, 'x'));
  };
  FtpClient client;
  QSignalSpy gone(&client, &FtpClient::disconnected);
  connectTo(client, server.hostAndPort());
  const QString error = errorOf([&] { client.currentDir(); });
  QVERIFY2(error.startsWith("The server's reply is too long"), qPrintable(error));
  QVERIFY(!client.connected());
  // The session ends exactly once, with one disconnected signal.
  QCOMPARE(gone.count(), 1);
}

void FtpTransferFaultsTest::uploadRefusesWhatIsNoFile() {
  QTemporaryDir local;
  const QString fifo = local.filePath("pipe");
  // mkfifo returning 0 means the pipe exists with owner-only permissions.
  QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  ScriptedFtpServer server;
  QVERIFY(server.listen());
  FtpClient client;
  connectTo(client, server.hostAndPort());
  // Returns at once (opening a pipe for reading would wait for a writer) and sends nothing.
  QCOMPARE(errorOf([&] { client.upload(fifo, "pipe"); }), "Cannot open file " + fifo + ": not a regular file");
  // A folder is refused with the same message as the pipe.
  QCOMPARE(errorOf([&] { client.upload(local.path(), "folder"); }),
           "Cannot open file " + local.path() + ": not a regular file");
  // Neither refusal reaches the server as a STOR.
  QVERIFY(server.received().filter("STOR").isEmpty());
}

QTEST_MAIN(FtpTransferFaultsTest)
#include "ftp_transfer_faults_test.moc"
