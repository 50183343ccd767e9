// The FTP window against a real server (pyftpdlib) and a scripted one: connecting, the
// status area, the remote lists, ChDir, Refresh, Disconnect, failures and the button states.
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QtTest>
#include <memory>

#include "ftp/window/cabout.h"
#include "ftp/window/cdlgConnect.h"
#include "ftp/window/cftp.h"
#include "platform/TIniFile.h"
#include "tests/ftp/FtpWindowProbes.h"
#include "tests/support/DialogQueue.h"
#include "tests/support/FakeUi.h"
#include "tests/support/FtpTestServers.h"
#include "tests/support/TestFiles.h"

using namespace platform;
using namespace pelftp;
using namespace pelftp::engine;

namespace {

// The status lines without the server's replies, PORT arguments cut off.
QStringList ownLines(const TForm1& w) {
  // Lines that start with a digit are taken as server replies and dropped. A PORT line is cut to
  // its command, because its address and port change on every run.
  QStringList own;
  for (const QString& line : statusLines(w)) {
    if (!line.isEmpty() && line.at(0).isDigit()) continue;
    own << (line.startsWith("PORT ") ? QStringLiteral("PORT") : line);
  }
  return own;
}

// Which of the state-table buttons are enabled, as a word per button.
QString buttonStates(const TForm1& w) {
  // The buttons are listed in a fixed order that matches, word for word, the kNotConnected and
  // kConnected strings below.
  QStringList s;
  for (const QPushButton* b :
       {w.BtnConnect, w.BtnDisconnect, w.remotePanel().BtnChDirRemote, w.remotePanel().BtnRefreshRemote,
        w.remotePanel().btnMakeDirRemote, w.remotePanel().btnDeleteRemote, w.remotePanel().btnRenameRemote,
        w.remotePanel().btnXferRemote, w.localPanel().BtnXferLocal})
    s << (b->isEnabled() ? "on" : "off");
  return s.join(' ');
}
// Before connecting, only Connect is enabled.
const QString kNotConnected = "on off off off off off off off off";
// Once connected, Connect is disabled and Disconnect plus all six remote folder buttons are
// enabled. Both transfer buttons are still off.
const QString kConnected = "off on on on on on on off off";

// Selects the first exact match. If nothing matches, QVERIFY2 records the failure and leaves only
// this helper, so the calling test goes on.
void chooseItem(QListWidget* list, const QString& text) {
  const auto found = list->findItems(text, Qt::MatchExactly);
  QVERIFY2(!found.isEmpty(), qPrintable(text));
  list->setCurrentItem(found.first());
}

}  // namespace

// The server is set up once for all slots. Each slot gets a fresh, unshown window from init. Slots
// that need odd server behaviour start their own ScriptedFtpServer.
class FtpWindowTest : public QObject {
  Q_OBJECT
private slots:
  void initTestCase();
  void init();
  void cleanup();
  void layoutAndStartState();
  void connectListChangeFolderRefreshDisconnect();
  void connectFailures_data();
  void connectFailures();
  void cancelledDialog();
  void startShowsTheDialog();
  void silentServerLeavesTheWindowUsable();
  void failingFirstListingEndsTheConnection();
  void disconnectStopsAWait();
  void missingLocalFolderStopsBeforeConnecting();
  void helpAndAbout();
  void quitWritesTheLastConnection();

private:
  // Answers the next connection dialog with these values.
  void answerDialog(const QString& host, const QString& user, const QString& password, const QString& folder = {});
  // The answer is queued before Connect is clicked. The user and password default to the real
  // server's login.
  void connectTo(const QString& host, const QString& user = RealFtpServer::User,
                 const QString& password = RealFtpServer::Password) {
    answerDialog(host, user, password);
    QTest::mouseClick(m_window->BtnConnect, Qt::LeftButton);
  }

  RealFtpServer m_server;
  QTemporaryDir m_config;
  std::unique_ptr<QTemporaryDir> m_app;
  std::unique_ptr<FakeUi> m_ui;
  std::unique_ptr<DialogQueue> m_dialogs;
  std::unique_ptr<TForm1> m_window;
};

void FtpWindowTest::initTestCase() {
  // XDG_CONFIG_HOME is redirected here as in the keys test.
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
  QVERIFY2(m_server.start(), qPrintable(m_server.error()));
  m_server.addFolder("pub");
  m_server.addFolder("Zeta");
  m_server.addFile("pub/inner.txt");
  m_server.addFile("a.txt");
  m_server.addFile("my page.html");
}

void FtpWindowTest::init() {
  m_app = std::make_unique<QTemporaryDir>();
  m_ui = std::make_unique<FakeUi>();
  m_dialogs = std::make_unique<DialogQueue>();
  m_window = std::make_unique<TForm1>(m_app->path());
  m_window->setSessionTimeouts({5000, 5000, 5000});
}

void FtpWindowTest::cleanup() {
  m_window.reset();
  m_dialogs.reset();
  m_ui.reset();
  m_app.reset();
}

void FtpWindowTest::answerDialog(const QString& host, const QString& user, const QString& password,
                                 const QString& folder) {
  m_dialogs->then(connectAnswer(host, user, password, folder));
}

void FtpWindowTest::layoutAndStartState() {
  TForm1& w = *m_window;
  QCOMPARE(w.windowTitle(), QStringLiteral("Pelko's FTP"));
  QCOMPARE(buttonStates(w), kNotConnected);
  // Captions are compared with their '&' mnemonic markers, exactly as stored in the button text.
  const std::pair<const char*, const char*> captions[] = {{"BtnConnect", "&Connect"},
                                                          {"BtnDisconnect", "&Disconnect"},
                                                          {"btnHelp", "Help"},
                                                          {"btnAbout", "About"},
                                                          {"btnQuit", "&Quit"},
                                                          {"BtnChDirRemote", "ChDir"},
                                                          {"btnXferRemote", "<----"},
                                                          {"BtnXferLocal", "---->"},
                                                          {"BtnRefreshRemote", "Refresh"}};
  for (const auto& [name, caption] : captions) {
    auto* b = w.findChild<QPushButton*>(name);
    QVERIFY2(b, name);
    QCOMPARE(b->text(), QString::fromLatin1(caption));
  }
  QCOMPARE(w.remotePanel().BtnChDirRemote->toolTip(), QStringLiteral("Change Remote Directory"));
  QVERIFY(w.remotePanel().EditCurrentDir->isReadOnly());
  // Several folders can be chosen to download them together.
  QCOMPARE(w.remotePanel().LbDirRemote->selectionMode(), QAbstractItemView::ExtendedSelection);
  QCOMPARE(w.remotePanel().LbFileRemote->selectionMode(), QAbstractItemView::ExtendedSelection);
  QVERIFY(w.Memo1->isReadOnly());
  for (const char* name : {"DriveComboBox1", "DirectoryListBox1", "FilterComboBox1", "FileListBox1", "EditCurrentDir",
                           "LbDirRemote", "LbFileRemote", "Memo1"})
    QVERIFY2(w.findChild<QWidget*>(name), name);
}

void FtpWindowTest::connectListChangeFolderRefreshDisconnect() {
  TForm1& w = *m_window;
  connectTo(m_server.hostAndPort());
  QCOMPARE(m_ui->texts("error"), QStringList());
  QVERIFY(w.isConnected());
  QCOMPARE(buttonStates(w), kConnected);
  // The password does not appear after "PASS ". PORT and LIST show that the listing uses an
  // active-mode data connection.
  QCOMPARE(ownLines(w), (QStringList{"Connecting", "USER tester", "PASS ", "Connected", "Reading Remote Directory",
                                     "PWD", "SYST", "PORT", "LIST", "List Successful"}));
  // A successful connect beeps exactly once.
  QCOMPARE(m_ui->beeps, 1);
  QCOMPARE(w.remotePanel().EditCurrentDir->text(), QStringLiteral("/"));
  // Sorted without regard to case; the root has no ".." to go up to.
  QCOMPARE(items(w.remotePanel().LbDirRemote), (QStringList{"pub", "Zeta"}));
  QCOMPARE(items(w.remotePanel().LbFileRemote), (QStringList{"a.txt", "my page.html"}));

  w.Memo1->clear();
  chooseItem(w.remotePanel().LbDirRemote, "pub");
  QTest::mouseClick(w.remotePanel().BtnChDirRemote, Qt::LeftButton);
  // The quoted folder name carries a trailing blank, and the expected line includes it as the
  // window writes it.
  QCOMPARE(ownLines(w), (QStringList{"Changing Directory to \"pub \"", "CWD pub", "ChangeDir Successful",
                                     "Reading Remote Directory", "PWD", "PORT", "LIST", "List Successful"}));
  QCOMPARE(w.remotePanel().EditCurrentDir->text(), QStringLiteral("/pub"));
  // Inside /pub the only folder entry is "..", which the next step relies on as item 0.
  QCOMPARE(items(w.remotePanel().LbDirRemote), QStringList{".."});
  QCOMPARE(items(w.remotePanel().LbFileRemote), QStringList{"inner.txt"});

  // A double click on ".." (which chooses it first) goes up.
  w.Memo1->clear();
  chooseItem(w.remotePanel().LbDirRemote, "..");
  // The signal is emitted directly on item 0, which is "..", after choosing it, the same way a
  // real double click first selects the item.
  emit w.remotePanel().LbDirRemote->itemDoubleClicked(w.remotePanel().LbDirRemote->item(0));
  QVERIFY(statusLines(w).contains("CWD .."));
  QCOMPARE(w.remotePanel().EditCurrentDir->text(), QStringLiteral("/"));

  // ChDir with nothing chosen does nothing.
  w.remotePanel().LbDirRemote->clearSelection();
  w.Memo1->clear();
  QTest::mouseClick(w.remotePanel().BtnChDirRemote, Qt::LeftButton);
  // With no folder chosen, ChDir writes no status line at all.
  QCOMPARE(statusLines(w), QStringList());

  // The file is added on the server only, so it can appear in the list only if Refresh fetches a
  // new listing.
  m_server.addFile("new.txt");
  QTest::mouseClick(w.remotePanel().BtnRefreshRemote, Qt::LeftButton);
  QCOMPARE(items(w.remotePanel().LbFileRemote), (QStringList{"a.txt", "my page.html", "new.txt"}));
  // The file is removed again because the server's folder is shared by the later slots.
  QFile::remove(m_server.root() + "/new.txt");

  // A refused change of folder: "Operation Failed", then the server's reply in the box.
  w.remotePanel().LbDirRemote->addItem("gone");
  chooseItem(w.remotePanel().LbDirRemote, "gone");
  QTest::mouseClick(w.remotePanel().BtnChDirRemote, Qt::LeftButton);
  QVERIFY(statusLines(w).contains("Operation Failed"));
  QCOMPARE(m_ui->texts("error").size(), 1);
  QVERIFY(m_ui->texts("error").first().startsWith("550"));
  // A refused command leaves the session connected.
  QVERIFY(w.isConnected());

  QTest::mouseClick(w.BtnDisconnect, Qt::LeftButton);
  // QUIT, the server's 221 reply and then "Disconnected" must be the last three lines.
  QCOMPARE(statusLines(w).mid(statusLines(w).size() - 3), (QStringList{"QUIT", "221 Goodbye.", "Disconnected"}));
  QVERIFY(!w.isConnected());
  QCOMPARE(buttonStates(w), kNotConnected);
  QCOMPARE(w.remotePanel().EditCurrentDir->text(), QString());
  QCOMPARE(w.remotePanel().LbDirRemote->count() + w.remotePanel().LbFileRemote->count(), 0);

  // Refresh while not connected changes nothing.
  const QString before = w.Memo1->toPlainText();
  // The slot is called directly because the button is disabled when not connected, and a click on
  // it would prove nothing.
  w.remotePanel().BtnRefreshRemoteClick();
  QCOMPARE(w.Memo1->toPlainText(), before);
}

void FtpWindowTest::connectFailures_data() {
  QTest::addColumn<QString>("host");
  QTest::addColumn<QString>("password");
  QTest::addColumn<QString>("statusLine");
  QTest::addColumn<QString>("errorStart");
  // An empty host stands for the real server, so only the wrong password fails, with 530.
  QTest::newRow("refused login") << ""
                                 << "wrong"
                                 << "Connection Failed"
                                 << "530";
  QTest::newRow("unresolvable host") << "no such host" << RealFtpServer::Password << "Invalid Host"
                                     << "Invalid hostname";
  // The row expects nothing to be listening on local port 1.
  QTest::newRow("nobody listening") << "127.0.0.1:1" << RealFtpServer::Password << "Connection Failed"
                                    << "Connection refused";
}

void FtpWindowTest::connectFailures() {
  QFETCH(QString, host);
  QFETCH(QString, password);
  QFETCH(QString, statusLine);
  QFETCH(QString, errorStart);
  // Each row must give exactly one error, a status line without "Connected", and the buttons back
  // in the not-connected state.
  connectTo(host.isEmpty() ? m_server.hostAndPort() : host, RealFtpServer::User, password);
  QVERIFY(statusLines(*m_window).contains(statusLine));
  QVERIFY(!statusLines(*m_window).contains("Connected"));
  QCOMPARE(m_ui->texts("error").size(), 1);
  QVERIFY2(m_ui->texts("error").first().startsWith(errorStart), qPrintable(m_ui->texts("error").first()));
  QVERIFY(!m_window->isConnected());
  QCOMPARE(buttonStates(*m_window), kNotConnected);
}

void FtpWindowTest::cancelledDialog() {
  // A rejected dialog writes only "Connect cancelled" and leaves every button as before.
  m_dialogs->then([](QDialog&) { return int(QDialog::Rejected); });
  QTest::mouseClick(m_window->BtnConnect, Qt::LeftButton);
  QCOMPARE(statusLines(*m_window), QStringList{"Connect cancelled"});
  QCOMPARE(buttonStates(*m_window), kNotConnected);
}

// Showing the window opens the connect dialog by itself. Showing it again must not open the dialog
// a second time.
void FtpWindowTest::startShowsTheDialog() {
  m_dialogs->then([](QDialog&) { return int(QDialog::Rejected); });
  m_window->show();
  QTRY_COMPARE(m_dialogs->seen, QStringList{"TDlgConnect"});
  QCOMPARE(statusLines(*m_window), QStringList{"Connect cancelled"});
  // Showing the window again does not start over.
  m_window->hide();
  m_window->show();
  // Showing starts the dialog from a zero-time timer; one started after it runs after it.
  bool settled = false;
  QTimer::singleShot(0, [&] { settled = true; });
  // The timer queued after the second show has run, so any dialog the show started would already
  // have been seen.
  QTRY_VERIFY(settled);
  QCOMPARE(m_dialogs->seen.size(), 1);
}

void FtpWindowTest::silentServerLeavesTheWindowUsable() {
  ScriptedFtpServer silent;
  QVERIFY(silent.listen());
  // With its greeting cleared, the server never replies. The connect can then end only by timing
  // out.
  silent.greeting.clear();
  // The shorter timeouts keep the slot quick while it waits out the silent server.
  m_window->setSessionTimeouts({3000, 800, 800});
  // While the engine waits: About opens and closes, and a second Connect is refused.
  bool aboutShown = false;
  // The timer fires 200 ms into the wait. About must still open and close, and the second Connect
  // must be refused as busy.
  QTimer::singleShot(200, [&] {
    m_dialogs->then([&](QDialog& d) {
      aboutShown = d.objectName() == "TAboutBox";
      return int(QDialog::Accepted);
    });
    QTest::mouseClick(m_window->btnAbout, Qt::LeftButton);
    QTest::mouseClick(m_window->BtnConnect, Qt::LeftButton);
  });
  connectTo(silent.hostAndPort());
  QVERIFY(aboutShown);
  QVERIFY(statusLines(*m_window).contains("Busy: wait for the current command to finish"));
  QVERIFY(statusLines(*m_window).contains("Connection Failed"));
  QCOMPARE(m_ui->texts("error"), QStringList{"Timed out waiting for the server's reply"});
  QVERIFY(!m_window->isConnected());
  QCOMPARE(buttonStates(*m_window), kNotConnected);
  // No unexpected dialog shows that the refused Connect opened no connect dialog of its own.
  QCOMPARE(m_dialogs->unexpected, 0);
}

void FtpWindowTest::failingFirstListingEndsTheConnection() {
  ScriptedFtpServer server;
  QVERIFY(server.listen());
  // The first listing is answered with 550. The window must then send QUIT and end the connection
  // it had just made.
  server.replies["LIST"] = "550 listing not allowed\r\n";
  connectTo(server.hostAndPort());
  const QStringList lines = statusLines(*m_window);
  QVERIFY(lines.contains("Connected"));
  QVERIFY2(linesInOrder(lines, "Operation Failed", "Disconnected"), qPrintable(lines.join('|')));
  QCOMPARE(m_ui->texts("error"), QStringList{"550 listing not allowed"});
  QVERIFY(server.received().contains("QUIT"));
  QVERIFY(!m_window->isConnected());
  QCOMPARE(buttonStates(*m_window), kNotConnected);
}

void FtpWindowTest::disconnectStopsAWait() {
  ScriptedFtpServer server;
  QVERIFY(server.listen());
  bool holdPwd = false;
  // PWD is held unanswered only after the first connect succeeds, so the later Refresh is the
  // command that hangs.
  server.handler = [&](ScriptedFtpServer& s, ScriptedFtpServer::Session& session, const QByteArray& line) {
    if (line == "PWD" && holdPwd) return;  // never answered
    s.defaultHandler(session, line);
  };
  // The 20000 ms timeouts mean Refresh can return within 10 s only because Disconnect stopped the
  // wait, not because a timeout expired.
  m_window->setSessionTimeouts({5000, 20000, 20000});
  connectTo(server.hostAndPort());
  QVERIFY(m_window->isConnected());
  holdPwd = true;
  QTimer::singleShot(200, [&] { QTest::mouseClick(m_window->BtnDisconnect, Qt::LeftButton); });
  QElapsedTimer timer;
  timer.start();
  QTest::mouseClick(m_window->remotePanel().BtnRefreshRemote, Qt::LeftButton);
  QVERIFY(timer.elapsed() < 10000);
  // Ending the wait this way must not be reported as an error.
  QCOMPARE(m_ui->texts("error"), QStringList());
  QVERIFY(!m_window->isConnected());
  QCOMPARE(buttonStates(*m_window), kNotConnected);
  QVERIFY(statusLines(*m_window).contains("Disconnected"));
}

void FtpWindowTest::missingLocalFolderStopsBeforeConnecting() {
  // The fourth value is the local folder, here one that does not exist. This must stop the connect
  // before "Connecting" is written.
  answerDialog(m_server.hostAndPort(), RealFtpServer::User, RealFtpServer::Password, m_app->filePath("no/such"));
  QTest::mouseClick(m_window->BtnConnect, Qt::LeftButton);
  QCOMPARE(m_ui->texts("error").size(), 1);
  QVERIFY(!statusLines(*m_window).contains("Connecting"));
  QVERIFY(!m_window->isConnected());
}

void FtpWindowTest::helpAndAbout() {
  QTest::mouseClick(m_window->btnHelp, Qt::LeftButton);
  // With no help file in the app folder, the error names the full path the window looked for.
  QCOMPARE(m_ui->texts("error"), QStringList{"Cannot open file " + m_app->filePath("pelkoftp.hlp")});
  // The help file is copied from the folder named by ORVANE_SOURCE_DIR. If that variable is unset
  // or the file is missing, the copy fails and so does the test.
  QVERIFY(QFile::copy(qEnvironmentVariable("ORVANE_SOURCE_DIR") + "/ftp/data/pelkoftp.hlp",
                      m_app->filePath("pelkoftp.hlp")));
  QTest::mouseClick(m_window->btnHelp, Qt::LeftButton);
  auto* help = qobject_cast<QTextBrowser*>(m_window->helpWindow());
  QVERIFY(help && help->isVisible());
  QVERIFY(help->toPlainText().contains("Connection profiles"));

  // The About dialog is accepted only if it has a label reading "Pelko's FTP" and the matching
  // window title. Otherwise it is rejected, so the result check below also checks its content.
  m_dialogs->then([](QDialog& d) {
    const auto labels = d.findChildren<QLabel*>();
    bool title = false;
    for (const QLabel* l : labels) title = title || l->text() == "Pelko's FTP";
    return int(title && d.windowTitle() == "About Pelko's FTP" ? QDialog::Accepted : QDialog::Rejected);
  });
  QTest::mouseClick(m_window->btnAbout, Qt::LeftButton);
  QCOMPARE(m_dialogs->seen, QStringList{"TAboutBox"});
  QCOMPARE(m_window->AboutBox()->result(), int(QDialog::Accepted));
}

void FtpWindowTest::quitWritesTheLastConnection() {
  connectTo(m_server.hostAndPort());
  QVERIFY(m_window->isConnected());
  QTest::mouseClick(m_window->btnQuit, Qt::LeftButton);
  const TIniFile ini(m_app->filePath("pelftp.ini"));
  QCOMPARE(ini.ReadString("Connect", "Host", ""), m_server.hostAndPort());
  // A password is stored, but never in plain text. The raw bytes of the whole file are checked as
  // well, in case the password appears under another key.
  const QString stored = ini.ReadString("Connect", "Password", "");
  QVERIFY(!stored.isEmpty());
  QVERIFY(!stored.contains(RealFtpServer::Password));
  QVERIFY(!readFileBytes(m_app->filePath("pelftp.ini")).contains(RealFtpServer::Password));
}

QTEST_MAIN(FtpWindowTest)
#include "ftp_window_test.moc"
