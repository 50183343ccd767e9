// The FTP engine's time-outs (a data connection that goes quiet, a server that never
// accepts the connection) and replies that hold only their code, against servers of the
// test's own on 127.0.0.1.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <vector>

#include "ftp/engine/FtpClient.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/FtpTestServers.h"
#include "tests/support/TestFiles.h"

using namespace platform;
using namespace pelftp::engine;

namespace {

// A listening socket on 127.0.0.1 whose queue of connections is full and that never accepts:
// the kernel drops further connection requests, so connecting hangs until the caller gives up.
class FullListener {
public:
  FullListener() {
    m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (::bind(m_fd, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(m_fd, 0) != 0) return;
    ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &size);
    m_port = ntohs(address.sin_port);
    // Fill the queue: connect until a connection is no longer answered.
    for (int i = 0; i < 8; ++i) {
      auto filler = std::make_unique<QTcpSocket>();
      filler->connectToHost(QHostAddress::LocalHost, m_port);
      const bool answered = filler->waitForConnected(300);
      m_fillers.push_back(std::move(filler));
      if (!answered) {
        m_full = true;
        break;
      }
    }
  }
  ~FullListener() {
    m_fillers.clear();
    ::close(m_fd);
  }
  bool full() const { return m_full; }
  quint16 port() const { return m_port; }

private:
  int m_fd = -1;
  quint16 m_port = 0;
  bool m_full = false;
  std::vector<std::unique_ptr<QTcpSocket>> m_fillers;
};

// An engine whose name server never answers.
class UnansweredLookups : public FtpClient {
protected:
  int startHostLookup(const QString&, std::function<void(const QHostInfo&)>) override { return -1; }
};

}  // namespace

class FtpTimeoutsTest : public QObject {
  Q_OBJECT
private slots:
  void quietDataConnectionTimesOut();
  void serverThatNeverAcceptsTimesOut();
  void unansweredNameLookupTimesOut();
  void repliesOfOnlyACodeAndABlank();
};

void FtpTimeoutsTest::quietDataConnectionTimesOut() {
  ScriptedFtpServer server;
  QVERIFY(server.listen());
  // RETR: the server opens the data connection, sends a little and then nothing more,
  // without closing it.
  std::unique_ptr<QTcpSocket> quietData;
  server.handler = [&](ScriptedFtpServer& s, ScriptedFtpServer::Session& session, const QByteArray& line) {
    if (!line.startsWith("RETR")) return s.defaultHandler(session, line);
    s.send(session, "150 sending\r\n");
    quietData = std::make_unique<QTcpSocket>();
    quietData->connectToHost(session.dataAddress, session.dataPort);
    if (quietData->waitForConnected(3000)) quietData->write(QByteArray(1000, 'x'));
  };
  QTemporaryDir folder;
  const QString target = folder.filePath("page.html");
  QVERIFY(writeFileBytes(target, "the old page"));

  FtpClient client;
  client.setTimeouts({3000, 3000, 600});
  client.setHost(server.hostAndPort());
  client.connectToServer();
  QList<FtpOperation> failures;
  connect(&client, &FtpClient::failure, [&](FtpOperation kind) { failures << kind; });
  QSignalSpy ended(&client, &FtpClient::disconnected);
  // How far it got: a stall after data is no connection that never came.
  QCOMPARE(errorOf([&] { client.download("page.html", target); }),
           QStringLiteral("Transfer stopped: no data for 0.6 s (1000 bytes)"));
  QCOMPARE(failures, QList<FtpOperation>{FtpOperation::Download});
  // The local file is as it was and nothing half-written lies beside it.
  QCOMPARE(readFileBytes(target), QByteArray("the old page"));
  QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"page.html"});
  // The session ends: the control connection may be out of step after a lost transfer.
  QCOMPARE(ended.count(), 1);
  QVERIFY(!client.connected());
  QVERIFY(!client.busy());
}

void FtpTimeoutsTest::serverThatNeverAcceptsTimesOut() {
  FullListener listener;
  QVERIFY2(listener.full(), "the listener's queue did not fill");
  FtpClient client;
  client.setTimeouts({700, 3000, 3000});
  QSignalSpy failed(&client, &FtpClient::connectionFailed);
  client.setHost(QStringLiteral("127.0.0.1:%1").arg(listener.port()));
  QElapsedTimer clock;
  clock.start();
  const QString error = errorOf([&] { client.connectToServer(); });
  QVERIFY2(error.startsWith("Timed out connecting to"), qPrintable(error));
  QVERIFY(clock.elapsed() < 2500);
  QCOMPARE(failed.count(), 1);
  QVERIFY(!client.connected());
  QVERIFY(!client.busy());
}

void FtpTimeoutsTest::unansweredNameLookupTimesOut() {
  UnansweredLookups client;
  client.setTimeouts({700, 3000, 3000});
  QSignalSpy failed(&client, &FtpClient::connectionFailed);
  client.setHost(QStringLiteral("ftp.example.test"));
  QElapsedTimer clock;
  clock.start();
  QCOMPARE(errorOf([&] { client.connectToServer(); }), QStringLiteral("Timed out looking up ftp.example.test"));
  QVERIFY(clock.elapsed() < 2500);
  QCOMPARE(failed.count(), 1);
  QVERIFY(!client.connected());
  QVERIFY(!client.busy());
}

void FtpTimeoutsTest::repliesOfOnlyACodeAndABlank() {
  ScriptedFtpServer server;
  QVERIFY(server.listen());
  server.greeting = "220 \r\n";
  server.replies["USER"] = "331 \r\n";
  server.replies["PASS"] = "230 \r\n";
  server.replies["CWD"] = "250 \r\n";
  server.replies["DELE"] = "550 \r\n";
  FtpClient client;
  client.setTimeouts({3000, 1500, 1500});
  client.setHost(server.hostAndPort());
  QStringList status;
  connect(&client, &FtpClient::status, [&](const QString& line) { status << line; });
  client.connectToServer();
  QVERIFY(client.connected());
  QSignalSpy successes(&client, &FtpClient::success);
  client.changeDir("pub");
  QCOMPARE(successes.count(), 1);
  QCOMPARE(errorOf([&] { client.deleteFile("gone.html"); }), QStringLiteral("550 "));
  QVERIFY(client.connected());
  QVERIFY2(status.contains("220 ") && status.contains("250 "), qPrintable(status.join('|')));
}

QTEST_MAIN(FtpTimeoutsTest)
#include "ftp_timeouts_test.moc"
