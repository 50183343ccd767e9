// The FTP window with names that are not UTF-8, against pyftpdlib keeping names as bytes (a
// Latin-1 server): both lists show "caf\xE9.txt" beside "café.txt", and download, upload,
// rename, delete and ChDir reach the file or folder of exactly those bytes.
#include <sys/stat.h>

#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

#include "ftp/window/cdlgConnect.h"
#include "ftp/window/cftp.h"
#include "platform/FileSystemControls.h"
#include "tests/ftp/FtpWindowProbes.h"
#include "tests/support/DialogQueue.h"
#include "tests/support/FakeUi.h"
#include "tests/support/FtpTestServers.h"
#include "tests/support/TestFiles.h"

using namespace platform;
using namespace pelftp;
using namespace pelftp::engine;

namespace {

// The server-side name with a lone 0xE9 byte, which is not valid UTF-8; kUtf8 below is the same
// visible name as valid UTF-8, so the two differ only in encoding.
const QByteArray kLatin1 = "caf\xE9.txt";
const QByteArray kUtf8 = "caf\xC3\xA9.txt";
// How the lists display kLatin1: the byte that cannot be decoded appears as the literal four
// characters backslash, x, E, 9.
const QString kLatin1Shown = QStringLiteral("caf\\xE9.txt");
const QString kUtf8Shown = QString::fromUtf8(kUtf8);

}  // namespace

class OddNamesWindowTest : public QObject {
  Q_OBJECT
private slots:
  void initTestCase();
  void init();
  void cleanup();
  // Leaves the shared server root empty once all tests are done.
  void cleanupTestCase() { emptyFolderAt(remote()); }
  void listsShowBothNames();
  void downloadAndUploadKeepTheBytes();
  void renameDeleteAndChDirUseTheServersName();

private:
  TForm1& w() { return *m_window; }
  // Returns the server root as bytes, so raw name bytes can be appended and handed to the
  // byte-path file helpers.
  QByteArray remote() const { return QFile::encodeName(m_server.root()); }
  QByteArray local() const { return m_local->bytes(); }
  QStringList transcript() const;

  RealFtpServer m_server;
  QTemporaryDir m_config;
  std::unique_ptr<ByteNamedTemporaryDir> m_local;
  std::unique_ptr<FakeUi> m_ui;
  std::unique_ptr<DialogQueue> m_dialogs;
  std::unique_ptr<TForm1> m_window;
  std::unique_ptr<QSignalSpy> m_status;
  // Every line written to the status area, also those a later progress line wiped.
  QStringList m_shownLines;
};

void OddNamesWindowTest::initTestCase() {
  // Sends configuration lookups on XDG platforms to a temporary folder for the whole run.
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
  RealFtpServer::Options options;
  // Makes the server keep file names as raw bytes instead of decoding them.
  options.byteNames = true;
  QVERIFY2(m_server.start(options), qPrintable(m_server.error()));
}

void OddNamesWindowTest::init() {
  // Each test starts from an empty server folder, so names left by an earlier test cannot show up
  // in the lists.
  emptyFolderAt(remote());
  QVERIFY(writeFileAt(remote() + "/" + kLatin1, "latin-1 named"));
  QVERIFY(writeFileAt(remote() + "/" + kUtf8, "utf-8 named"));
  QVERIFY(QDir().mkpath(m_server.root() + "/sub"));
  // Uses the POSIX call with a byte path because this folder's name is not valid UTF-8, and QDir
  // only takes a QString.
  QVERIFY(::mkdir((remote() + "/d\xE9j\xE0").constData(), 0755) == 0);
  // The local folder holds a non-UTF-8 file, a UTF-8 file with the same name as one on the server,
  // and a non-UTF-8 HTML file for the filter check.
  m_local = std::make_unique<ByteNamedTemporaryDir>();
  QVERIFY(writeFileAt(local() + "/loc\xE9.txt", "local latin-1"));
  QVERIFY(writeFileAt(local() + "/" + kUtf8, "local utf-8"));
  QVERIFY(writeFileAt(local() + "/p\xE9.html", "<p>"));
  m_ui = std::make_unique<FakeUi>();
  m_dialogs = std::make_unique<DialogQueue>();
  m_window = std::make_unique<TForm1>(m_config.filePath("app"));
  w().setSessionTimeouts({5000, 5000, 5000});
  // Each Connect makes a new session: the spy follows it.
  connect(&w(), &TForm1::sessionCreated, this,
          [this](RemoteFolder* session) { m_status = std::make_unique<QSignalSpy>(session, &RemoteFolder::status); });
  const QString host = m_server.hostAndPort();
  const QString folder = m_local->path();
  // Answers the connection dialog that the Connect click opens; the check right after the click
  // expects the connection to be complete by then.
  m_dialogs->then(connectAnswer(host, RealFtpServer::User, RealFtpServer::Password, folder));
  w().BtnConnect->click();
  QVERIFY(w().isConnected());
  // Drops status lines from connecting, so transcript() and m_shownLines hold only what the test
  // body causes.
  m_status->clear();
  m_shownLines.clear();
  // After each change, records the status area's last line, so lines later overwritten by progress
  // output are still kept.
  connect(w().Memo1, &QPlainTextEdit::textChanged, this, [this] {
    const QString text = w().Memo1->toPlainText();
    if (!text.isEmpty()) m_shownLines << text.section('\n', -1);
  });
}

void OddNamesWindowTest::cleanup() {
  // Drops the spy before the window whose session it watches; the server and config folder stay
  // for the whole run.
  m_status.reset();
  m_window.reset();
  m_dialogs.reset();
  m_ui.reset();
  m_local.reset();
}

QStringList OddNamesWindowTest::transcript() const {
  QStringList lines;
  // Takes the first argument of each recorded status signal as the line.
  for (const QList<QVariant>& args : *m_status) lines << args.first().toString();
  return lines;
}

void OddNamesWindowTest::listsShowBothNames() {
  QCOMPARE(items(w().remotePanel().LbFileRemote), (QStringList{kLatin1Shown, kUtf8Shown}));
  QCOMPARE(items(w().remotePanel().LbDirRemote), (QStringList{QStringLiteral("d\\xE9j\\xE0"), QStringLiteral("sub")}));
  QCOMPARE(items(w().localPanel().FileListBox1),
           (QStringList{kUtf8Shown, QStringLiteral("loc\\xE9.txt"), QStringLiteral("p\\xE9.html")}));
  // The masks apply to such names too ("HTML Files").
  w().localPanel().FilterComboBox1->setCurrentIndex(1);
  QCOMPARE(items(w().localPanel().FileListBox1), QStringList{QStringLiteral("p\\xE9.html")});
}

void OddNamesWindowTest::downloadAndUploadKeepTheBytes() {
  choose(w(), w().remotePanel().LbFileRemote, {kLatin1Shown});
  w().remotePanel().btnXferRemote->click();
  QCOMPARE(m_ui->texts("error"), QStringList());
  // The RETR command is logged with the escaped name, the same form the list shows.
  QVERIFY2(transcript().contains("RETR " + kLatin1Shown), qPrintable(transcript().join('\n')));
  // The file of those bytes came, under those bytes; the UTF-8 namesake is untouched.
  QCOMPARE(readFileAt(local() + "/" + kLatin1), QByteArray("latin-1 named"));
  QCOMPARE(readFileAt(local() + "/" + kUtf8), QByteArray("local utf-8"));
  // Reading the local folder by raw bytes shows the downloaded file next to its UTF-8 namesake,
  // with neither one replacing the other.
  QCOMPARE(namesInFolder(local()), (QList<QByteArray>{kUtf8, kLatin1, "loc\xE9.txt", "p\xE9.html"}));
  QCOMPARE(items(w().localPanel().FileListBox1),
           (QStringList{kLatin1Shown, kUtf8Shown, QStringLiteral("loc\\xE9.txt"), QStringLiteral("p\\xE9.html")}));

  choose(w(), w().localPanel().FileListBox1, {QStringLiteral("loc\\xE9.txt")});
  w().localPanel().BtnXferLocal->click();
  QCOMPARE(m_ui->texts("error"), QStringList());
  QCOMPARE(readFileAt(remote() + "/loc\xE9.txt"), QByteArray("local latin-1"));
  // The upload line can be overwritten by later progress output, so the check uses m_shownLines
  // and not the current status text.
  QVERIFY2(m_shownLines.contains(QStringLiteral("Uploading \"loc\\xE9.txt\"")), qPrintable(m_shownLines.join('\n')));
  QVERIFY(items(w().remotePanel().LbFileRemote).contains(QStringLiteral("loc\\xE9.txt")));
}

void OddNamesWindowTest::renameDeleteAndChDirUseTheServersName() {
  // Rename offers the visible form; "\xE9" left in the typed name stands for that byte.
  choose(w(), w().remotePanel().LbFileRemote, {kLatin1Shown});
  m_ui->inputs << QStringLiteral("old-caf\\xE9.txt");
  w().remotePanel().btnRenameRemote->click();
  QCOMPARE(m_ui->texts("error"), QStringList());
  QCOMPARE(m_ui->texts("input"), QStringList{"Rename File|New name for \"caf\\xE9.txt\"?|caf\\xE9.txt"});
  // The escape typed in the new name became the single byte on the server.
  QCOMPARE(namesInFolder(remote()), (QList<QByteArray>{kUtf8, "d\xE9j\xE0", "old-caf\xE9.txt", "sub"}));
  QCOMPARE(readFileAt(remote() + "/old-caf\xE9.txt"), QByteArray("latin-1 named"));

  choose(w(), w().remotePanel().LbFileRemote, {QStringLiteral("old-caf\\xE9.txt")});
  m_ui->answers << Answer::Yes;
  w().remotePanel().btnDeleteRemote->click();
  QCOMPARE(m_ui->texts("warning"), QStringList());
  QCOMPARE(m_ui->texts("confirm").last(), QStringLiteral("Delete File \"old-caf\\xE9.txt\"?"));
  QCOMPARE(namesInFolder(remote()), (QList<QByteArray>{kUtf8, "d\xE9j\xE0", "sub"}));
  QCOMPARE(items(w().remotePanel().LbFileRemote), QStringList{kUtf8Shown});

  choose(w(), w().remotePanel().LbDirRemote, {QStringLiteral("d\\xE9j\\xE0")});
  w().remotePanel().BtnChDirRemote->click();
  QCOMPARE(m_ui->texts("error"), QStringList());
  // The current-directory field shows the folder in escaped form, starting from the server root.
  QCOMPARE(w().remotePanel().EditCurrentDir->text(), QStringLiteral("/d\\xE9j\\xE0"));
  QVERIFY(statusLines(w()).contains(QStringLiteral("Changing Directory to \"d\\xE9j\\xE0 \"")));
}

QTEST_MAIN(OddNamesWindowTest)
#include "odd_names_window_test.moc"
