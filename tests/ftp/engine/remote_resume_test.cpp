// What publishing needs of a server, behind the remote-folder interface and against real
// servers (pyftpdlib, vsftpd plain and over TLS, OpenSSH's sshd): sizes, modification times
// set and read back, listings with exact times, and transfers that go on from an offset
// after a cancel or a connection the server dropped.
#include <sys/stat.h>
#include <utime.h>

#include <QDir>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

#include "ftp/engine/FtpListing.h"
#include "ftp/engine/FtpRemoteFolder.h"
#include "ftp/engine/SftpSession.h"
#include "platform/NameBytes.h"
#include "tests/support/FtpTestServers.h"
#include "tests/support/SshTestServer.h"
#include "tests/support/TestFiles.h"

using namespace pelftp::engine;

namespace {

// One value per server kind; the rows of the data-driven tests pick from these.
enum class Server { Pyftpd, Vsftpd, VsftpdTls, Sshd };

// One MiB, the block size of the test pattern and of the comparisons.
constexpr qint64 kMiB = 1024 * 1024;

// Every time in these tests is built in UTC, so local time-zone rules never enter the expected
// values.
QDateTime utc(int year, int month, int day, int hour, int minute, int second) {
  return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::UTC);
}

// One MiB of the test pattern: seeded noise, its first eight bytes the block's number, so a
// block written at the wrong offset shows in any comparison.
QByteArray patternBlock(qint64 index) {
  // The noise is made once, from a fixed seed, so every block and every run gets the same bytes
  // apart from the block number.
  static const QByteArray noise = [] {
    QByteArray bytes(kMiB, Qt::Uninitialized);
    QRandomGenerator(0x28).fillRange(reinterpret_cast<quint32*>(bytes.data()), kMiB / 4);
    return bytes;
  }();
  QByteArray block = noise;
  // The block number goes into the first eight bytes, lowest byte first: block 3 starts 03 00 00
  // 00 00 00 00 00.
  for (int i = 0; i < 8; ++i) block[i] = char(index >> (8 * i));
  return block;
}

// A file of `size` bytes of the pattern; cheap enough for hundreds of MiB.
bool writePattern(const QString& path, qint64 size) {
  // The last block is cut to what is left. For 3 MiB + 17 bytes, blocks 0 to 2 are written whole
  // and block 3 is cut to its first 17 bytes. Any failed open or write gives false.
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  for (qint64 at = 0, index = 0; at < size; at += kMiB, ++index)
    if (file.write(patternBlock(index).left(std::min(kMiB, size - at))) < 0) return false;
  return true;
}

qint64 fileSize(const QString& path) { return QFileInfo(path).size(); }

// "" when `candidate` holds the first `length` bytes of `source` (-1: all of it, and no more),
// otherwise where they first differ.
QString prefixDifference(const QString& source, const QString& candidate, qint64 length = -1) {
  QFile a(source), b(candidate);
  if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly)) return QStringLiteral("cannot read both files");
  if (length < 0) {
    if (a.size() != b.size()) return QStringLiteral("sizes %1 and %2").arg(a.size()).arg(b.size());
    length = a.size();
  }
  // A candidate shorter than the length asked for cannot hold the prefix.
  if (b.size() < length) return QStringLiteral("only %1 of %2 bytes").arg(b.size()).arg(length);
  for (qint64 at = 0; at < length; at += kMiB) {
    const qint64 take = std::min(kMiB, length - at);
    const QByteArray x = a.read(take), y = b.read(take);
    // Reports the MiB where a difference starts, not the exact byte.
    if (x != y) return QStringLiteral("the MiB at %1 differs").arg(at);
  }
  return {};
}

// Gives whole seconds of the modification time in UTC, or an invalid QDateTime when stat fails.
QDateTime modifiedOnDisk(const QString& path) {
  struct stat info {};
  if (::stat(QFile::encodeName(path).constData(), &info) != 0) return {};
  return QDateTime::fromSecsSinceEpoch(info.st_mtime, Qt::UTC);
}

bool setModifiedOnDisk(const QString& path, const QDateTime& when) {
  // utime sets the access and modification times together, both to the same second.
  const utimbuf times{time_t(when.toSecsSinceEpoch()), time_t(when.toSecsSinceEpoch())};
  return ::utime(QFile::encodeName(path).constData(), &times) == 0;
}

// The message of the RemoteError (or any AppError) that `call` ends with; "" when none.
QString errorOf(const std::function<void()>& call) {
  // RemoteCancelled is checked first, so a cancel always gets its own marker. Exceptions of other
  // types pass through to the test.
  try {
    call();
  } catch (const RemoteCancelled&) {
    return QStringLiteral("(cancelled)");
  } catch (const platform::AppError& error) {
    // An error with no message still gives a non-empty string, so it can never pass for success.
    return error.message().isEmpty() ? QStringLiteral("(no message)") : error.message();
  }
  return {};
}

// Runs `action` once, as soon as the file at `path` (a part on either side) holds `at` bytes.
// Watching the disk stops a transfer at a known point whatever the protocol reports and
// however fast loopback is.
class WhenFileReaches {
public:
  // Polls the file's size every millisecond. The timer is served by the event loop, so the action
  // runs from within whatever call is processing events when the size is reached.
  WhenFileReaches(const QString& path, qint64 at, std::function<void()> action) {
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, [this, path, at, action] {
      // A missing file has no size to reach, so polling goes on.
      if (QFileInfo(path).size() < at) return;
      // The timer stops before the action runs, so the action runs once even if it turns the event
      // loop itself.
      m_timer.stop();
      m_done = true;
      action();
    });
    m_timer.start(1);
  }
  bool happened() const { return m_done; }

private:
  QTimer m_timer;
  bool m_done = false;
};

}  // namespace

// Lets Server values travel through QTest's data columns and QFETCH.
Q_DECLARE_METATYPE(Server)

class RemoteResumeTest : public QObject {
  Q_OBJECT

  QTemporaryDir m_home;  // HOME for the SSH side: its known hosts and key
  // Local-side files; emptied after every test by cleanup().
  QTemporaryDir m_local;
  QTemporaryDir m_sftpArea;  // the folder the SFTP sessions work in
  // Path of the test certificate that the TLS vsftpd serves and ftpSession trusts by its
  // fingerprint.
  QString m_cert;
  RealFtpServer m_pyftpd;
  VsftpdServer m_vsftpd;
  VsftpdServer m_vsftpdTls;
  SshTestServer m_sshd;

  static void addServerColumn() { QTest::addColumn<Server>("server"); }
  // One row per server, covering both FTP servers, FTP over TLS and SFTP.
  static void addEveryServer() {
    QTest::newRow("pyftpdlib") << Server::Pyftpd;
    QTest::newRow("vsftpd") << Server::Vsftpd;
    QTest::newRow("vsftpd TLS") << Server::VsftpdTls;
    QTest::newRow("sshd") << Server::Sshd;
  }

  // The folder the sessions work in, as this machine's disk has it.
  QString serverFolder(Server server) const {
    // Each path is the server's root plus the folder openSession changes into, so tests can
    // prepare and check files through the disk directly.
    switch (server) {
      case Server::Pyftpd:
        return m_pyftpd.root() + QStringLiteral("/work");
      case Server::Vsftpd:
        return m_vsftpd.root() + QStringLiteral("/upload");
      case Server::VsftpdTls:
        return m_vsftpdTls.root() + QStringLiteral("/upload");
      case Server::Sshd:
        return m_sftpArea.path();
    }
    return {};
  }

  std::unique_ptr<FtpRemoteFolder> ftpSession(const QString& hostAndPort, const QString& user, const QString& password,
                                              bool tls) const {
    // Every FTP session is passive and uses the same timeouts.
    auto session = std::make_unique<FtpRemoteFolder>();
    FtpClient& client = session->client();
    client.setHost(hostAndPort);
    client.setUserId(user);
    client.setPassword(password);
    client.setPassive(true);
    client.setTimeouts({10000, 10000, 10000});
    if (tls) {
      client.setEncryption(FtpEncryption::Required);
      // The fingerprint of the first certificate in m_cert is returned whatever argument the
      // callback gets, so the session accepts exactly that certificate.
      const QString known = FtpClient::fingerprintOf(QSslCertificate::fromPath(m_cert).value(0));
      client.setKnownFingerprint([known](const QString&) { return known; });
    }
    return session;
  }

  // A session logged in and standing in serverFolder().
  std::unique_ptr<RemoteFolder> openSession(Server server) const {
    std::unique_ptr<RemoteFolder> session;
    QString folder;
    switch (server) {
      case Server::Pyftpd:
        session = ftpSession(m_pyftpd.hostAndPort(), RealFtpServer::User, RealFtpServer::Password, false);
        folder = QStringLiteral("work");
        break;
      case Server::Vsftpd:
      case Server::VsftpdTls: {
        const VsftpdServer& vsftpd = server == Server::Vsftpd ? m_vsftpd : m_vsftpdTls;
        // vsftpd is entered anonymously with an empty password.
        session = ftpSession(vsftpd.hostAndPort(), QStringLiteral("anonymous"), QString(), server == Server::VsftpdTls);
        folder = QStringLiteral("upload");
        break;
      }
      case Server::Sshd: {
        SftpSettings settings;
        settings.host = QStringLiteral("127.0.0.1");
        settings.port = m_sshd.port();
        settings.user = currentUserName();
        // The system known-hosts path points into the test's HOME, not the machine's own file.
        settings.systemKnownHosts = m_home.filePath(QStringLiteral("no_system_known_hosts"));
        settings.connectTimeoutMs = 10000;
        settings.replyTimeoutMs = 10000;
        // Every unknown host key is accepted.
        settings.acceptUnknownHostKey = [](const SftpHostKeyQuestion&) { return true; };
        session = std::make_unique<SftpSession>(settings);
        folder = m_sftpArea.path();
        break;
      }
    }
    // The session logs in first and only then changes into its folder; for SFTP that folder is an
    // absolute path.
    session->connectToServer();
    session->changeDir(folder);
    return session;
  }

  // Drops every connection the way a failing server does: pyftpdlib is killed and started
  // again (on a new port); vsftpd and sshd lose the processes that ran the session.
  void dropConnections(Server server) {
    // A restarted pyftpdlib listens on a new port, which openSession reads afresh each time it is
    // called.
    switch (server) {
      case Server::Pyftpd:
        // QVERIFY2 in a void helper returns only from the helper; the calling test goes on.
        QVERIFY2(m_pyftpd.restart(), qPrintable(m_pyftpd.error()));
        break;
      case Server::Vsftpd:
        m_vsftpd.dropSessions();
        break;
      case Server::VsftpdTls:
        m_vsftpdTls.dropSessions();
        break;
      case Server::Sshd:
        m_sshd.dropSessions();
        break;
    }
  }

  QString localPath(const QString& name) const { return m_local.filePath(name); }

private slots:
  void initTestCase() {
    // Without sshd or vsftpd installed, the whole test case is skipped.
    SKIP_UNLESS_INSTALLED("sshd");
    SKIP_UNLESS_INSTALLED("vsftpd");
    // HOME moves to the temporary folder, so the SSH side finds its key in m_home/.ssh.
    // SSH_AUTH_SOCK is removed so no agent is reachable through it.
    qputenv("HOME", QFile::encodeName(m_home.path()));
    qunsetenv("SSH_AUTH_SOCK");
    m_cert = makeTestCertificate(m_home.path());
    QVERIFY(!m_cert.isEmpty());
    QVERIFY2(m_pyftpd.start(), qPrintable(m_pyftpd.error()));
    m_pyftpd.addFolder(QStringLiteral("work"));
    // The plain vsftpd gets no certificate and the TLS one gets m_cert; both listen on 127.0.0.1.
    QVERIFY2(m_vsftpd.start(QStringLiteral("127.0.0.1"), QString()), qPrintable(m_vsftpd.error()));
    QVERIFY2(m_vsftpdTls.start(QStringLiteral("127.0.0.1"), m_cert), qPrintable(m_vsftpdTls.error()));
    QVERIFY2(m_sshd.start(), qPrintable(m_sshd.error()));
    const QString ssh = m_home.filePath(QStringLiteral(".ssh"));
    QDir().mkpath(ssh);
    // The key goes to .ssh/id_ed25519 with owner-only permissions, as SSH key files are expected
    // to have.
    QVERIFY(QFile::copy(m_sshd.userKey(), ssh + QStringLiteral("/id_ed25519")));
    QFile::setPermissions(ssh + QStringLiteral("/id_ed25519"), QFile::ReadOwner | QFile::WriteOwner);
  }

  void cleanup() {
    // Folders are emptied but kept, so a part left by one test never becomes another test's
    // offset.
    for (Server server : {Server::Pyftpd, Server::Vsftpd, Server::VsftpdTls, Server::Sshd}) {
      QDir folder(serverFolder(server));
      for (const QFileInfo& entry : folder.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        entry.isDir() ? QDir(entry.filePath()).removeRecursively() : QFile::remove(entry.filePath());
    }
    for (const QFileInfo& entry : QDir(m_local.path()).entryInfoList(QDir::Files | QDir::Hidden))
      QFile::remove(entry.filePath());
  }

  // Each line is MLSD facts, then one blank, then the name. The row says whether an entry results
  // and, if so, its name, kind, size, exact time, attributes and link target.
  void machineListLines_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("listed");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QDateTime>("modified");  // invalid: not exact
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<QString>("linkTarget");
    const QDateTime when = utc(2024, 1, 2, 3, 4, 5);
    QTest::newRow("file") << QByteArray("type=file;size=12;modify=20240102030405;perm=r; page.html\r\n") << true
                          << "page.html" << int(RemoteKind::File) << qint64(12) << when << ""
                          << "";
    // A folder's size is -1, whatever its facts hold.
    QTest::newRow("folder has no size") << QByteArray("type=dir;sizd=4096;modify=20240102030405; images") << true
                                        << "images" << int(RemoteKind::Folder) << qint64(-1) << when << ""
                                        << "";
    // The folder itself and its parent never become entries.
    QTest::newRow("the folder itself") << QByteArray("type=cdir;modify=20240102030405; .") << false << "" << 0
                                       << qint64(-1) << QDateTime() << ""
                                       << "";
    QTest::newRow("its parent") << QByteArray("type=pdir;modify=20240102030405; ..") << false << "" << 0 << qint64(-1)
                                << QDateTime() << ""
                                << "";
    // Only the first blank after the facts separates them from the name, so the name keeps its
    // leading blank and its ";x".
    QTest::newRow("blanks and semicolons stay in the name")
        << QByteArray("type=file;size=1;modify=20240102030405;  two  blanks;x") << true << " two  blanks;x"
        << int(RemoteKind::File) << qint64(1) << when << ""
        << "";
    // A name that is not UTF-8 is turned into text by nameFromBytes. With no modify fact the time
    // is not exact.
    QTest::newRow("bytes that are not UTF-8")
        << QByteArray("type=file;size=3; caf\xE9.txt") << true << platform::nameFromBytes("caf\xE9.txt")
        << int(RemoteKind::File) << qint64(3) << QDateTime() << ""
        << "";
    // Fact names are case-insensitive, the fraction of a second is dropped, and mode 0640 becomes
    // "-rw-r-----".
    QTest::newRow("facts in capitals, a fraction of a second")
        << QByteArray("Type=File;Size=7;Modify=20240102030405.678;UNIX.mode=0640; a") << true << "a"
        << int(RemoteKind::File) << qint64(7) << when << "-rw-r-----"
        << "";
    QTest::newRow("folder with a mode") << QByteArray("type=dir;unix.mode=0755; d") << true << "d"
                                        << int(RemoteKind::Folder) << qint64(-1) << QDateTime() << "drwxr-xr-x"
                                        << "";
    // A symbolic link's target is read from the OS.unix=slink: type.
    QTest::newRow("link with its target") << QByteArray("type=OS.unix=slink:/srv/top.html;modify=20240102030405; top")
                                          << true << "top" << int(RemoteKind::Link) << qint64(-1) << when << ""
                                          << "/srv/top.html";
    // Month 13 gives no time at all, and the entry is still listed.
    QTest::newRow("impossible time is no time") << QByteArray("type=file;size=1;modify=20241301000000; f") << true
                                                << "f" << int(RemoteKind::File) << qint64(1) << QDateTime() << ""
                                                << "";
    // With no facts, the entry is a File of size -1.
    QTest::newRow("no facts at all") << QByteArray(" bare") << true << "bare" << int(RemoteKind::File) << qint64(-1)
                                     << QDateTime() << ""
                                     << "";
    QTest::newRow("no name") << QByteArray("type=file;size=1;") << false << "" << 0 << qint64(-1) << QDateTime() << ""
                             << "";
  }

  void machineListLines() {
    QFETCH(QByteArray, line);
    QFETCH(bool, listed);
    const auto entry = parseMachineListLine(line);
    QCOMPARE(entry.has_value(), listed);
    // The expected fields are fetched only for lines that make an entry.
    if (!listed) return;
    QFETCH(QString, name);
    QFETCH(int, kind);
    QFETCH(qint64, size);
    QFETCH(QDateTime, modified);
    QFETCH(QString, attributes);
    QFETCH(QString, linkTarget);
    QCOMPARE(entry->name, name);
    QCOMPARE(int(entry->kind), kind);
    QCOMPARE(entry->size, size);
    // exactTime is true exactly when a valid time was parsed.
    QCOMPARE(entry->exactTime, modified.isValid());
    if (modified.isValid()) QCOMPARE(entry->modified, modified);
    QCOMPARE(entry->attributes, attributes);
    QCOMPARE(entry->linkTarget, linkTarget);
  }

  void machineTimes_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("expected");
    // Text is 14 digits, YYYYMMDDHHMMSS, read as UTC; anything else makes an invalid time.
    QTest::newRow("plain") << "20240229235959" << utc(2024, 2, 29, 23, 59, 59);
    QTest::newRow("fraction dropped") << "19991231000000.5" << utc(1999, 12, 31, 0, 0, 0);
    QTest::newRow("too short") << "2024022923595" << QDateTime();
    QTest::newRow("no leap day") << "20230229000000" << QDateTime();
    QTest::newRow("letters") << "2024022923595x" << QDateTime();
    QTest::newRow("something after it") << "20240229235959 UTC" << QDateTime();
    // 02:30 does not exist on Berlin's clocks that day; in UTC it does.
    QTest::newRow("an hour skipped by the local clock") << "20260329023000" << utc(2026, 3, 29, 2, 30, 0);
  }

  void machineTimes() {
    QFETCH(QString, text);
    QFETCH(QDateTime, expected);
    // TZ is Europe/Berlin only around the parse, so any use of local time would show. It is
    // restored afterwards, or unset if it was unset.
    const QByteArray zone = qgetenv("TZ");
    qputenv("TZ", "Europe/Berlin");
    const QDateTime parsed = parseMachineTime(text);
    zone.isNull() ? qunsetenv("TZ") : qputenv("TZ", zone);
    QCOMPARE(parsed.isValid(), expected.isValid());
    if (!expected.isValid()) return;
    QCOMPARE(parsed, expected);
    QCOMPARE(parsed.timeSpec(), Qt::UTC);
    // Formatting gives back the first 14 characters: "19991231000000.5" comes back as
    // "19991231000000".
    QCOMPARE(machineTime(parsed), text.left(14));
  }

  void sizesAndTimes_data() {
    addServerColumn();
    QTest::addColumn<bool>("missingTimeFails");  // setting a missing file's time is an error, not "cannot"
    // The vsftpd rows report a failed time change on a missing file as false, not as an error.
    QTest::newRow("pyftpdlib (MFMT)") << Server::Pyftpd << true;
    QTest::newRow("vsftpd (MDTM with a time)") << Server::Vsftpd << false;
    QTest::newRow("vsftpd TLS") << Server::VsftpdTls << false;
    QTest::newRow("sshd (SETSTAT)") << Server::Sshd << true;
  }

  void sizesAndTimes() {
    QFETCH(Server, server);
    QFETCH(bool, missingTimeFails);
    auto session = openSession(server);
    QVERIFY(writeFileBytes(localPath("sized.bin"), QByteArray(12345, 'z')));
    // Every server, FTP and SFTP alike, must report that it can resume.
    session->upload(localPath("sized.bin"), "sized.bin", false);
    QVERIFY(session->canResume());

    QCOMPARE(session->remoteSize("sized.bin"), qint64(12345));
    QVERIFY(!errorOf([&] { session->remoteSize("missing.bin"); }).isEmpty());
    QVERIFY(!errorOf([&] { session->remoteModified("missing.bin"); }).isEmpty());

    const QString onDisk = serverFolder(server) + "/sized.bin";
    // Each time is checked twice: on the server's disk with stat, and through the session.
    for (const QDateTime& when : {utc(2021, 3, 4, 5, 6, 7), utc(1999, 12, 31, 23, 59, 59)}) {
      QVERIFY(session->setModifiedTime("sized.bin", when));
      QCOMPARE(modifiedOnDisk(onDisk), when);
      QCOMPARE(session->remoteModified("sized.bin"), when);
    }
    // A time changed on the server's disk is what the server reports, to the second.
    const QDateTime touched = utc(2022, 7, 8, 9, 10, 11);
    QVERIFY(setModifiedOnDisk(onDisk, touched));
    QCOMPARE(session->remoteModified("sized.bin"), touched);

    // set starts true, so seeing false proves setModifiedTime returned it.
    bool set = true;
    const QString missing = errorOf([&] { set = session->setModifiedTime("missing.bin", touched); });
    QCOMPARE(!missing.isEmpty(), missingTimeFails);
    if (!missingTimeFails) QVERIFY(!set);
    // Setting a time never creates the file.
    QVERIFY(!QFileInfo::exists(serverFolder(server) + "/missing.bin"));
    // The session goes on after every refusal.
    QCOMPARE(session->remoteSize("sized.bin"), qint64(12345));
  }

  void exactListing_data() {
    addServerColumn();
    QTest::addColumn<bool>("exact");
    QTest::newRow("pyftpdlib (MLSD)") << Server::Pyftpd << true;
    QTest::newRow("vsftpd (no MLSD: LIST)") << Server::Vsftpd << false;
    QTest::newRow("sshd") << Server::Sshd << true;
  }

  // Files get i × 10 bytes in list order: plain.txt 0, the blank-named one 10, "empty" 20,
  // .htaccess 30. Each gets its own time, and there is one subfolder.
  void exactListing() {
    QFETCH(Server, server);
    QFETCH(bool, exact);
    const QString folder = serverFolder(server);
    const QList<std::pair<QString, QDateTime>> files{{"plain.txt", utc(2020, 2, 3, 4, 5, 6)},
                                                     {"with  blanks .html", utc(2019, 11, 12, 13, 14, 15)},
                                                     {"empty", utc(2024, 6, 30, 23, 59, 58)},
                                                     {".htaccess", utc(2021, 1, 2, 3, 4, 5)}};
    for (qsizetype i = 0; i < files.size(); ++i) {
      QVERIFY(writeFileBytes(folder + "/" + files[i].first, QByteArray(int(i) * 10, 'a')));
      QVERIFY(setModifiedOnDisk(folder + "/" + files[i].first, files[i].second));
    }
    QVERIFY(QDir().mkpath(folder + "/sub"));

    auto session = openSession(server);
    QStringList sent;
    connect(session.get(), &RemoteFolder::status, this, [&](const QString& line) { sent << line; });
    const RemoteListing listing = session->listExact();
    // The hidden file is included and . and .. are not: four files and one folder.
    QCOMPARE(listing.size(), files.size() + 1);
    for (qsizetype i = 0; i < files.size(); ++i) {
      const auto entry =
          std::find_if(listing.begin(), listing.end(), [&](const RemoteEntry& e) { return e.name == files[i].first; });
      QVERIFY2(entry != listing.end(), qPrintable(files[i].first));
      QCOMPARE(int(entry->kind), int(RemoteKind::File));
      QCOMPARE(entry->size, qint64(i * 10));
      QCOMPARE(entry->exactTime, exact);
      // Exact: the server file's own time, to the second, in UTC.
      if (exact) QCOMPARE(entry->modified, modifiedOnDisk(folder + "/" + files[i].first));
    }
    const auto sub = std::find_if(listing.begin(), listing.end(), [](const RemoteEntry& e) { return e.name == "sub"; });
    QVERIFY(sub != listing.end());
    QCOMPARE(int(sub->kind), int(RemoteKind::Folder));

    // The window's listing stays the plain one (vsftpd's leaves the dot file out).
    if (server != Server::Sshd) {
      // For FTP, listExact sends MLSD when the server has it and "LIST -a" otherwise; status lines
      // show which.
      QCOMPARE(sent.contains("MLSD"), exact);
      QCOMPARE(sent.contains("LIST -a"), !exact);
      sent.clear();
      const RemoteListing plain = session->list();
      // At least as many entries, because vsftpd's plain LIST leaves the dot file out.
      QVERIFY(plain.size() >= files.size());
      QVERIFY(sent.contains("LIST"));
      QVERIFY(!sent.contains("MLSD"));
    }
  }

  // A stopped transfer goes on from where its part ends, after a cancel, in a new session.
  void cancelLeavesThePart_data() {
    addServerColumn();
    addEveryServer();
  }

  void cancelLeavesThePart() {
    QFETCH(Server, server);
    // 64 MiB, cancelled at 8 MiB, so the transfer is stopped well before its end.
    const qint64 size = 64 * kMiB;
    const QString source = serverFolder(server) + "/source.bin";
    QVERIFY(writePattern(source, size));
    const QString part = localPath("source.bin.part");
    {
      auto session = openSession(server);
      WhenFileReaches stop(part, 8 * kMiB, [&] { session->cancel(); });
      QCOMPARE(errorOf([&] { session->downloadPart("source.bin", part, 0); }), QStringLiteral("(cancelled)"));
      QVERIFY(stop.happened());
      // The part must be neither empty nor whole, and it must match the source up to its own
      // length.
      QVERIFY2(fileSize(part) > 0 && fileSize(part) < size, qPrintable(QString::number(fileSize(part))));
      QCOMPARE(prefixDifference(source, part, fileSize(part)), QString());
    }
    {
      auto session = openSession(server);
      const qint64 offset = fileSize(part);
      QSignalSpy progress(session.get(), &RemoteFolder::progress);
      QStringList log;
      connect(session.get(), &RemoteFolder::status, this, [&](const QString& line) { log << line; });
      const QString error = errorOf([&] { session->downloadPart("source.bin", part, offset); });
      QVERIFY2(error.isEmpty(), qPrintable(error + "\n" + log.join("\n")));
      QCOMPARE(prefixDifference(source, part), QString());
      // Progress counts what was there before.
      QVERIFY(!progress.isEmpty());
      // Progress after a resume counts the bytes already in the part, so its first value is at
      // least the offset.
      QVERIFY(progress.first().at(0).toLongLong() >= offset);
      // The last event reports the whole file, done and total.
      QCOMPARE(progress.last().at(0).toLongLong(), size);
      QCOMPARE(progress.last().at(1).toLongLong(), size);
    }

    const QString local = localPath("upload.bin");
    QVERIFY(writePattern(local, size));
    const QString remotePart = serverFolder(server) + "/upload.bin.part";
    {
      auto session = openSession(server);
      // The upload is cancelled once the part on the server reaches 8 MiB.
      WhenFileReaches stop(remotePart, 8 * kMiB, [&] { session->cancel(); });
      QCOMPARE(errorOf([&] { session->uploadPart(local, "upload.bin.part", 0); }), QStringLiteral("(cancelled)"));
      QVERIFY(stop.happened());
    }
    auto session = openSession(server);
    // The resume offset comes from the server's size of the part, which must match its size on
    // disk.
    const qint64 offset = session->remoteSize("upload.bin.part");
    QCOMPARE(offset, fileSize(remotePart));
    QVERIFY2(offset < size, qPrintable(QString::number(offset)));
    QCOMPARE(prefixDifference(local, remotePart, offset), QString());
    QStringList log;
    connect(session.get(), &RemoteFolder::status, this, [&](const QString& line) { log << line; });
    const QString error = errorOf([&] { session->uploadPart(local, "upload.bin.part", offset); });
    QVERIFY2(error.isEmpty(), qPrintable(error + "\n" + log.join("\n")));
    QCOMPARE(prefixDifference(local, remotePart), QString());
  }

  // The caller decides whether a part is the one it meant; these are the primitives' answers
  // when the part on either side is not what the offset says.
  void partOfAnotherSize_data() {
    addServerColumn();
    QTest::addColumn<bool>("cutsRemotePart");  // a remote part longer than the file ends up cut
    QTest::newRow("pyftpdlib") << Server::Pyftpd << false;
    QTest::newRow("vsftpd") << Server::Vsftpd << false;
    QTest::newRow("sshd") << Server::Sshd << true;
  }

  void partOfAnotherSize() {
    QFETCH(Server, server);
    QFETCH(bool, cutsRemotePart);
    // 3 MiB + 17 bytes, so the last block is partial.
    const qint64 size = 3 * kMiB + 17;
    const QString source = serverFolder(server) + "/file.bin";
    QVERIFY(writePattern(source, size));
    auto session = openSession(server);

    // A local part longer than the offset: what lies past the offset is replaced.
    const QString part = localPath("file.bin.part");
    // The local part is 1 MiB of pattern followed by 5 MiB of '#', 6 MiB in all, against an offset
    // of 1 MiB.
    QVERIFY(writePattern(part, kMiB));
    {
      QFile grow(part);
      QVERIFY(grow.open(QIODevice::Append));
      grow.write(QByteArray(5 * kMiB, '#'));
    }
    session->downloadPart("file.bin", part, kMiB);
    QCOMPARE(prefixDifference(source, part), QString());
    // A part that is already whole (stopped before its rename) takes nothing more.
    QCOMPARE(errorOf([&] { session->downloadPart("file.bin", part, size); }), QString());
    QCOMPARE(prefixDifference(source, part), QString());

    // An offset past the end of the server's file cannot be right.
    const QString tooLong = errorOf([&] { session->downloadPart("file.bin", part, size + 1); });
    QVERIFY2(tooLong.contains("Cannot resume"), qPrintable(tooLong));
    QVERIFY(QFileInfo::exists(part));
    // A missing remote file is the server's refusal; the part stays.
    QVERIFY(!errorOf([&] { session->downloadPart("gone.bin", part, 0); }).isEmpty());
    QVERIFY(QFileInfo::exists(part));

    // A remote part longer than the offset.
    const QString local = localPath("up.bin");
    QVERIFY(writePattern(local, size));
    const QString remotePart = serverFolder(server) + "/up.bin.part";
    QVERIFY(writePattern(remotePart, kMiB));
    {
      QFile grow(remotePart);
      QVERIFY(grow.open(QIODevice::Append));
      grow.write(QByteArray(5 * kMiB, '#'));
    }
    // vsftpd writes as its own user.
    QFile::setPermissions(remotePart, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::WriteOther);
    // The remote part is 6 MiB and the offset 1 MiB. sshd leaves it cut to the file's length; the
    // FTP servers leave it long, and the message carries its 6291456 bytes.
    const QString longer = errorOf([&] { session->uploadPart(local, "up.bin.part", kMiB); });
    if (cutsRemotePart) {
      QCOMPARE(longer, QString());
      QCOMPARE(prefixDifference(local, remotePart), QString());
    } else {
      // FTP cannot cut a file: the result is reported, never taken for a whole file.
      QVERIFY2(longer.contains(QString::number(6 * kMiB)), qPrintable(longer));
    }
    // A whole remote part with an offset at the end needs nothing; one byte past the end is
    // refused.
    QVERIFY(writePattern(remotePart, size));
    QCOMPARE(errorOf([&] { session->uploadPart(local, "up.bin.part", size); }), QString());
    QCOMPARE(prefixDifference(local, remotePart), QString());
    const QString past = errorOf([&] { session->uploadPart(local, "up.bin.part", size + 1); });
    QVERIFY2(past.contains("Cannot resume"), qPrintable(past));
  }

  // A server without REST: no resuming downloads, uploads go on by appending.
  void serverThatCannotRestart() {
    RealFtpServer server;
    RealFtpServer::Options options;
    options.refuseRest = true;
    // This pyftpdlib refuses REST.
    QVERIFY2(server.start(options), qPrintable(server.error()));
    auto session = ftpSession(server.hostAndPort(), RealFtpServer::User, RealFtpServer::Password, false);
    session->connectToServer();
    QStringList sent;
    connect(session.get(), &RemoteFolder::status, this, [&](const QString& line) { sent << line; });
    QVERIFY(!session->canResume());
    // The status hook is connected after login, so the REST 0 seen here was sent by canResume().
    QVERIFY(sent.contains("REST 0"));

    const qint64 size = 2 * kMiB + 5;
    const QString local = localPath("appended.bin");
    QVERIFY(writePattern(local, size));
    QVERIFY(writePattern(server.root() + "/appended.bin.part", kMiB));
    // Without REST, the upload goes on with APPE from the 1 MiB the part holds: 2 MiB + 5 − 1 MiB
    // = 1 MiB + 5 bytes are appended.
    session->uploadPart(local, "appended.bin.part", kMiB);
    QVERIFY(sent.contains("APPE appended.bin.part"));
    QCOMPARE(prefixDifference(local, server.root() + "/appended.bin.part"), QString());

    // Appending where the part does not end at the offset would corrupt it: refused.
    const QString wrong = errorOf([&] { session->uploadPart(local, "appended.bin.part", kMiB); });
    QVERIFY2(wrong.contains("Cannot resume"), qPrintable(wrong));
    QCOMPARE(prefixDifference(local, server.root() + "/appended.bin.part"), QString());

    const QString part = localPath("down.part");
    QVERIFY(writePattern(part, kMiB));
    // A download cannot resume without REST; it fails and leaves the local part at its 1 MiB.
    QVERIFY(!errorOf([&] { session->downloadPart("appended.bin.part", part, kMiB); }).isEmpty());
    QCOMPARE(fileSize(part), kMiB);
  }

  // 200 MiB each way; half-way the server drops the connection for real; a new session
  // resumes from the part and the result is the source, byte for byte.
  void resumeAfterDroppedConnection_data() {
    addServerColumn();
    QTest::newRow("FTP: pyftpdlib killed") << Server::Pyftpd;
    QTest::newRow("FTPS: vsftpd's session killed") << Server::VsftpdTls;
    QTest::newRow("SFTP: sshd's session killed") << Server::Sshd;
  }

  void resumeAfterDroppedConnection() {
    QFETCH(Server, server);
    // 200 MiB, with the connection dropped half-way.
    const qint64 size = 200 * kMiB;
    const QString source = serverFolder(server) + "/big.bin";
    QVERIFY(writePattern(source, size));
    const QString part = localPath("big.bin.part");
    {
      auto session = openSession(server);
      WhenFileReaches drop(part, size / 2, [&] { dropConnections(server); });
      const QString error = errorOf([&] { session->downloadPart("big.bin", part, 0); });
      QVERIFY(drop.happened());
      // The drop must end in a real error, not a cancel.
      QVERIFY2(!error.isEmpty() && error != "(cancelled)", qPrintable(error));
    }
    const qint64 got = fileSize(part);
    QVERIFY2(got >= size / 2 && got < size, qPrintable(QString::number(got)));
    QCOMPARE(prefixDifference(source, part, got), QString());
    // The temporary session lives only for this statement.
    openSession(server)->downloadPart("big.bin", part, got);
    QCOMPARE(prefixDifference(source, part), QString());
    QFile::remove(source);

    const QString remotePart = serverFolder(server) + "/sent.bin.part";
    {
      auto session = openSession(server);
      WhenFileReaches drop(remotePart, size / 2, [&] { dropConnections(server); });
      // The upload half sends the downloaded part, now equal to the source, as sent.bin.part.
      const QString error = errorOf([&] { session->uploadPart(part, "sent.bin.part", 0); });
      QVERIFY(drop.happened());
      QVERIFY2(!error.isEmpty() && error != "(cancelled)", qPrintable(error));
    }
    auto session = openSession(server);
    // The server's size of the part is the offset to resume from.
    const qint64 there = session->remoteSize("sent.bin.part");
    QVERIFY2(there > 0 && there < size, qPrintable(QString::number(there)));
    QCOMPARE(prefixDifference(part, remotePart, there), QString());
    session->uploadPart(part, "sent.bin.part", there);
    QCOMPARE(prefixDifference(part, remotePart), QString());
  }
};

QTEST_MAIN(RemoteResumeTest)
#include "remote_resume_test.moc"
