// The transfer queue and the upload record against pyftpdlib on loopback: folders sent and
// fetched whole, a loop of links entered once, a cancelled row skipped; and the exclude
// patterns a comparison applies.
#include <sys/stat.h>
#include <unistd.h>

#include <QProcess>
#include <QtTest>
#include <memory>

#include "ftp/engine/FtpRemoteFolder.h"
#include "ftp/engine/SiteTransfers.h"
#include "platform/NameBytes.h"
#include "tests/support/FtpTestServers.h"
#include "tests/support/TestFiles.h"

using namespace pelftp::engine;

namespace {

// Any of a failed start, a run beyond 30 seconds, a crash or a reported difference counts as
// unequal trees.
bool sameTrees(const QString& a, const QString& b) {
  QProcess diff;
  diff.start(QStringLiteral("diff"), {QStringLiteral("-r"), a, b});
  return diff.waitForFinished(30000) && diff.exitStatus() == QProcess::NormalExit && diff.exitCode() == 0;
}

}  // namespace

class SiteTransfersTest : public QObject {
  Q_OBJECT

  RealFtpServer m_server;
  std::unique_ptr<FtpRemoteFolder> m_session;

private slots:
  // One server and one connected session serve every test in the class; byteNames is set so the
  // raw-byte names used below reach the server as they are.
  void initTestCase() {
    RealFtpServer::Options options;
    options.byteNames = true;
    QVERIFY2(m_server.start(options), qPrintable(m_server.error()));
    m_session = std::make_unique<FtpRemoteFolder>();
    FtpClient& client = m_session->client();
    client.setHost(m_server.hostAndPort());
    client.setUserId(RealFtpServer::User);
    client.setPassword(RealFtpServer::Password);
    client.setPassive(true);
    m_session->connectToServer();
  }

  // Rows check the default excludes of SyncOptions: .git only when it is a folder, at any depth,
  // and files ending in .bak or ~, matched only at the end of the name.
  void excludes_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("folder");
    QTest::addColumn<bool>("excluded");
    QTest::newRow(".git folder") << ".git" << true << true;
    QTest::newRow(".git deeper") << "a/b/.git" << true << true;
    QTest::newRow("file named .git") << ".git" << false << false;
    QTest::newRow("backup") << "a/index.bak" << false << true;
    QTest::newRow("editor copy") << "a/index.html~" << false << true;
    QTest::newRow("page") << "a/index.html" << false << false;
    QTest::newRow("bak in the middle") << "a/index.bak.html" << false << false;
    // The name holds a byte that is not UTF-8, yet its .bak ending is still recognised.
    QTest::newRow("odd byte") << platform::nameFromBytes("caf\xE9.bak") << false << true;
  }
  void excludes() {
    QFETCH(QString, path);
    QFETCH(bool, folder);
    QFETCH(bool, excluded);
    QCOMPARE(isExcluded(path, folder, SyncOptions().excludes), excluded);
  }

  void aFolderGoesUpWholeAndALoopOnce() {
    ByteNamedTemporaryDir local;
    // The tree is built with raw byte paths through mkdir and symlink so a name holding 0xE9 is
    // written as its bytes.
    const QByteArray root = local.bytes() + "/site";
    QVERIFY(::mkdir(root.constData(), 0755) == 0 && ::mkdir((root + "/sub").constData(), 0755) == 0);
    QVERIFY(writeFileAt(root + "/index.html", "<p>home</p>"));
    QVERIFY(writeFileAt(root + "/sub/caf\xE9.html", "<p>caf\xE9</p>"));
    QVERIFY(writeFileAt(root + "/sub/skipped.html", "<p>not sent</p>"));
    QVERIFY(::symlink("..", (root + "/sub/up").constData()) == 0);  // a loop back to the site

    TransferQueue queue(*m_session);
    // addUpload walks the local tree and returns one id per queued row.
    const QList<int> ids = queue.addUpload(platform::nameFromBytes(root), QStringLiteral("/site"));
    // site, index.html, sub, caf\xE9.html, skipped.html; "up" leads back to the open site.
    QCOMPARE(ids.size(), 5);
    // The row to cancel is found by its remote path, since the order of the returned ids is not
    // what the test relies on.
    const auto skipped = std::find_if(queue.jobs().cbegin(), queue.jobs().cend(), [](const TransferJob& job) {
      return job.remotePath.endsWith(QStringLiteral("skipped.html"));
    });
    // Cancelling before the run keeps the row in the queue, marked Cancelled, while the others are
    // still sent.
    queue.cancel(skipped->id);
    QSignalSpy finished(&queue, &TransferQueue::finished);
    // run also emits finished exactly once when it reports that not every row was done.
    QVERIFY(!queue.run());  // one row was cancelled
    QCOMPARE(finished.size(), 1);
    for (const TransferJob& job : queue.jobs())
      QCOMPARE(job.state, job.id == skipped->id ? TransferState::Cancelled : TransferState::Done);
    QCOMPARE(readFileAt(QFile::encodeName(m_server.root()) + "/site/sub/caf\xE9.html"), QByteArray("<p>caf\xE9</p>"));
    QVERIFY(!QFile::exists(m_server.root() + QStringLiteral("/site/sub/skipped.html")));
    // After the run the two progress counters agree, so the cancelled row leaves no gap in the
    // progress.
    QCOMPARE(queue.doneBytes(), queue.totalBytes());

    // And back down into a new folder: the same tree.
    ::unlink((root + "/sub/up").constData());
    ::unlink((root + "/sub/skipped.html").constData());
    // addDownload takes the folder's listing entry, its remote path and a new local target; the
    // loop and the unsent file were removed first so the local tree matches what the server holds.
    RemoteEntry folder;
    folder.name = QStringLiteral("site");
    folder.kind = RemoteKind::Folder;
    TransferQueue down(*m_session);
    down.addDownload(folder, QStringLiteral("/site"), platform::nameFromBytes(local.bytes() + "/copy"));
    QVERIFY(down.run());
    // diff -r compares names and contents, so the café file must come back under its original
    // bytes.
    QVERIFY(sameTrees(local.path() + QStringLiteral("/site"), local.path() + QStringLiteral("/copy")));
  }

  void theRecordKeepsEveryByteOfAName() {
    QTemporaryDir folder;
    // fileFor places the record for a site name under publish/ in the given folder.
    const QString file = UploadRecord::fileFor(folder.path(), QStringLiteral("my/site"));
    QVERIFY(file.startsWith(folder.path() + QStringLiteral("/publish/")));
    // 9 is the length of "/publish/", so mid leaves only the record's own file name, which must
    // hold no slash even though the site name "my/site" does.
    QVERIFY(!file.mid(folder.path().size() + 9).contains(u'/'));  // a name never leaves the folder
    const QString name = platform::nameFromBytes("/site/caf\xE9 1.html");
    UploadRecord::Entry entry;
    entry.size = 42;
    entry.modified = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
    // 32 bytes, the size of a SHA-256 digest.
    entry.sha256 = QByteArray(32, '\x5a');
    {
      // The inner scope ends this record after save, so the second one sees only what reached the
      // file.
      UploadRecord record(file);
      record.remember(name, entry);
      record.save();
    }
    UploadRecord again(file);
    again.load();
    // The lookup uses the same name, whose undecodable byte must survive the save and the load.
    const std::optional<UploadRecord::Entry> found = again.find(name);
    QVERIFY(found);
    QCOMPARE(found->size, 42);
    QCOMPARE(found->modified, entry.modified);
    QCOMPARE(found->sha256, entry.sha256);
  }
};

QTEST_GUILESS_MAIN(SiteTransfersTest)
#include "site_transfers_test.moc"
