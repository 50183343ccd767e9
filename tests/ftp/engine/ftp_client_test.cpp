// The FTP engine against a real server (pyftpdlib) and against a scripted one for faults.
#include <QBuffer>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTcpServer>
#include <QtTest>

#include "ftp/engine/FtpClient.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/FtpTestServers.h"

using namespace platform;
using namespace pelftp::engine;

namespace {

// Records the engine's events as text lines, in order.
struct EventLog {
  // Status lines and events share one list, so their order relative to each other is kept.
  QStringList lines;
  // Each signal becomes one line; an FtpOperation is written as its int value.
  explicit EventLog(FtpClient& c) {
    QObject::connect(&c, &FtpClient::status, [this](const QString& t) { lines << "status: " + t; });
    QObject::connect(&c, &FtpClient::connectedToServer, [this] { lines << "connected"; });
    QObject::connect(&c, &FtpClient::disconnected, [this] { lines << "disconnected"; });
    QObject::connect(&c, &FtpClient::success,
                     [this](FtpOperation k) { lines << QStringLiteral("success %1").arg(int(k)); });
    QObject::connect(&c, &FtpClient::failure,
                     [this](FtpOperation k) { lines << QStringLiteral("failure %1").arg(int(k)); });
    QObject::connect(&c, &FtpClient::connectionFailed, [this] { lines << "connection failed"; });
    QObject::connect(&c, &FtpClient::invalidHost, [this] { lines << "invalid host"; });
  }
  // Drops the status lines so that a test can compare the sequence of signals alone.
  QStringList events() const {
    QStringList e;
    for (const QString& l : lines)
      if (!l.startsWith("status: ")) e << l;
    return e;
  }
  // mid(8) strips the 8-character "status: " prefix.
  QStringList status() const {
    QStringList s;
    for (const QString& l : lines)
      if (l.startsWith("status: ")) s << l.mid(8);
    return s;
  }
};

// Used with the scripted servers, so that a wait which goes wrong ends quickly instead of holding
// up the run.
FtpClient::Timeouts shortTimeouts() { return {3000, 1500, 1500}; }

// Records the session's phase changes as the engine logs them ("Ready -> Transferring"),
// with the category switched on for its lifetime.
class PhaseLog {
public:
  // s_lines is set before the handler is installed, so no message in the category arrives without
  // a list to take it. The category's debug output has to be switched on by a filter rule, or
  // nothing would be logged.
  PhaseLog() {
    s_lines = &lines;
    QLoggingCategory::setFilterRules(QStringLiteral("pelftp.session.debug=true"));
    m_previous = qInstallMessageHandler(&PhaseLog::record);
  }
  // Undoes the setup in reverse order. An empty rule string drops the filter rule set in the
  // constructor.
  ~PhaseLog() {
    qInstallMessageHandler(m_previous);
    QLoggingCategory::setFilterRules(QString());
    s_lines = nullptr;
  }
  QStringList lines;

private:
  // Static because qInstallMessageHandler takes a plain function pointer. Messages from other
  // categories are dropped here and not passed on to the previous handler.
  static void record(QtMsgType, const QMessageLogContext& context, const QString& message) {
    if (s_lines && qstrcmp(context.category, "pelftp.session") == 0) *s_lines << message;
  }
  // A single static pointer, so only one PhaseLog can record at a time.
  static inline QStringList* s_lines = nullptr;
  QtMessageHandler m_previous = nullptr;
};

// Port 0 lets the system choose a free port. The probe closes on return, so a connect to that port
// is refused.
quint16 unusedLocalPort() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  return probe.serverPort();
}

}  // namespace

// How a session goes from phase to phase, as the log tells it.
enum class PhaseScenario { ConnectListQuit, ControlDropsWhileWaiting, NobodyListening, CancelledTransfer };
// Lets PhaseScenario serve as a data-table column.
Q_DECLARE_METATYPE(PhaseScenario)

namespace {}  // namespace

class FtpClientTest : public QObject {
  Q_OBJECT
private slots:
  // One real server serves the whole run; if it cannot start, every test is skipped with the
  // server's error text.
  void initTestCase();
  void loginListAndFolders();
  void refusedLogin();
  void unresolvableHost();
  void nobodyListening();
  void commandsNeedAConnection();
  void serverGoingAwayWith421();
  void multiLineGreetingSplitAcrossReads();
  void silentServerTimesOut();
  void listingWithGarbageLines();
  void dataConnectionDropsMidListing();
  void dataConnectionBeforeOrAfterThePreliminaryReply();
  void secondExchangeWhileWaitingIsRefused();
  void cancelEndsTheWait();
  void sessionPhases_data();
  void sessionPhases();

private:
  // Shared by every test, so files and folders added by one test remain for the later ones.
  RealFtpServer m_real;
};

void FtpClientTest::initTestCase() { QVERIFY2(m_real.start(), qPrintable(m_real.error())); }

void FtpClientTest::loginListAndFolders() {
  m_real.addFolder("pub");
  m_real.addFile("pub/inner.txt");
  m_real.addFile("my page.html", "hello");
  FtpClient client;
  EventLog log(client);
  client.setHost(m_real.hostAndPort());
  client.setUserId(RealFtpServer::User);
  client.setPassword(RealFtpServer::Password);
  client.connectToServer();
  // connectToServer returns only after the login exchange, so the state can be checked right away.
  QVERIFY(client.connected());
  QCOMPARE(client.currentDir(), QStringLiteral("/"));

  FtpListing listing = client.list();
  QVERIFY(listing.names.contains("pub"));
  QVERIFY(listing.names.contains("my page.html"));
  // `attributes` runs parallel to `names`; a leading 'd' in the Unix-style mode marks a folder.
  QVERIFY(listing.attributes.at(listing.names.indexOf("pub")).startsWith('d'));
  QVERIFY(!listing.attributes.at(listing.names.indexOf("my page.html")).startsWith('d'));

  client.changeDir("pub");
  QCOMPARE(client.currentDir(), QStringLiteral("/pub"));
  QCOMPARE(client.list().names, QStringList{"inner.txt"});
  client.changeDir("..");
  QCOMPARE(client.currentDir(), QStringLiteral("/"));
  // errorOf gives the text of the raised error; its first three characters are the reply code.
  QCOMPARE(errorOf([&] { client.changeDir("nowhere"); }).left(3), QStringLiteral("550"));
  QVERIFY(client.connected());  // a refused command keeps the session
  client.disconnectFromServer();
  QVERIFY(!client.connected());

  // The password never shows; the commands appear as sent, SYST only before the first listing.
  const QStringList status = log.status();
  // The PASS command is shown with nothing after it.
  QVERIFY(status.contains("PASS "));
  for (const QString& line : status) QVERIFY2(!line.contains(RealFtpServer::Password), qPrintable(line));
  QStringList sent;
  // A status line counts as a sent command when it starts with neither a digit nor a space; only
  // its first word is kept.
  for (const QString& line : status)
    if (!line.isEmpty() && !line.at(0).isDigit() && !line.startsWith(' ')) sent << line.section(' ', 0, 0);
  // Each LIST is preceded by PORT, and each accepted CWD is followed by PWD. The refused CWD gets
  // no PWD, and QUIT ends the session.
  QCOMPARE(sent, (QStringList{"USER", "PASS", "PWD", "SYST", "PORT", "LIST", "CWD", "PWD", "PORT", "LIST", "CWD", "PWD",
                              "CWD", "QUIT"}));
  // Every command-level call yields one success or failure event. The refused CWD gives a failure,
  // yet the session stays up until disconnected.
  QCOMPARE(log.events(), (QStringList{"connected", "success 2", "success 4", "success 3", "success 2", "success 4",
                                      "success 3", "success 2", "failure 3", "disconnected"}));
}

// A 530 reply gives no "connected" event, only "connection failed" and "disconnected".
void FtpClientTest::refusedLogin() {
  FtpClient client;
  EventLog log(client);
  client.setHost(m_real.hostAndPort());
  client.setUserId(RealFtpServer::User);
  client.setPassword("wrong");
  const QString error = errorOf([&] { client.connectToServer(); });
  QVERIFY2(error.startsWith("530"), qPrintable(error));
  QVERIFY(!client.connected());
  QCOMPARE(log.events(), (QStringList{"connection failed", "disconnected"}));
}

// A bad name and a bad port both emit invalidHost alone: no "connection failed" and no
// "disconnected".
void FtpClientTest::unresolvableHost() {
  // A name the resolver refuses without asking any name server.
  FtpClient client;
  EventLog log(client);
  client.setHost("no such host");
  QVERIFY(!errorOf([&] { client.connectToServer(); }).isEmpty());
  QCOMPARE(log.events(), QStringList{"invalid host"});

  client.setHost("127.0.0.1:notaport");
  QVERIFY(!errorOf([&] { client.connectToServer(); }).isEmpty());
  QCOMPARE(log.events(), (QStringList{"invalid host", "invalid host"}));
}

// The probe lives only inside the block, so by the time of the connect nothing listens on the
// port. Since no session was ever opened, no "disconnected" follows.
void FtpClientTest::nobodyListening() {
  quint16 port;
  {
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
    port = probe.serverPort();
  }
  FtpClient client;
  EventLog log(client);
  client.setHost(QStringLiteral("127.0.0.1:%1").arg(port));
  QCOMPARE(errorOf([&] { client.connectToServer(); }), QStringLiteral("Connection refused"));
  QCOMPARE(log.events(), QStringList{"connection failed"});
  QVERIFY(!client.connected());
}

// Without a session, commands raise "Not connected". Disconnect and cancel on an idle client are
// called without errorOf, so any error they raised would fail the test.
void FtpClientTest::commandsNeedAConnection() {
  FtpClient client;
  QCOMPARE(errorOf([&] { client.list(); }), QStringLiteral("Not connected"));
  QCOMPARE(errorOf([&] { client.currentDir(); }), QStringLiteral("Not connected"));
  client.disconnectFromServer();  // nothing to do, nothing raised
  client.cancel();
}

// The raised text is the server's reply line. The failed operation is reported before
// "disconnected".
void FtpClientTest::serverGoingAwayWith421() {
  ScriptedFtpServer server;
  QVERIFY(server.listen());
  server.handler = [](ScriptedFtpServer& s, ScriptedFtpServer::Session& session, const QByteArray& line) {
    if (line == "PWD") {
      s.send(session, "421 Service not available, closing control connection\r\n");
      session.control->disconnectFromHost();
      return;
    }
    s.defaultHandler(session, line);
  };
  FtpClient client;
  client.setTimeouts(shortTimeouts());
  EventLog log(client);
  client.setHost(server.hostAndPort());
  client.connectToServer();
  QCOMPARE(errorOf([&] { client.currentDir(); }),
           QStringLiteral("421 Service not available, closing control connection"));
  QVERIFY(!client.connected());
  QCOMPARE(log.events(), (QStringList{"connected", "failure 2", "disconnected"}));

  // Between commands, a 421 ends the session too.
  ScriptedFtpServer idle;
  QVERIFY(idle.listen());
  FtpClient second;
  second.setHost(idle.hostAndPort());
  second.connectToServer();
  QSignalSpy gone(&second, &FtpClient::disconnected);
  // The 421 is written with no command pending; the client must still notice it and drop the
  // session. The wait is up to 3000 ms.
  idle.lastSession()->control->write("421 Timeout\r\n");
  QVERIFY(gone.wait(3000));
  QVERIFY(!second.connected());
}

void FtpClientTest::multiLineGreetingSplitAcrossReads() {
  ScriptedFtpServer server;
  QVERIFY(server.listen());
  // The greeting comes in three reads, the second one cutting the closing line.
  server.onConnect = [](ScriptedFtpServer& s, ScriptedFtpServer::Session& session) {
    s.send(session, "220-Welcome\r\n220-");
    s.send(session, "second line\r\n220 ", 100);
    s.send(session, "ready\r\n", 200);
  };
  FtpClient client;
  client.setTimeouts(shortTimeouts());
  client.setHost(server.hostAndPort());
  EventLog log(client);
  client.connectToServer();
  QVERIFY(client.connected());
  // Each greeting line is shown whole, however the reads cut it. USER is sent only after the
  // closing "220 " line.
  QCOMPARE(log.status().mid(0, 4), (QStringList{"220-Welcome", "220-second line", "220 ready", "USER "}));
}

// The TCP connection succeeds but no greeting comes. The failed wait emits "connection failed" and
// then "disconnected", and it leaves the client not busy.
void FtpClientTest::silentServerTimesOut() {
  ScriptedFtpServer server;
  QVERIFY(server.listen());
  server.greeting.clear();  // accepts, then says nothing
  FtpClient client;
  client.setTimeouts({3000, 500, 500});
  EventLog log(client);
  client.setHost(server.hostAndPort());
  QCOMPARE(errorOf([&] { client.connectToServer(); }), QStringLiteral("Timed out waiting for the server's reply"));
  QVERIFY(!client.connected());
  QVERIFY(!client.busy());
  QCOMPARE(log.events(), (QStringList{"connection failed", "disconnected"}));
}

// Lines the parser cannot read are dropped: the total line, prose, an empty line and control
// bytes. A name with a space, and a last line ended by LF alone, are kept.
void FtpClientTest::listingWithGarbageLines() {
  ScriptedFtpServer server;
  QVERIFY(server.listen());
  server.listing =
      "total 3\r\n"
      "this is not a listing line\r\n"
      "\r\n"
      "drwxr-xr-x 2 u g 4096 Jan 1 12:00 pub\r\n"
      "\x01\x02 garbage \xff\r\n"
      "-rw-r--r-- 1 u g 5 Jan 1 12:00 a file.txt\n";
  FtpClient client;
  client.setTimeouts(shortTimeouts());
  client.setHost(server.hostAndPort());
  client.connectToServer();
  const FtpListing listing = client.list();
  QCOMPARE(listing.names, (QStringList{"pub", "a file.txt"}));
  QVERIFY(client.connected());
  // SYST went once, before the first listing only.
  client.list();
  // Two listings but only one SYST.
  QCOMPARE(server.received().count("SYST"), 1);
}

// The scripted server cuts the data connection partway through the listing. The raised text is the
// reply line, and no partial listing is returned.
void FtpClientTest::dataConnectionDropsMidListing() {
  ScriptedFtpServer server;
  QVERIFY(server.listen());
  server.listing = "drwxr-xr-x 2 u g 4096 Jan 1 12:00 pub\r\n-rw-r--r-- 1 u g 5 Jan 1 12:00 a.txt\r\n";
  server.dropListingAfter = 20;
  FtpClient client;
  client.setTimeouts(shortTimeouts());
  EventLog log(client);
  client.setHost(server.hostAndPort());
  client.connectToServer();
  QCOMPARE(errorOf([&] { client.list(); }), QStringLiteral("426 data connection lost"));
  QVERIFY(log.events().contains("failure 4"));
  QVERIFY(client.connected());
  // The session goes on: the next listing works.
  server.dropListingAfter = -1;
  QCOMPARE(client.list().names, (QStringList{"pub", "a.txt"}));
}

// The data is sent before both replies, and 125 and 226 arrive in one write; the client must keep
// the early data and finish the listing.
void FtpClientTest::dataConnectionBeforeOrAfterThePreliminaryReply() {
  // One server connects during PORT and answers 125; the data comes before any LIST reply.
  ScriptedFtpServer server;
  QVERIFY(server.listen());
  const QByteArray lines = "-rw-r--r-- 1 u g 5 Jan 1 12:00 early.txt\r\n";
  server.handler = [&](ScriptedFtpServer& s, ScriptedFtpServer::Session& session, const QByteArray& line) {
    if (line == "LIST") {
      s.sendData(session, lines);
      s.send(session, "125 already open\r\n226 done\r\n");
      return;
    }
    s.defaultHandler(session, line);
  };
  FtpClient client;
  client.setTimeouts(shortTimeouts());
  client.setHost(server.hostAndPort());
  client.connectToServer();
  QCOMPARE(client.list().names, QStringList{"early.txt"});

  // A 3xx where the data should flow is a failure.
  server.handler = [](ScriptedFtpServer& s, ScriptedFtpServer::Session& session, const QByteArray& line) {
    if (line == "LIST")
      s.send(session, "350 odd\r\n");
    else
      s.defaultHandler(session, line);
  };
  QCOMPARE(errorOf([&] { client.list(); }), QStringLiteral("350 odd"));
}

// The PWD reply is held back. While currentDir waits, the event loop fires the timer, and the
// nested list() is refused with FtpBusy before it sends anything; the outer call still completes.
void FtpClientTest::secondExchangeWhileWaitingIsRefused() {
  ScriptedFtpServer server;
  QVERIFY(server.listen());
  server.handler = [](ScriptedFtpServer& s, ScriptedFtpServer::Session& session, const QByteArray& line) {
    if (line == "PWD")
      s.send(session, "257 \"/slow\"\r\n", 400);
    else
      s.defaultHandler(session, line);
  };
  FtpClient client;
  client.setTimeouts(shortTimeouts());
  client.setHost(server.hostAndPort());
  client.connectToServer();
  QString nested;
  QTimer::singleShot(100, [&] { nested = errorOf([&] { client.list(); }); });
  QCOMPARE(client.currentDir(), QStringLiteral("/slow"));
  QCOMPARE(nested, FtpBusy().message());
  QVERIFY(!server.received().contains("LIST"));
}

// The reply timeouts are far beyond the 10000 ms limit, so only the cancel can end the wait in
// time. The cancel yields "<cancelled>" with no failure event.
void FtpClientTest::cancelEndsTheWait() {
  ScriptedFtpServer server;
  QVERIFY(server.listen());
  server.handler = [](ScriptedFtpServer& s, ScriptedFtpServer::Session& session, const QByteArray& line) {
    if (line != "PWD") s.defaultHandler(session, line);  // PWD is never answered
  };
  FtpClient client;
  client.setTimeouts({3000, 20000, 20000});
  EventLog log(client);
  client.setHost(server.hostAndPort());
  client.connectToServer();
  QTimer::singleShot(100, [&] {
    client.cancel();
    client.disconnectFromServer();
  });
  QElapsedTimer timer;
  timer.start();
  QCOMPARE(errorOf([&] { client.currentDir(); }), QStringLiteral("<cancelled>"));
  QVERIFY(timer.elapsed() < 10000);
  QVERIFY(!client.connected());
  QVERIFY(!client.busy());
  QCOMPARE(log.events(), (QStringList{"connected", "disconnected"}));
}

// Each row lists every phase change the session logs, in order, and the whole list must match.
void FtpClientTest::sessionPhases_data() {
  QTest::addColumn<PhaseScenario>("scenario");
  QTest::addColumn<QStringList>("phases");
  QTest::newRow("connect, list, quit") << PhaseScenario::ConnectListQuit
                                       << QStringList{"Closed -> Connecting",  "Connecting -> LoggingIn",
                                                      "LoggingIn -> Ready",    "Ready -> Transferring",
                                                      "Transferring -> Ready", "Ready -> Quitting",
                                                      "Quitting -> Closed"};
  QTest::newRow("control connection drops while a reply is awaited")
      << PhaseScenario::ControlDropsWhileWaiting
      << QStringList{"Closed -> Connecting", "Connecting -> LoggingIn", "LoggingIn -> Ready", "Ready -> Dropped",
                     "Dropped -> Closed"};
  QTest::newRow("nobody listening") << PhaseScenario::NobodyListening
                                    << QStringList{"Closed -> Connecting", "Connecting -> Closed"};
  QTest::newRow("cancelled transfer keeps the session")
      << PhaseScenario::CancelledTransfer
      << QStringList{"Closed -> Connecting", "Connecting -> LoggingIn", "LoggingIn -> Ready", "Ready -> Transferring",
                     "Transferring -> Ready"};
}

void FtpClientTest::sessionPhases() {
  QFETCH(PhaseScenario, scenario);
  QFETCH(QStringList, phases);
  ScriptedFtpServer server;
  QVERIFY(server.listen());
  // One handler serves both scripted scenarios. PWD drops the control connection at once; "RETR
  // slow" is never answered; everything else gets the default reply.
  server.handler = [](ScriptedFtpServer& s, ScriptedFtpServer::Session& session, const QByteArray& line) {
    if (line == "PWD")
      session.control->abort();    // gone without a word
    else if (line != "RETR slow")  // never answered: the download waits until cancelled
      s.defaultHandler(session, line);
  };
  FtpClient client;
  client.setTimeouts(shortTimeouts());
  EventLog events(client);
  // Created before any connect, so the first change out of Closed is recorded.
  PhaseLog log;
  switch (scenario) {
    case PhaseScenario::ConnectListQuit:
      m_real.addFile("a.txt");
      client.setHost(m_real.hostAndPort());
      client.setUserId(RealFtpServer::User);
      client.setPassword(RealFtpServer::Password);
      client.connectToServer();
      QVERIFY(client.list().names.contains("a.txt"));
      client.disconnectFromServer();
      break;
    case PhaseScenario::ControlDropsWhileWaiting:
      client.setHost(server.hostAndPort());
      client.connectToServer();
      // A dropped control connection while a reply is awaited goes Ready -> Dropped -> Closed.
      QCOMPARE(errorOf([&] { client.currentDir(); }), QStringLiteral("Connection closed by the server"));
      QCOMPARE(events.events(), (QStringList{"connected", "failure 2", "disconnected"}));
      break;
    case PhaseScenario::NobodyListening:
      client.setHost(QStringLiteral("127.0.0.1:%1").arg(unusedLocalPort()));
      QCOMPARE(errorOf([&] { client.connectToServer(); }), QStringLiteral("Connection refused"));
      break;
    case PhaseScenario::CancelledTransfer: {
      client.setHost(server.hostAndPort());
      client.connectToServer();
      QBuffer target;
      target.open(QIODevice::WriteOnly);
      // The timer fires while download() waits. The client is given as the timer's context.
      QTimer::singleShot(200, &client, [&] { client.cancel(); });
      QCOMPARE(errorOf([&] { client.download("slow", target); }), QStringLiteral("<cancelled>"));
      // A cancelled transfer returns the session to Ready without quitting.
      QVERIFY(client.connected());
      break;
    }
  }
  // Compared in full, so any extra or missing phase change fails the row.
  QCOMPARE(log.lines, phases);
  QVERIFY(!client.busy());
}

QTEST_MAIN(FtpClientTest)
#include "ftp_client_test.moc"
