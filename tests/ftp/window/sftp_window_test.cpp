// The FTP window over SFTP against OpenSSH's sshd of the test's own: the Connect dialog's
// SFTP choice, the host-key question and the known_hosts line ssh then trusts, the lists,
// transfers byte for byte both ways, and a changed host key refused with nothing sent.
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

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
DialogQueue::Step sftpAnswer(quint16 port, const QString& keyFile, const QString& localFolder, QString* portShown) {
  return [=](QDialog& d) {
    auto& c = static_cast<TDlgConnect&>(d);
    c.EditPort->clear();
    c.cbProtocol->setCurrentText(QStringLiteral("SFTP"));
    *portShown = c.EditPort->text();
    c.EditPort->setText(QString::number(port));
    c.EditHostName->setText(QStringLiteral("127.0.0.1"));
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

private:
  TForm1& w() { return *m_window; }
  QString local() const { return m_local->filePath(QStringLiteral("here")); }
  QString remote() const { return m_remote.path(); }
  QString knownHosts() const { return m_home.filePath(QStringLiteral(".ssh/known_hosts")); }
  // Connects through the dialog, trusting the host key when asked; what the port box showed.
  QString connectWithDialog(bool trustKey = true);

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

QString SftpWindowTest::connectWithDialog(bool trustKey) {
  QString portShown;
  m_ui->answers.enqueue(trustKey ? Answer::Yes : Answer::No);
  m_dialogs->then(sftpAnswer(m_server.port(), m_server.userKey(), local(), &portShown));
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

QTEST_MAIN(SftpWindowTest)
#include "sftp_window_test.moc"
