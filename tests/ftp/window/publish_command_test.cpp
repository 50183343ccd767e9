// `pelftp publish` as a script runs it: the program itself in a child process, with a
// settings folder, a password key and an ssh folder of the test's own, against pyftpdlib,
// vsftpd (plain and over TLS) and OpenSSH's sshd on loopback. The server's folder is read
// straight from the disk and compared with `diff -r`.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSslCertificate>
#include <QtTest>
#include <memory>

#include "ftp/engine/FtpClient.h"
#include "platform/NameBytes.h"
#include "platform/PasswordStore.h"
#include "platform/TIniFile.h"
#include "tests/support/FtpTestServers.h"
#include "tests/support/SshTestServer.h"
#include "tests/support/TestFiles.h"

using namespace platform;

namespace {

// The four servers each data-driven test runs against; every switch below handles all four, so its
// fallback return after the switch is only reached for a value outside the enum.
enum class Server { Pyftpd, Vsftpd, VsftpdTls, Sshd };

// What one run of the child left behind: its exit status and everything it wrote to both streams.
struct Run {
  // Stays -1 when the child did not end normally, for example when it was killed with SIGKILL (see
  // publish).
  int status = -1;
  QByteArray out, err;
};

// What a folder holds, as find shows it: path, size and time of each entry, sorted.
QByteArray treeListing(const QString& folder) {
  // %P is the path relative to the folder, %y the type, %s the size and %T@ the modification time
  // in seconds with fraction; -mindepth 1 leaves out the folder itself. Comparing two listings
  // therefore catches a rewritten file even when its bytes are unchanged, which diff -r would not.
  QProcess find;
  find.start(QStringLiteral("find"), {folder, QStringLiteral("-mindepth"), QStringLiteral("1"),
                                      QStringLiteral("-printf"), QStringLiteral("%P %y %s %T@\\n")});
  find.waitForFinished(30000);
  QList<QByteArray> lines = find.readAllStandardOutput().split('\n');
  // Sorting removes find's directory order from the comparison; the empty piece after the final
  // newline sorts first and takes part in every comparison alike.
  std::sort(lines.begin(), lines.end());
  return lines.join('\n');
}

// The stopped uploads' temporary files under `folder`.
QByteArray leftoverParts(const QString& folder) {
  QProcess find;
  // -name matches at any depth and also matches dot names such as ".movie.bin.pelftp-part", so an
  // empty result means no part file is left anywhere under the folder.
  find.start(QStringLiteral("find"), {folder, QStringLiteral("-name"), QStringLiteral("*.pelftp-part")});
  find.waitForFinished(30000);
  return find.readAllStandardOutput();
}

// `diff -r` of the two trees: "" when equal.
QByteArray treeDifference(const QString& a, const QString& b) {
  QProcess diff;
  diff.start(QStringLiteral("diff"), {QStringLiteral("-r"), a, b});
  diff.waitForFinished(60000);
  // diff exits 0 only when the trees are equal; 1 for differences, 2 for trouble, or a crash all
  // fall through and give non-empty text, so the callers' isEmpty check fails.
  if (diff.exitStatus() == QProcess::NormalExit && diff.exitCode() == 0) return {};
  const QByteArray said = diff.readAllStandardOutput() + diff.readAllStandardError();
  // A failing diff that printed nothing must still count as a difference, hence the fixed text;
  // left(2000) keeps the failure message short.
  return said.isEmpty() ? QByteArray("diff failed") : said.left(2000);
}

// The lines of `out` that start with one of the words, sorted.
QList<QByteArray> linesStartingWith(const QByteArray& out, const QList<QByteArray>& words) {
  QList<QByteArray> found;
  for (const QByteArray& line : out.split('\n'))
    for (const QByteArray& word : words)
      if (line.startsWith(word + ' ')) found << line.simplified();
  std::sort(found.begin(), found.end());
  return found;
}

// The site every server gets: three levels, 300 files, a 0-byte file, a dot file (which
// vsftpd's plain listing leaves out), an empty folder, names with blanks and with the byte
// E9 (not UTF-8).
void writeSite(const QByteArray& root) {
  // The empty entry is the root itself. Each folder follows its parent because mkdir makes one
  // level only; mkdir results are not checked.
  const QList<QByteArray> folders{"", "level one/", "level one/two/", "pages/", "pages/caf\xE9 s/"};
  for (const QByteArray& folder : folders) ::mkdir((root + '/' + folder).constData(), 0755);
  // 298 numbered files plus empty.html and .htaccess make the 300 files counted by the tests.
  // Files go round the five folders: i=0 to the root, i=1 to "level one/", i=4 to "pages/caf\xE9
  // s/", i=5 back to the root.
  for (int i = 0; i < 298; ++i) {
    const QByteArray folder = folders[i % folders.size()];
    // A multiple of 7 gets blanks in its name before the E9 rule is tried. For example, i=77 gives
    // "page 77.html", i=22 gives "caf\xE9-22.htm" in "level one/two/", and i=4 gives "p4.html" in
    // "pages/caf\xE9 s/", the file the change test deletes.
    const QByteArray name = i % 7 == 0    ? "page " + QByteArray::number(i) + ".html"
                            : i % 11 == 0 ? "caf\xE9-" + QByteArray::number(i) + ".htm"
                                          : "p" + QByteArray::number(i) + ".html";
    // Sizes differ per file. i=1 writes "<p>page 1</p>\n" (14 bytes) plus 37 x's, so level
    // one/p1.html is 51 bytes, the size its "sent" line reports in the change test.
    writeFileAt(root + '/' + folder + name, "<p>page " + QByteArray::number(i) + "</p>\n" + QByteArray(i * 37, 'x'));
  }
  writeFileAt(root + "/empty.html", QByteArray());
  writeFileAt(root + "/.htaccess", "Options -Indexes\n");
  ::mkdir((root + "/level one/nothing yet").constData(), 0755);
}

}  // namespace

// Lets QTest::addColumn<Server> and QFETCH carry the enum through the data tables.
Q_DECLARE_METATYPE(Server)

class PublishCommandTest : public QObject {
  Q_OBJECT

  QTemporaryDir m_settings;  // ftpcon.ini, pelftp.ini
  // Given to the child as XDG_CONFIG_HOME, and set for this process in initTestCase, so both sides
  // look in the same place.
  QTemporaryDir m_config;    // XDG_CONFIG_HOME: the password key
  // The child's HOME, so known_hosts written by trustServers sits in the .ssh the child sees.
  QTemporaryDir m_home;      // HOME: .ssh
  QTemporaryDir m_sftpArea;  // where sshd's sessions write
  // Path of the certificate vsftpd over TLS is started with; trustServers and the untrusted row
  // take its fingerprint from it.
  QString m_cert;
  RealFtpServer m_pyftpd;
  VsftpdServer m_vsftpd;
  VsftpdServer m_vsftpdTls;
  SshTestServer m_sshd;
  // Replaced by freshSite for every test row; writeProfile stores its path, so it must exist
  // before any profile is written.
  std::unique_ptr<ByteNamedTemporaryDir> m_site;

  QString sshFolder() const { return m_home.filePath(QStringLiteral(".ssh")); }

  // One name serves as the ftpcon.ini section, the profile argument of publish and the name of the
  // .queue file under publish/.
  static QString profileName(Server server) {
    switch (server) {
      case Server::Pyftpd:
        return QStringLiteral("pyftpdlib");
      case Server::Vsftpd:
        return QStringLiteral("vsftpd");
      case Server::VsftpdTls:
        return QStringLiteral("vsftpd TLS");
      case Server::Sshd:
        return QStringLiteral("sshd");
    }
    return {};
  }

  // The server's copy of the site, as its disk has it, and its path as the server names it.
  QString serverSite(Server server) const {
    switch (server) {
      case Server::Pyftpd:
        return m_pyftpd.root() + QStringLiteral("/site");
      case Server::Vsftpd:
        return m_vsftpd.root() + QStringLiteral("/upload/site");
      case Server::VsftpdTls:
        return m_vsftpdTls.root() + QStringLiteral("/upload/site");
      case Server::Sshd:
        return m_sftpArea.filePath(QStringLiteral("site"));
    }
    return {};
  }
  // The FTP servers see paths from their own root, so the path differs from the disk path; sshd
  // sessions see the real file system, so for sshd the remote path equals the disk path.
  QString remoteSite(Server server) const {
    switch (server) {
      case Server::Pyftpd:
        return QStringLiteral("/site");
      case Server::Vsftpd:
      case Server::VsftpdTls:
        return QStringLiteral("/upload/site");
      case Server::Sshd:
        return serverSite(server);
    }
    return {};
  }

  // Rewrites one section of the shared ftpcon.ini. The default is the test server's real password;
  // passing another, as the wrong-password row does, makes the login fail. The vsftpd rows log in
  // as anonymous without a password, and sshd uses the current user with the server's user key.
  void writeProfile(Server server, const QString& password = RealFtpServer::Password) {
    TIniFile ini(m_settings.filePath(QStringLiteral("ftpcon.ini")));
    const QString section = profileName(server);
    const PasswordStore passwords;
    switch (server) {
      case Server::Pyftpd:
        ini.WriteString(section, QStringLiteral("Host"), m_pyftpd.hostAndPort());
        ini.WriteString(section, QStringLiteral("UserID"), RealFtpServer::User);
        // Stored through PasswordStore rather than as typed, so the child must read it with a key
        // from the same XDG_CONFIG_HOME.
        ini.WriteString(section, QStringLiteral("Password"), passwords.protect(password));
        ini.WriteString(section, QStringLiteral("Passive"), QStringLiteral("1"));
        break;
      case Server::Vsftpd:
      case Server::VsftpdTls:
        ini.WriteString(section, QStringLiteral("Host"),
                        (server == Server::Vsftpd ? m_vsftpd : m_vsftpdTls).hostAndPort());
        ini.WriteString(section, QStringLiteral("UserID"), QStringLiteral("anonymous"));
        ini.WriteString(section, QStringLiteral("Passive"), QStringLiteral("1"));
        // Only the TLS row sets Encryption; the plain vsftpd row leaves the key unset.
        if (server == Server::VsftpdTls)
          ini.WriteString(section, QStringLiteral("Encryption"), QStringLiteral("Required"));
        break;
      case Server::Sshd:
        ini.WriteString(section, QStringLiteral("Protocol"), QStringLiteral("SFTP"));
        ini.WriteString(section, QStringLiteral("Host"), QStringLiteral("127.0.0.1"));
        ini.WriteString(section, QStringLiteral("Port"), QString::number(m_sshd.port()));
        ini.WriteString(section, QStringLiteral("UserID"), currentUserName());
        ini.WriteString(section, QStringLiteral("KeyFile"), m_sshd.userKey());
        break;
    }
    ini.WriteString(section, QStringLiteral("Directory"), m_site->path());
  }

  // The server's identity, as a user who accepted it once in the window would have it.
  void trustServers(bool trusted) {
    const QString pelftpIni = m_settings.filePath(QStringLiteral("pelftp.ini"));
    QFile::remove(pelftpIni);
    QFile::remove(sshFolder() + QStringLiteral("/known_hosts"));
    if (!trusted) return;
    const QString host = m_vsftpdTls.hostAndPort();
    const QString port = host.section(u':', -1);
    TIniFile(pelftpIni).WriteString(
        QStringLiteral("Certificates"), QStringLiteral("127.0.0.1,") + port,
        pelftp::engine::FtpClient::fingerprintOf(QSslCertificate::fromPath(m_cert).value(0)));
    const QByteArray key = readFileBytes(m_sshd.hostKeyPublic()).trimmed();
    // The bracketed "[host]:port" form is the known_hosts form for a server on a port other than
    // 22.
    writeFileBytes(sshFolder() + QStringLiteral("/known_hosts"),
                   "[127.0.0.1]:" + QByteArray::number(m_sshd.port()) + ' ' + key + '\n');
  }

  // Runs the built program with the profile, the local site, the remote site and --settings,
  // followed by extra. meanwhile runs on this thread once the child has started and must return
  // before the wait for the end begins, which allows up to 240 s.
  Run publish(Server server, const QStringList& extra = {}, const std::function<void(QProcess&)>& meanwhile = {}) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), m_home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_config.path());
    process.setProcessEnvironment(environment);
    QStringList arguments{QStringLiteral("publish"), profileName(server),          m_site->path(),
                          remoteSite(server),        QStringLiteral("--settings"), m_settings.path()};
    process.start(qEnvironmentVariable("ORVANE_BINARY_DIR") + QStringLiteral("/pelftp"), arguments + extra);
    if (meanwhile && process.waitForStarted(10000)) meanwhile(process);
    process.waitForFinished(240000);
    Run run;
    // A killed or crashed child maps to -1; the kill test relies on this to tell the kill apart
    // from any exit code.
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
  }

  bool serverRunning(Server server) const {
    switch (server) {
      case Server::Pyftpd:
        return m_pyftpd.port() != 0;
      case Server::Vsftpd:
        return m_vsftpd.error().isEmpty();
      case Server::VsftpdTls:
        return m_vsftpdTls.error().isEmpty();
      case Server::Sshd:
        return m_sshd.port() != 0;
    }
    return false;
  }

  // The same four rows for each data-driven test; the row names match the profile names.
  static void addServers() {
    QTest::addColumn<Server>("server");
    QTest::newRow("pyftpdlib") << Server::Pyftpd;
    QTest::newRow("vsftpd") << Server::Vsftpd;
    QTest::newRow("vsftpd TLS") << Server::VsftpdTls;
    QTest::newRow("sshd") << Server::Sshd;
  }

  // A fresh local site and an empty server folder, with trusted identities.
  void freshSite(Server server) {
    m_site = std::make_unique<ByteNamedTemporaryDir>();
    writeSite(m_site->bytes());
    emptyFolderAt(QFile::encodeName(serverSite(server)));
    ::rmdir(QFile::encodeName(serverSite(server)).constData());
    QDir(m_settings.filePath(QStringLiteral("publish"))).removeRecursively();
    trustServers(true);
    writeProfile(server);
  }

private slots:
  void initTestCase() {
    // Set before any PasswordStore is made in this process, so writeProfile here and the child use
    // the same XDG_CONFIG_HOME.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
    // known_hosts is written into this folder by trustServers, and it must exist first.
    QDir().mkpath(sshFolder());
    QVERIFY(QFile::exists(qEnvironmentVariable("ORVANE_BINARY_DIR") + QStringLiteral("/pelftp")));
    // Made before vsftpd over TLS starts, because that start takes the certificate's path.
    m_cert = makeTestCertificate(m_home.path());
    RealFtpServer::Options plain;
    // pyftpdlib is started with byteNames set because the site holds names with the byte E9.
    plain.byteNames = true;
    QVERIFY2(m_pyftpd.start(plain), qPrintable(m_pyftpd.error()));
    QVERIFY2(m_vsftpd.start(QStringLiteral("127.0.0.1"), QString()), qPrintable(m_vsftpd.error()));
    QVERIFY2(m_vsftpdTls.start(QStringLiteral("127.0.0.1"), m_cert), qPrintable(m_vsftpdTls.error()));
    QVERIFY2(m_sshd.start(), qPrintable(m_sshd.error()));
  }

  void publishesAWholeSiteAndThenNothing_data() { addServers(); }
  // The first run must send everything and match the local tree. The second run must send, make
  // and delete nothing and leave every size and time on the server as it was.
  void publishesAWholeSiteAndThenNothing() {
    QFETCH(Server, server);
    freshSite(server);
    const Run first = publish(server);
    // On failure the message shows standard error and the last 3000 bytes of standard output.
    QVERIFY2(first.status == 0, (first.err + first.out.right(3000)).constData());
    // The isEmpty result decides; the second diff only builds the failure message.
    QVERIFY2(treeDifference(m_site->path(), serverSite(server)).isEmpty(),
             treeDifference(m_site->path(), serverSite(server)).constData());
    // 298 numbered files plus empty.html and .htaccess: every file, including the 0-byte one and
    // the dot file.
    QCOMPARE(linesStartingWith(first.out, {"sent"}).size(), 300);
    QVERIFY(first.out.contains("made     level one/nothing yet/"));
    // The output shows the E9 byte as the four characters \xE9; the doubled backslash in the
    // literal is that text.
    QVERIFY(first.out.contains("sent     pages/caf\\xE9 s/"));
    QCOMPARE(leftoverParts(serverSite(server)), QByteArray());

    const QByteArray before = treeListing(serverSite(server));
    const Run second = publish(server);
    QVERIFY2(second.status == 0, second.err.constData());
    QCOMPARE(linesStartingWith(second.out, {"sent", "made", "deleted", "FAILED"}), QList<QByteArray>());
    QVERIFY2(second.out.contains(": 0 files sent"), second.out.constData());
    QCOMPARE(treeListing(serverSite(server)), before);
  }

  void listsAndFixesOneChangedAndOneDeletedFile_data() { addServers(); }
  // After a full publish, one file is altered without changing its size and another is deleted. A
  // dry run with --delete must list exactly those two and leave the server untouched. A real run
  // with --delete must then do exactly those two and leave equal trees.
  void listsAndFixesOneChangedAndOneDeletedFile() {
    QFETCH(Server, server);
    freshSite(server);
    QCOMPARE(publish(server).status, 0);
    const QByteArray site = m_site->bytes();
    // The same size, a later time: only the time (or the record) tells it changed.
    const QByteArray changed = site + "/level one/p1.html";
    QByteArray bytes = readFileAt(changed);
    // One byte replaced, so the size stays 51 bytes and the content differs.
    bytes[0] = 'X';
    QVERIFY(writeFileAt(changed, bytes));
    // The access time is left alone (UTIME_OMIT) and the modification time is set 120 s ahead with
    // 0 ns, so the local file is later than the copy the first run put on the server.
    const struct timespec later[2] = {{0, UTIME_OMIT}, {::time(nullptr) + 120, 0}};
    QCOMPARE(::utimensat(AT_FDCWD, changed.constData(), later, 0), 0);
    QCOMPARE(::unlink((site + "/pages/caf\xE9 s/p4.html").constData()), 0);

    const QByteArray before = treeListing(serverSite(server));
    const Run dry = publish(server, {QStringLiteral("--dry-run"), QStringLiteral("--delete")});
    QVERIFY2(dry.status == 0, dry.err.constData());
    const QList<QByteArray> expected{"changed level one/p1.html",
                                     "delete pages/caf\\xE9 s/p4.html (only on the server)"};
    // "delete" lines appear here only because --delete was given; the expected list has exactly
    // these two lines, so no other file may show as new, changed or kept.
    QCOMPARE(linesStartingWith(dry.out, {"new", "changed", "delete", "kept"}), expected);
    QCOMPARE(treeListing(serverSite(server)), before);

    // The sent line reports the size in bytes: 14 bytes of header plus 37 x's give "(51 B)".
    const Run fix = publish(server, {QStringLiteral("--delete")});
    QVERIFY2(fix.status == 0, fix.err.constData());
    const QList<QByteArray> done{"deleted pages/caf\\xE9 s/p4.html",
                                 "sent level one/p1.html (" + QByteArray::number(bytes.size()) + " B)"};
    QCOMPARE(linesStartingWith(fix.out, {"sent", "deleted", "made", "FAILED"}), done);
    QVERIFY2(treeDifference(m_site->path(), serverSite(server)).isEmpty(),
             treeDifference(m_site->path(), serverSite(server)).constData());
  }

  void aKilledPublishFinishesOnTheNextRun_data() { addServers(); }
  // A big upload is killed with SIGKILL while its part file is growing. The next plain run must
  // complete it, leave no part file on either side, and remove the profile's queue file.
  void aKilledPublishFinishesOnTheNextRun() {
    QFETCH(Server, server);
    freshSite(server);
    // Big enough to be caught half-way, over the size that goes on from its part.
    QByteArray big(96 * 1024 * 1024, Qt::Uninitialized);
    // Only the first byte of each 4096-byte block is set, to the block number truncated to char;
    // the file is written once, and the server copy is compared with that same file.
    for (qsizetype i = 0; i < big.size(); i += 4096) big[i] = char(i / 4096);
    QVERIFY(writeFileAt(m_site->bytes() + "/level one/two/movie.bin", big));
    // Frees the 96 MiB before the child runs.
    big.clear();
    const QString partOnServer = serverSite(server) + QStringLiteral("/level one/two/.movie.bin.pelftp-part");
    bool caught = false;
    const Run killed = publish(server, {}, [&](QProcess& process) {
      QElapsedTimer clock;
      clock.start();
      while (clock.elapsed() < 60000 && process.state() == QProcess::Running) {
        // Polled every 5 ms for up to 60 s; SIGKILL once the part passes 8 MiB gives the child no
        // chance to clean up.
        if (QFileInfo(partOnServer).size() > 8 * 1024 * 1024) {
          ::kill(pid_t(process.processId()), SIGKILL);
          caught = true;
          break;
        }
        QTest::qWait(5);
      }
    });
    QVERIFY2(caught, "the big file was not caught half-way");
    // SIGKILL is not a normal exit, so publish reports -1.
    QCOMPARE(killed.status, -1);
    QVERIFY(QFileInfo::exists(partOnServer));

    const Run again = publish(server);
    QVERIFY2(again.status == 0, again.err.constData() + again.out);
    QVERIFY(again.out.contains("sent     level one/two/movie.bin"));
    QVERIFY2(treeDifference(m_site->path(), serverSite(server)).isEmpty(),
             treeDifference(m_site->path(), serverSite(server)).constData());
    QCOMPARE(leftoverParts(serverSite(server)), QByteArray());
    QCOMPARE(leftoverParts(m_site->path()), QByteArray());
    QVERIFY(!QFile::exists(m_settings.filePath(QStringLiteral("publish/") + profileName(server) + ".queue")));
  }

  // Every failure is told in words on standard error and ends with status 1.
  void failuresEndWithAMessageAndStatusOne_data() {
    QTest::addColumn<Server>("server");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("told");
    QTest::newRow("wrong password") << Server::Pyftpd << "password"
                                    << "Cannot connect";
    QTest::newRow("unknown host key") << Server::Sshd << "untrusted"
                                      << "fingerprint";
    QTest::newRow("unknown certificate") << Server::VsftpdTls << "untrusted"
                                         << "not trusted";
    QTest::newRow("missing local folder") << Server::Vsftpd << "no folder"
                                          << "does not exist";
    QTest::newRow("unknown profile") << Server::Vsftpd << "no profile"
                                     << "No profile named";
    QTest::newRow("server drops the connection") << Server::Vsftpd << "drop"
                                                 << "connection was lost";
  }
  void failuresEndWithAMessageAndStatusOne() {
    QFETCH(Server, server);
    QFETCH(QString, fault);
    QFETCH(QString, told);
    freshSite(server);
    QStringList extra;
    std::function<void(QProcess&)> meanwhile;
    // Overwrites the good password written by freshSite for the same section.
    if (fault == u"password") writeProfile(server, QStringLiteral("not the password"));
    if (fault == u"untrusted") trustServers(false);
    if (fault == u"no folder") {
      // The local site is emptied and removed while the profile still names its path.
      emptyFolderAt(m_site->bytes());
      ::rmdir(m_site->bytes().constData());
    }
    // A second --settings naming m_home, into which no ftpcon.ini is written.
    if (fault == u"no profile") extra << QStringLiteral("--settings") << m_home.path();
    const QString partOnServer = serverSite(server) + QStringLiteral("/.movie.bin.pelftp-part");
    if (fault == u"drop") {
      // 128 MiB gives time to drop the sessions mid-upload; the drop row uses plain vsftpd, the
      // only server whose sessions are dropped here.
      QVERIFY(writeFileAt(m_site->bytes() + "/movie.bin", QByteArray(128 * 1024 * 1024, 'm')));
      meanwhile = [&](QProcess& process) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 60000 && process.state() == QProcess::Running) {
          // The sessions are dropped once the part file passes 4 MiB, polling every 5 ms for up to
          // 60 s.
          if (QFileInfo(partOnServer).size() > 4 * 1024 * 1024) {
            m_vsftpd.dropSessions();
            break;
          }
          QTest::qWait(5);
        }
      };
    }
    // Taken after the fault is set up, so only the publish run itself is compared.
    const QByteArray before = treeListing(serverSite(server));
    const Run run = publish(server, extra, meanwhile);
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains(told.toUtf8()), run.err.constData());
    if (fault == u"untrusted") {
      // A trust failure must also show the identity that was refused: sshd's host key fingerprint,
      // or the certificate fingerprint computed the same way trustServers does.
      const QString fingerprint =
          server == Server::Sshd ? m_sshd.hostKeyFingerprint()
                                 : pelftp::engine::FtpClient::fingerprintOf(QSslCertificate::fromPath(m_cert).value(0));
      QVERIFY2(run.err.contains(fingerprint.toUtf8()), run.err.constData());
    }
    // Skipped for the drop row, where the interrupted upload may have left a part file on the
    // server.
    if (fault != u"drop") QCOMPARE(treeListing(serverSite(server)), before);
    // The real name never holds half a file.
    QVERIFY(!QFile::exists(serverSite(server) + QStringLiteral("/movie.bin")));
  }

  void dryRunOnAnEmptyServerChangesNothing() {
    freshSite(Server::Sshd);
    const Run dry = publish(Server::Sshd, {QStringLiteral("--dry-run")});
    QVERIFY2(dry.status == 0, dry.err.constData());
    // The five folders are level one, level one/two, pages, pages/caf\xE9 s and level one/nothing
    // yet; the root is not counted.
    QCOMPARE(linesStartingWith(dry.out, {"new"}).size(), 300 + 5);  // the files, and the folders
    // freshSite removed this folder, so its absence shows the dry run made nothing.
    QVERIFY(!QFileInfo::exists(serverSite(Server::Sshd)));
    QVERIFY(dry.out.contains("nothing was changed"));
  }
};

QTEST_GUILESS_MAIN(PublishCommandTest)
#include "publish_command_test.moc"
