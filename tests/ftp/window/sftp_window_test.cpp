// The FTP window over SFTP against OpenSSH's sshd of the test's own: the Connect dialog's
// SFTP choice, the host-key question and the known_hosts line ssh then trusts, the lists,
// transfers byte for byte both ways (100 MiB too), the folder commands over ::1, a transfer
// cancelled half-way with both sides' old files intact, and a changed host key refused with
// nothing sent.
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "ftp/window/LocalPanel.h"
#include "ftp/window/RemotePanel.h"
#include "ftp/window/cdlgConnect.h"
#include "ftp/window/cftp.h"
#include "platform/FileSystemControls.h"
#include "tests/ftp/FtpWindowProbes.h"
#include "tests/support/DialogQueue.h"
#include "tests/support/FakeUi.h"
#include "tests/support/SshTestServer.h"
#include "tests/support/TestFiles.h"

using namespace platform;
using namespace pelftp;

namespace {

QByteArray allByteValues() {
  QByteArray bytes;
  for (int b = 0; b < 256; ++b) bytes.append(char(b));
  return bytes + QByteArray(300000, '\xE9') + "\r\n\n\r\0end";
}

// The Connect dialog set to SFTP with the fixture's key; the port left to the protocol's
// choice first, to see SFTP put 22 there, then the server's.
DialogQueue::Step sftpAnswer(quint16 port, const QString& keyFile, const QString& localFolder, QString* portShown,
                             const QString& host = QStringLiteral("127.0.0.1")) {
  return [=](QDialog& d) {
    auto& c = static_cast<TDlgConnect&>(d);
    c.EditPort->clear();
    c.cbProtocol->setCurrentText(QStringLiteral("SFTP"));
    *portShown = c.EditPort->text();
    c.EditPort->setText(QString::number(port));
    c.EditHostName->setText(host);
    c.EditUserID->setText(currentUserName());
    c.EditPassword->clear();
    c.EditKeyFile->setText(keyFile);
    c.DirectoryEdit1->setText(localFolder);
    return int(QDialog::Accepted);
  };
}

}  // namespace

class SftpWindowTest : public QObject {
  Q_OBJECT
private slots:
  void initTestCase();
  void init();
  void cleanup();
  void unknownHostKeyAskedThenTrustedBySsh();
  void listsAndMovesEveryByteBothWays();
  void changedHostKeyIsRefused();
  void folderCommandsOverIpv6();
  void largeFilesBothWays();
  void cancelHalfWayKeepsBothSides_data();
  void cancelHalfWayKeepsBothSides();

private:
  TForm1& w() { return *m_window; }
  QString local() const { return m_local->filePath(QStringLiteral("here")); }
  QString remote() const { return m_remote.path(); }
  QString knownHosts() const { return m_home.filePath(QStringLiteral(".ssh/known_hosts")); }
  // Connects through the dialog, trusting the host key when asked; what the port box showed.
  QString connectWithDialog(bool trustKey = true, const QString& host = QStringLiteral("127.0.0.1"));

  QTemporaryDir m_home;
  QTemporaryDir m_config;
  QTemporaryDir m_remote;
  SshTestServer m_server;
  std::unique_ptr<QTemporaryDir> m_local;
  std::unique_ptr<FakeUi> m_ui;
  std::unique_ptr<DialogQueue> m_dialogs;
  std::unique_ptr<TForm1> m_window;
};

void SftpWindowTest::initTestCase() {
  // ssh's own files (known_hosts) and the profiles are the test's, never the user's.
  qputenv("HOME", QFile::encodeName(m_home.path()));
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
  SshTestServer::Options options;
  options.startFolder = m_remote.path();
  QVERIFY2(m_server.start(options), qPrintable(m_server.error()));
}

void SftpWindowTest::init() {
  // Each case starts with an empty server folder and a host key not yet known.
  QDir server(remote());
  for (const QString& name : server.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
    QFileInfo entry(server.filePath(name));
    QVERIFY(entry.isDir() ? QDir(entry.filePath()).removeRecursively() : QFile::remove(entry.filePath()));
  }
  QFile::remove(knownHosts());
  m_local = std::make_unique<QTemporaryDir>();
  QVERIFY(QDir().mkpath(local()));
  m_ui = std::make_unique<FakeUi>();
  m_dialogs = std::make_unique<DialogQueue>();
  m_window = std::make_unique<TForm1>(m_local->filePath(QStringLiteral("app")));
  m_window->setSessionTimeouts({10000, 10000, 10000});
}

void SftpWindowTest::cleanup() {
  m_window.reset();
  m_dialogs.reset();
  m_ui.reset();
  m_local.reset();
}

QString SftpWindowTest::connectWithDialog(bool trustKey, const QString& host) {
  QString portShown;
  m_ui->answers.enqueue(trustKey ? Answer::Yes : Answer::No);
  m_dialogs->then(sftpAnswer(m_server.port(), m_server.userKey(), local(), &portShown, host));
  w().BtnConnect->click();
  return portShown;
}

void SftpWindowTest::unknownHostKeyAskedThenTrustedBySsh() {
  QFile::remove(knownHosts());
  QCOMPARE(connectWithDialog(), QStringLiteral("22"));
  QVERIFY2(w().isConnected(), qPrintable(m_ui->texts().join('|')));
  // The question names the key as ssh does.
  const QString question = m_ui->texts().join('\n');
  QVERIFY2(question.contains(m_server.hostKeyFingerprint()), qPrintable(question));
  // Accepted, it stands in known_hosts where ssh finds it.
  bool ok = false;
  const QByteArray found = runTool(
      QStringLiteral("ssh-keygen"),
      {QStringLiteral("-F"), QStringLiteral("[127.0.0.1]:%1").arg(m_server.port()), QStringLiteral("-f"), knownHosts()},
      &ok);
  QVERIFY2(ok && !found.isEmpty(), found.constData());
  // The second time nothing is asked.
  w().BtnDisconnect->click();
  m_ui->reset();
  QString portShown;
  m_dialogs->then(sftpAnswer(m_server.port(), m_server.userKey(), local(), &portShown));
  w().BtnConnect->click();
  QVERIFY(w().isConnected());
  QCOMPARE(m_ui->texts("confirm"), QStringList());
}

void SftpWindowTest::listsAndMovesEveryByteBothWays() {
  QVERIFY(QDir(remote()).mkpath(QStringLiteral("pub")));
  QVERIFY(writeFileBytes(remote() + "/there.txt", "on the server"));
  const QByteArray bytes = allByteValues();
  QVERIFY(writeFileBytes(local() + "/bytes.bin", bytes));
  QVERIFY(writeFileBytes(local() + "/empty.txt", QByteArray()));
  connectWithDialog();
  QVERIFY2(w().isConnected(), qPrintable(m_ui->texts().join('|')));
  QVERIFY(items(w().remotePanel().LbDirRemote).contains(QStringLiteral("pub")));
  QVERIFY(items(w().remotePanel().LbFileRemote).contains(QStringLiteral("there.txt")));

  w().localPanel().btnRefreshLocal->click();
  choose(w(), w().localPanel().FileListBox1, {"bytes.bin", "empty.txt"});
  w().localPanel().BtnXferLocal->click();
  QCOMPARE(m_ui->texts("error"), QStringList());
  QCOMPARE(readFileBytes(remote() + "/bytes.bin"), bytes);
  QVERIFY(QFileInfo(remote() + "/empty.txt").exists());
  QCOMPARE(QFileInfo(remote() + "/empty.txt").size(), 0);

  choose(w(), w().remotePanel().LbFileRemote, {"there.txt", "bytes.bin"});
  QVERIFY(QFile::remove(local() + "/bytes.bin"));
  w().remotePanel().btnXferRemote->click();
  QCOMPARE(m_ui->texts("error"), QStringList());
  QCOMPARE(readFileBytes(local() + "/bytes.bin"), bytes);
  QCOMPARE(readFileBytes(local() + "/there.txt"), QByteArray("on the server"));
  // No temporary file left on either side.
  QCOMPARE(QDir(remote()).entryList(QDir::Files | QDir::Hidden).size(), 3);
  QCOMPARE(QDir(local()).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

void SftpWindowTest::changedHostKeyIsRefused() {
  connectWithDialog();
  QVERIFY(w().isConnected());
  w().BtnDisconnect->click();
  QVERIFY(m_server.restartWithNewHostKey());
  m_ui->reset();
  QString portShown;
  m_dialogs->then(sftpAnswer(m_server.port(), m_server.userKey(), local(), &portShown));
  w().BtnConnect->click();
  QVERIFY(!w().isConnected());
  // Refused with a warning; no question offers a way past it.
  QVERIFY2(m_ui->texts().join('\n').contains(QStringLiteral("changed")), qPrintable(m_ui->texts().join('|')));
  QCOMPARE(m_ui->texts("confirm"), QStringList());
}

void SftpWindowTest::folderCommandsOverIpv6() {
  QVERIFY(QDir(remote()).mkpath(QStringLiteral("pub/inner")));
  QVERIFY(writeFileBytes(remote() + "/old.txt", "kept under a new name"));
  connectWithDialog(true, QStringLiteral("::1"));
  QVERIFY2(w().isConnected(), qPrintable(m_ui->texts().join('|')));
  RemotePanel& panel = w().remotePanel();

  choose(w(), panel.LbDirRemote, {"pub"});
  panel.BtnChDirRemote->click();
  QCOMPARE(panel.EditCurrentDir->text(), QDir(remote()).filePath(QStringLiteral("pub")));
  QCOMPARE(items(panel.LbDirRemote), QStringList({"..", "inner"}));
  choose(w(), panel.LbDirRemote, {".."});
  panel.BtnChDirRemote->click();
  QCOMPARE(panel.EditCurrentDir->text(), remote());

  m_ui->inputs.enqueue(QStringLiteral("made"));
  panel.btnMakeDirRemote->click();
  QVERIFY(QFileInfo(remote() + "/made").isDir());
  QVERIFY(items(panel.LbDirRemote).contains(QStringLiteral("made")));

  choose(w(), panel.LbFileRemote, {"old.txt"});
  m_ui->inputs.enqueue(QStringLiteral("new.txt"));
  panel.btnRenameRemote->click();
  QCOMPARE(readFileBytes(remote() + "/new.txt"), QByteArray("kept under a new name"));
  QVERIFY(!QFileInfo::exists(remote() + "/old.txt"));

  choose(w(), panel.LbFileRemote, {"new.txt"});
  m_ui->answers.enqueue(Answer::Yes);
  panel.btnDeleteRemote->click();
  QVERIFY(!QFileInfo::exists(remote() + "/new.txt"));
  QCOMPARE(items(panel.LbFileRemote), QStringList());

  choose(w(), panel.LbDirRemote, {"made"});
  m_ui->answers.enqueue(Answer::Yes);
  panel.btnDeleteRemote->click();
  QVERIFY(!QFileInfo::exists(remote() + "/made"));
  // A folder that is not empty is refused with the window's own warning and stays.
  choose(w(), panel.LbDirRemote, {"pub"});
  m_ui->answers.enqueue(Answer::Yes);
  panel.btnDeleteRemote->click();
  QCOMPARE(m_ui->texts("warning"), QStringList{"Cannot remove directory"});
  QVERIFY(QFileInfo(remote() + "/pub/inner").isDir());
  QCOMPARE(m_ui->texts("error"), QStringList());
  QVERIFY(w().isConnected());
}

// A pattern that differs at every offset, so a block written twice or out of place shows.
static QByteArray patterned(qint64 size, quint32 seed) {
  QByteArray bytes(size, Qt::Uninitialized);
  quint32 x = seed;
  for (qint64 i = 0; i < size; ++i) {
    x = x * 1664525u + 1013904223u;
    bytes[i] = char(x >> 24);
  }
  return bytes;
}

void SftpWindowTest::largeFilesBothWays() {
  const QByteArray up = patterned(100 * 1024 * 1024, 1);
  const QByteArray down = patterned(100 * 1024 * 1024 + 7, 2);
  QVERIFY(writeFileBytes(local() + "/up.bin", up));
  QVERIFY(writeFileBytes(remote() + "/down.bin", down));
  connectWithDialog();
  QVERIFY(w().isConnected());
  w().localPanel().btnRefreshLocal->click();
  choose(w(), w().localPanel().FileListBox1, {"up.bin"});
  w().localPanel().BtnXferLocal->click();
  choose(w(), w().remotePanel().LbFileRemote, {"down.bin"});
  w().remotePanel().btnXferRemote->click();
  QCOMPARE(m_ui->texts("error"), QStringList());
  QVERIFY(readFileBytes(remote() + "/up.bin") == up);
  QVERIFY(readFileBytes(local() + "/down.bin") == down);
}

void SftpWindowTest::cancelHalfWayKeepsBothSides_data() {
  QTest::addColumn<bool>("upload");
  QTest::newRow("upload") << true;
  QTest::newRow("download") << false;
}

void SftpWindowTest::cancelHalfWayKeepsBothSides() {
  QFETCH(bool, upload);
  const QByteArray localOld("the local page as it was");
  const QByteArray remoteOld("the server's page as it was");
  const QByteArray big = patterned(40 * 1024 * 1024, 3);
  // The file that moves is the big one; the file it would replace holds the old page.
  QVERIFY(writeFileBytes(local() + "/page.html", upload ? big : localOld));
  QVERIFY(writeFileBytes(remote() + "/page.html", upload ? remoteOld : big));
  connectWithDialog();
  QVERIFY(w().isConnected());
  bool stopped = false;
  connect(w().session(), &engine::RemoteFolder::progress, this, [&](qint64 done, qint64 total) {
    if (stopped || done * 2 < total || done >= total) return;
    stopped = true;
    auto* cancel = w().findChild<QPushButton*>(QStringLiteral("btnCancelTransfer"));
    QVERIFY(cancel && cancel->isEnabled());
    cancel->click();
  });
  if (upload) {
    w().localPanel().btnRefreshLocal->click();
    choose(w(), w().localPanel().FileListBox1, {"page.html"});
    w().localPanel().BtnXferLocal->click();
  } else {
    choose(w(), w().remotePanel().LbFileRemote, {"page.html"});
    w().remotePanel().btnXferRemote->click();
  }
  QVERIFY(stopped);
  QCOMPARE(m_ui->texts("error"), QStringList());
  QVERIFY(w().isConnected());
  QVERIFY(readFileBytes(local() + "/page.html") == (upload ? big : localOld));
  QVERIFY(readFileBytes(remote() + "/page.html") == (upload ? remoteOld : big));
  // Beside the page only the part of the stopped file stays, where the next try goes on from.
  const QString part = QStringLiteral(".page.html.pelftp-part");
  QStringList remoteFiles = QDir(remote()).entryList(QDir::Files | QDir::Hidden);
  QStringList localFiles = QDir(local()).entryList(QDir::Files | QDir::Hidden);
  remoteFiles.removeAll(part);
  localFiles.removeAll(part);
  QCOMPARE(remoteFiles, QStringList{"page.html"});
  QCOMPARE(localFiles, QStringList{"page.html"});
}

QTEST_MAIN(SftpWindowTest)
#include "sftp_window_test.moc"
