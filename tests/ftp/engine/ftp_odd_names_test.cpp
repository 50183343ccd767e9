// Names that are not UTF-8 (a Latin-1 server's "caf\xE9.txt"): listed with their bytes kept,
// sent back byte for byte in every command, downloaded to a local file of the same bytes and
// uploaded from one.
#include <sys/stat.h>

#include <QBuffer>
#include <QPointer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include "ftp/engine/FtpClient.h"
#include "platform/NameBytes.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/FtpTestServers.h"
#include "tests/support/TestFiles.h"

using namespace platform;
using namespace pelftp::engine;

namespace {

// The byte \xE9 followed by '.' is not valid UTF-8, so nameFromBytes has to hold it as a raw byte
// rather than decode it; every command test expects exactly these bytes back.
const QByteArray kLatin1Name = "caf\xE9.txt";
// The same stem in valid UTF-8. It is listed beside kLatin1Name so the test can check that the two
// names stay distinct and that only the invalid one is held.
const QByteArray kUtf8Name = "caf\xC3\xA9.txt";
// A folder name with two bytes that are not valid UTF-8. It appears in the PWD reply and is
// expected in CWD, MKD and RMD.
const QByteArray kLatin1Folder = "d\xE9j\xE0";
// This is 26 bytes, which matches the size column given for kLatin1Name in the listing; SIZE
// answers with the same count.
const QByteArray kContents = "bytes of the Latin-1 file\n";

// A scripted server that speaks Latin-1: its listing, its PWD reply and its answers hold
// names that are not UTF-8; every command it gets is kept as bytes; STOR keeps what came.
struct Latin1Server {
  ScriptedFtpServer server;
  // Everything the STOR data connection delivered, appended across readyRead calls and the final
  // read on disconnect.
  QByteArray stored;
  Latin1Server() {
    // The entry order is held-byte file, UTF-8 file, held-byte folder. The tests pick names by
    // index 0, 1 and 2 and depend on this order.
    server.listing = "-rw-r--r-- 1 u g 26 Jan 1 12:00 " + kLatin1Name + "\r\n" + "-rw-r--r-- 1 u g 3 Jan 1 12:00 " +
                     kUtf8Name + "\r\n" + "drwxr-xr-x 2 u g 4096 Jan 1 12:00 " + kLatin1Folder + "\r\n";
    // Each command arrives as raw bytes. Dispatch is on the first space-separated word, and any
    // word not matched here falls through to defaultHandler.
    server.handler = [this](ScriptedFtpServer& s, ScriptedFtpServer::Session& session, const QByteArray& line) {
      const QByteArray word = line.split(' ').first();
      if (word == "PWD") {
        s.send(session, "257 \"/" + kLatin1Folder + "\" is the current directory\r\n");
      } else if (word == "SIZE") {
        s.send(session, "213 " + QByteArray::number(kContents.size()) + "\r\n");
      } else if (word == "RETR") {
        // mid(5) skips "RETR " and echoes the raw name back, so the test can check that reply text
        // with held bytes appears in visible form in the status lines.
        s.send(session, "150 sending " + line.mid(5) + "\r\n");
        s.sendData(session, kContents);
        s.send(session, "226 done\r\n");
      } else if (word == "STOR") {
        s.send(session, "150 go ahead\r\n");
        // The 150 reply goes out first and receive then opens the data connection; 226 is sent
        // only when the client closes that connection.
        receive(session);
      } else if (word == "RNFR") {
        // RNFR must be answered with 350 before the client goes on to send RNTO.
        s.send(session, "350 ready for the new name\r\n");
      } else if (word == "DELE" || word == "RNTO" || word == "RMD" || word == "TYPE") {
        s.send(session, "250 ok\r\n");
      } else if (word == "MKD") {
        // mid(4) skips "MKD ", so the created path quoted in the reply is the raw name the client
        // sent.
        s.send(session, "257 \"" + line.mid(4) + "\" created\r\n");
      } else {
        s.defaultHandler(session, line);
      }
    };
  }
  // Reads the upload from the data connection and answers 226 when it ends.
  void receive(ScriptedFtpServer::Session& session) {
    // The socket is parented to the server so that an upload still open at cleanup is deleted
    // together with the server.
    auto* data = new QTcpSocket(&server);
    // A QPointer is used because the control socket may be gone by the time the data socket
    // disconnects; the 226 write is then skipped.
    QPointer<QTcpSocket> control = session.control;
    QObject::connect(data, &QTcpSocket::readyRead, data, [this, data] { stored += data->readAll(); });
    // Disconnect marks the end of the upload. The readAll here picks up any bytes that no
    // readyRead delivered before the close.
    QObject::connect(data, &QTcpSocket::disconnected, data, [this, data, control] {
      stored += data->readAll();
      if (control) control->write("226 stored\r\n");
      data->deleteLater();
    });
    data->connectToHost(session.dataAddress, session.dataPort);
  }
  // The command lines received since `from`, as bytes.
  QList<QByteArray> commandsSince(qsizetype from) const { return server.receivedBytes().mid(from); }
};

}  // namespace

class FtpOddNamesTest : public QObject {
  Q_OBJECT
private slots:
  void init();
  void cleanup();
  void listingAndRepliesKeepTheBytes();
  void everyCommandSendsTheBytes();
  void downloadWritesAFileOfTheSameBytes();
  void downloadThatCannotTakeItsNameLeavesNoStandIn();
  void uploadOpensTheLocalFileByItsBytes();

private:
  std::unique_ptr<Latin1Server> m_server;
  std::unique_ptr<FtpClient> m_client;
  // Every status line the client emits during one test; init clears it.
  QStringList m_status;
};

// Each test gets a fresh server and a logged-in client. connected() is checked straight after
// connectToServer, so the connect call must finish before it returns.
void FtpOddNamesTest::init() {
  m_server = std::make_unique<Latin1Server>();
  QVERIFY(m_server->server.listen());
  m_client = std::make_unique<FtpClient>();
  m_client->setTimeouts({3000, 2000, 2000});
  m_client->setHost(m_server->server.hostAndPort());
  m_client->setUserId(QStringLiteral("u"));
  m_client->setPassword(QStringLiteral("p"));
  m_status.clear();
  connect(m_client.get(), &FtpClient::status, this, [this](const QString& line) { m_status << line; });
  m_client->connectToServer();
  QVERIFY(m_client->connected());
}

void FtpOddNamesTest::cleanup() {
  // The client is destroyed before the server it is still connected to.
  m_client.reset();
  m_server.reset();
}

void FtpOddNamesTest::listingAndRepliesKeepTheBytes() {
  // currentDir comes from the PWD reply during connect, so it must hold the folder's two invalid
  // bytes unchanged.
  QCOMPARE(nameToBytes(m_client->currentDir()), "/" + kLatin1Folder);
  const FtpListing listing = m_client->list();
  QCOMPARE(listing.names.size(), 3);
  QCOMPARE(nameToBytes(listing.names.at(0)), kLatin1Name);
  QCOMPARE(nameToBytes(listing.names.at(1)), kUtf8Name);
  QCOMPARE(nameToBytes(listing.names.at(2)), kLatin1Folder);
  // Two different files, two different names: the Latin-1 one is not turned into U+FFFD.
  QVERIFY(listing.names.at(0) != listing.names.at(1));
  QCOMPARE(listing.names.at(1), QString::fromUtf8(kUtf8Name));
  // Status lines show held bytes in their visible form.
  QVERIFY2(m_status.contains(QStringLiteral("257 \"/d\\xE9j\\xE0\" is the current directory")),
           qPrintable(m_status.join('\n')));
}

void FtpOddNamesTest::everyCommandSendsTheBytes() {
  const FtpListing listing = m_client->list();
  const QString file = listing.names.at(0);
  const QString folder = listing.names.at(2);
  const QString newName = nameFromBytes("n\xEA.txt");
  // Only commands sent after this index are compared, which skips the login and listing.
  const qsizetype from = m_server->server.receivedBytes().size();
  m_client->changeDir(folder);
  m_client->deleteFile(file);
  m_client->rename(file, newName);
  m_client->makeDirectory(folder);
  m_client->removeDirectory(folder);
  QBuffer sink;
  sink.open(QIODevice::WriteOnly);
  m_client->download(file, sink);
  QBuffer source;
  source.setData(kContents);
  source.open(QIODevice::ReadOnly);
  m_client->upload(source, kContents.size(), file);
  QList<QByteArray> sent = m_server->commandsSince(from);
  // PORT lines are dropped because their address and port change from run to run.
  sent.removeIf([](const QByteArray& line) { return line.startsWith("PORT"); });
  // SIZE comes before RETR because download asks for the size first; STOR comes from the upload of
  // the QBuffer.
  const QList<QByteArray> expected{
      "CWD " + kLatin1Folder, "DELE " + kLatin1Name,  "RNFR " + kLatin1Name,
      "RNTO n\xEA.txt",       "MKD " + kLatin1Folder, "RMD " + kLatin1Folder,
      "SIZE " + kLatin1Name,  "RETR " + kLatin1Name,  "STOR " + kLatin1Name,
  };
  QCOMPARE(sent, expected);
  QCOMPARE(sink.data(), kContents);
  QCOMPARE(m_server->stored, kContents);
  QVERIFY2(m_status.contains(QStringLiteral("RETR caf\\xE9.txt")), qPrintable(m_status.join('\n')));
  QVERIFY2(m_status.contains(QStringLiteral("150 sending caf\\xE9.txt")), qPrintable(m_status.join('\n')));
}

void FtpOddNamesTest::downloadWritesAFileOfTheSameBytes() {
  ByteNamedTemporaryDir local;
  const QString name = m_client->list().names.at(0);
  const QByteArray folder = local.bytes();
  // An older copy is replaced as a whole.
  QVERIFY(writeFileAt(folder + "/" + kLatin1Name, "old"));
  // The local path is a QString that carries a held byte, so the client has to turn it back into
  // exactly kLatin1Name on disk.
  m_client->download(name, local.path() + u'/' + name);
  // Exactly one entry must remain, so no temporary or renamed copy is left beside the file.
  QCOMPARE(namesInFolder(folder), QList<QByteArray>{kLatin1Name});
  QCOMPARE(readFileAt(folder + "/" + kLatin1Name), kContents);
}

void FtpOddNamesTest::downloadThatCannotTakeItsNameLeavesNoStandIn() {
  ByteNamedTemporaryDir local;
  const QString name = m_client->list().names.at(0);
  const QByteArray folder = local.bytes();
  // A folder that is not empty stands where the file would go: the rename cannot replace it.
  QVERIFY(::mkdir((folder + "/" + kLatin1Name).constData(), 0755) == 0);
  QVERIFY(writeFileAt(folder + "/" + kLatin1Name + "/inside", "keep"));
  // errorOf returns the message of the failure raised inside the lambda.
  const QString error = errorOf([&] { m_client->download(name, local.path() + u'/' + name); });
  QVERIFY2(error.contains(QStringLiteral("caf\\xE9.txt")), qPrintable(error));
  QVERIFY2(error.contains(QStringLiteral("directory"), Qt::CaseInsensitive), qPrintable(error));
  // The folder is still the only entry, so the download left no partial file behind.
  QCOMPARE(namesInFolder(folder), QList<QByteArray>{kLatin1Name});
  QCOMPARE(readFileAt(folder + "/" + kLatin1Name + "/inside"), QByteArray("keep"));
}

void FtpOddNamesTest::uploadOpensTheLocalFileByItsBytes() {
  ByteNamedTemporaryDir local;
  const QByteArray folder = local.bytes();
  QVERIFY(writeFileAt(folder + "/" + kLatin1Name, kContents));
  const QString name = nameFromBytes(kLatin1Name);
  const qsizetype from = m_server->server.receivedBytes().size();
  // An upload from a QString path must open the local file by its raw bytes.
  m_client->upload(local.path() + u'/' + name, name);
  QCOMPARE(m_server->stored, kContents);
  QVERIFY(m_server->commandsSince(from).contains("STOR " + kLatin1Name));
  // A missing file is named in its visible form.
  const QString error = errorOf([&] { m_client->upload(local.path() + u'/' + nameFromBytes("gone\xFF"), name); });
  QVERIFY2(error.contains(QStringLiteral("gone\\xFF")), qPrintable(error));
}

QTEST_GUILESS_MAIN(FtpOddNamesTest)
#include "ftp_odd_names_test.moc"
