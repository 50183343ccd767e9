// The FTP window's keys and title against a real server (pyftpdlib): F5, Del and F2 act on
// the side that has the focus, Enter opens the chosen remote folder, Ctrl+Q quits, and the
// title names the connected host.
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

#include "ftp/window/FtpWindowKeys.h"
#include "ftp/window/Transfers.h"
#include "ftp/window/cdlgConnect.h"
#include "ftp/window/cftp.h"
#include "platform/FileSystemControls.h"
#include "tests/ftp/FtpWindowProbes.h"
#include "tests/support/DialogQueue.h"
#include "tests/support/FakeUi.h"
#include "tests/support/FtpTestServers.h"

using namespace platform;
using namespace pelftp;
using namespace pelftp::engine;

// The server and its files are set up once in initTestCase and shared by every slot. init builds a
// fresh app folder, fake UI, dialog queue and window for each slot, and cleanup tears them down
// again.
class FtpWindowKeysTest : public QObject {
  Q_OBJECT
private slots:
  void initTestCase();
  void init();
  void cleanup();
  void titleNamesTheConnectedHost();
  void keysActOnTheFocusedSide_data();
  void keysActOnTheFocusedSide();
  void enterOpensTheChosenRemoteFolder();
  void ctrlQQuits();
  void ctrlSSynchronizesAndDelInTheQueueDeletesNothing();

private:
  void connectToServer();
  RealFtpServer m_server;
  QTemporaryDir m_config;
  std::unique_ptr<QTemporaryDir> m_app;
  std::unique_ptr<FakeUi> m_ui;
  std::unique_ptr<DialogQueue> m_dialogs;
  std::unique_ptr<TForm1> m_window;
};

void FtpWindowKeysTest::initTestCase() {
  // XDG_CONFIG_HOME points at a temporary folder, so anything placed under the user's config
  // folder by the XDG rules goes there during the run.
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
  QVERIFY2(m_server.start(), qPrintable(m_server.error()));
  m_server.addFolder("pub");
  m_server.addFile("pub/inner.txt");
  m_server.addFile("a.txt");
}

void FtpWindowKeysTest::init() {
  m_app = std::make_unique<QTemporaryDir>();
  m_ui = std::make_unique<FakeUi>();
  m_dialogs = std::make_unique<DialogQueue>();
  m_window = std::make_unique<TForm1>(m_app->path());
  m_window->setSessionTimeouts({5000, 5000, 5000});
  // The keys object is built with the window as its argument, and the test keeps no pointer to it.
  new FtpWindowKeys(m_window.get());
  // The window is shown and activated so that key clicks reach the focused widget. The wait makes
  // the test continue only once the window is active.
  m_window->show();
  m_window->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

// The window is reset first, so that the dialog queue, fake UI and app folder it was created with
// still exist while it is destroyed.
void FtpWindowKeysTest::cleanup() {
  m_window.reset();
  m_dialogs.reset();
  m_ui.reset();
  m_app.reset();
}

void FtpWindowKeysTest::connectToServer() {
  // The answer is queued before the click because the click opens the connect dialog.
  m_dialogs->then(connectAnswer(m_server.hostAndPort(), RealFtpServer::User, RealFtpServer::Password, m_app->path()));
  QTest::mouseClick(m_window->BtnConnect, Qt::LeftButton);
  QVERIFY(m_window->isConnected());
}

void FtpWindowKeysTest::titleNamesTheConnectedHost() {
  QCOMPARE(m_window->windowTitle(), QStringLiteral("Pelko's FTP"));
  connectToServer();
  // The title gets " - " followed by the same host:port string that was used to connect, and loses
  // the suffix again on disconnect.
  QCOMPARE(m_window->windowTitle(), QStringLiteral("Pelko's FTP - ") + m_server.hostAndPort());
  QTest::mouseClick(m_window->BtnDisconnect, Qt::LeftButton);
  QCOMPARE(m_window->windowTitle(), QStringLiteral("Pelko's FTP"));
}

void FtpWindowKeysTest::keysActOnTheFocusedSide_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<bool>("remoteFocus");
  QTest::addColumn<QString>("button");
  QTest::newRow("F5 remote") << int(Qt::Key_F5) << true << "BtnRefreshRemote";
  QTest::newRow("F5 local") << int(Qt::Key_F5) << false << "btnRefreshLocal";
  QTest::newRow("Del remote") << int(Qt::Key_Delete) << true << "btnDeleteRemote";
  QTest::newRow("Del local") << int(Qt::Key_Delete) << false << "BtnDeleteLocal";
  QTest::newRow("F2 remote") << int(Qt::Key_F2) << true << "btnRenameRemote";
  QTest::newRow("F2 local") << int(Qt::Key_F2) << false << "BtnRenameLocal";
}

void FtpWindowKeysTest::keysActOnTheFocusedSide() {
  QFETCH(int, key);
  QFETCH(bool, remoteFocus);
  QFETCH(QString, button);
  connectToServer();
  // The two branches have different widget types. The static_cast gives the conditional operator
  // one common type.
  QWidget* focus =
      remoteFocus ? static_cast<QWidget*>(m_window->remotePanel().LbFileRemote) : m_window->localPanel().FileListBox1;
  focus->setFocus();
  QTRY_VERIFY(focus->hasFocus());
  QList<QSignalSpy*> spies;
  // Every push button gets a spy. This shows that exactly one button fired, not merely that the
  // expected one did.
  for (QPushButton* b : m_window->findChildren<QPushButton*>()) {
    auto* spy = new QSignalSpy(b, &QPushButton::clicked);
    // The button's name is copied onto its spy, so the list of clicked buttons can be built after
    // the key press.
    spy->setObjectName(b->objectName());
    spies << spy;
  }
  // Questions and name boxes are answered No / Cancel: nothing is deleted or renamed.
  QTest::keyClick(focus, Qt::Key(key));
  QStringList clicked;
  for (QSignalSpy* spy : spies) {
    if (!spy->isEmpty()) clicked << spy->objectName();
    delete spy;
  }
  QCOMPARE(clicked, QStringList{button});
  // a.txt still being on the server shows that the Del row, answered No, deleted nothing.
  QVERIFY(QFile::exists(m_server.root() + "/a.txt"));
}

void FtpWindowKeysTest::enterOpensTheChosenRemoteFolder() {
  connectToServer();
  const auto found = m_window->remotePanel().LbDirRemote->findItems("pub", Qt::MatchExactly);
  QCOMPARE(found.size(), 1);
  m_window->remotePanel().LbDirRemote->setCurrentItem(found.first());
  m_window->remotePanel().LbDirRemote->setFocus();
  QTRY_VERIFY(m_window->remotePanel().LbDirRemote->hasFocus());
  QTest::keyClick(m_window->remotePanel().LbDirRemote, Qt::Key_Return);
  // Return on the chosen folder changes into it and lists its contents.
  QCOMPARE(m_window->remotePanel().EditCurrentDir->text(), QStringLiteral("/pub"));
  QCOMPARE(items(m_window->remotePanel().LbFileRemote), QStringList{"inner.txt"});
}

void FtpWindowKeysTest::ctrlQQuits() {
  QSignalSpy quit(m_window->btnQuit, &QPushButton::clicked);
  // Ctrl+Q is sent to the window itself rather than to a child widget.
  QTest::keyClick(m_window.get(), Qt::Key_Q, Qt::ControlModifier);
  QCOMPARE(quit.size(), 1);
  QTRY_VERIFY(!m_window->isVisible());
}

void FtpWindowKeysTest::ctrlSSynchronizesAndDelInTheQueueDeletesNothing() {
  connectToServer();
  QSignalSpy synchronize(m_window->btnSynchronize, &QPushButton::clicked);
  // The unexpected-dialog count is taken first. Comparing it afterwards shows that Ctrl+S opened
  // only the queued, rejected dialog.
  const int unexpected = m_dialogs->unexpected;
  m_dialogs->then([](QDialog&) { return int(QDialog::Rejected); });
  QTest::keyClick(m_window.get(), Qt::Key_S, Qt::ControlModifier);
  QCOMPARE(synchronize.size(), 1);
  QCOMPARE(m_dialogs->unexpected, unexpected);
  // The last dialog seen must be the synchronize dialog, not some other dialog.
  QCOMPARE(m_dialogs->seen.last(), QStringLiteral("TDlgSynchronize"));

  // Del in the queue cancels its chosen files (none here); it never deletes a file.
  QTreeWidget* queue = m_window->transfers().lvQueue;
  queue->setFocus();
  QTRY_VERIFY(queue->hasFocus());
  QSignalSpy deleteLocal(m_window->localPanel().BtnDeleteLocal, &QPushButton::clicked);
  QSignalSpy deleteRemote(m_window->remotePanel().btnDeleteRemote, &QPushButton::clicked);
  // Del goes to the transfer queue. Neither delete button may fire, and no confirmation may be
  // asked for.
  QTest::keyClick(queue, Qt::Key_Delete);
  QCOMPARE(deleteLocal.size() + deleteRemote.size(), 0);
  QCOMPARE(m_ui->texts("confirm"), QStringList());
}

QTEST_MAIN(FtpWindowKeysTest)
#include "ftp_window_keys_test.moc"
