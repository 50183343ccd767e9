// The SFTP session against OpenSSH's sshd started by the test, with HOME pointed at a folder
// of the test's own so that known_hosts, config and keys are the test's.
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTcpServer>
#include <QtTest>

#include "ftp/engine/SftpSession.h"
#include "ftp/engine/SshLogin.h"
#include "platform/NameBytes.h"
#include "tests/support/SshTestServer.h"
#include "tests/support/TestFiles.h"

using namespace pelftp::engine;

namespace {
// The fixed seed makes the content identical on each run. fillRange writes size/4 random 32-bit
// words, and any remaining tail bytes take the low byte of their index. For 100 MiB + 17, the
// first 100 MiB + 16 bytes are random, and the single byte left over is index 104857616, which is
// 0x10.
QByteArray randomBytes(qint64 size) {
  QByteArray bytes(size, Qt::Uninitialized);
  QRandomGenerator generator(0x5f7c);
  generator.fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
  for (qint64 i = size / 4 * 4; i < size; ++i) bytes[i] = char(i);
  return bytes;
}

// Gives 256 bytes holding 0 through 255 in order.
QByteArray everyByteValue() {
  QByteArray bytes;
  for (int value = 0; value < 256; ++value) bytes.append(char(value));
  return bytes;
}

// The message of the RemoteError that `call` ends with ("" when it ends without one).
template <class Call>
QString remoteErrorOf(Call call) {
  try {
    call();
  } catch (const RemoteError& error) {
    return error.message();
  }
  return {};
}
}  // namespace

class SftpSessionTest : public QObject {
  Q_OBJECT

  QTemporaryDir m_home;
  // Started in initTestCase; it serves every test except those that start their own server.
  SshTestServer m_server;
  ByteNamedTemporaryDir m_area;  // the folder the remote side works in (same machine)
  // Filled by the acceptUnknownHostKey callback of settingsFor, and cleared before each test by
  // init().
  QList<SftpHostKeyQuestion> m_questions;

  QString sshFolder() const { return m_home.filePath(QStringLiteral(".ssh")); }
  // Because initTestCase points HOME at m_home, this is the user known_hosts file inside the
  // test's folder.
  QString knownHosts() const { return sshFolder() + QStringLiteral("/known_hosts"); }

  // systemKnownHosts names a file that exists only while knownHostsFormsAreRead writes it, so the
  // machine's own system file never takes part. Every host-key question is recorded and accepted.
  SftpSettings settingsFor(quint16 port, const QString& host = QStringLiteral("127.0.0.1")) {
    SftpSettings settings;
    settings.host = host;
    settings.port = port;
    settings.user = currentUserName();
    settings.systemKnownHosts = m_home.filePath(QStringLiteral("no_system_known_hosts"));
    settings.connectTimeoutMs = 10000;
    settings.replyTimeoutMs = 10000;
    settings.acceptUnknownHostKey = [this](const SftpHostKeyQuestion& question) {
      m_questions << question;
      return true;
    };
    return settings;
  }
  SftpSettings settings() { return settingsFor(m_server.port()); }

  // A session logged in and standing in the work folder.
  std::unique_ptr<SftpSession> openSession() {
    auto session = std::make_unique<SftpSession>(settings());
    session->connectToServer();
    session->changeDir(m_area.path());
    return session;
  }

  // Builds the path as bytes, so names that are not valid UTF-8 can be written and read directly
  // on disk.
  QByteArray areaPath(const QByteArray& name) const { return m_area.bytes() + '/' + name; }

private slots:
  // HOME is replaced before any session runs, so ssh's config, keys and known_hosts come from
  // m_home. The private key is set to mode 0600 because OpenSSH ignores private key files that
  // others can read.
  void initTestCase() {
    SKIP_UNLESS_INSTALLED("sshd");
    qputenv("HOME", QFile::encodeName(m_home.path()));
    qunsetenv("SSH_AUTH_SOCK");
    QVERIFY2(m_server.start(), qPrintable(m_server.error()));
    QDir().mkpath(sshFolder());
    QVERIFY(QFile::copy(m_server.userKey(), sshFolder() + QStringLiteral("/id_ed25519")));
    ::chmod(QFile::encodeName(sshFolder() + QStringLiteral("/id_ed25519")).constData(), 0600);
  }

  void init() { m_questions.clear(); }
  // Each test starts with an empty work folder.
  void cleanup() { emptyFolderAt(m_area.bytes()); }

  // Covers three connections. The first refuses the unknown key: it fails with "not accepted" and
  // writes nothing. The second accepts the key, which must be appended in a form ssh-keygen -F can
  // find. The third must not ask at all.
  void unknownHostKeyIsAskedThenTrustedBySsh() {
    QFile::remove(knownHosts());
    {
      SftpSettings refusing = settings();
      refusing.acceptUnknownHostKey = [this](const SftpHostKeyQuestion& question) {
        m_questions << question;
        return false;
      };
      SftpSession session(refusing);
      QVERIFY(remoteErrorOf([&] { session.connectToServer(); }).contains(QStringLiteral("not accepted")));
      QVERIFY(!session.connected());
      QVERIFY(!QFile::exists(knownHosts()) || readFileBytes(knownHosts()).isEmpty());
    }
    QCOMPARE(m_questions.size(), 1);
    const SftpHostKeyQuestion asked = m_questions.first();
    QCOMPARE(asked.host, QStringLiteral("[127.0.0.1]:%1").arg(m_server.port()));
    QCOMPARE(asked.keyType, QStringLiteral("ED25519"));
    QCOMPARE(asked.fingerprint, m_server.hostKeyFingerprint());
    QVERIFY(asked.fingerprint.startsWith(QStringLiteral("SHA256:")));

    m_questions.clear();
    SftpSession session(settings());
    session.connectToServer();
    QVERIFY(session.connected());
    QCOMPARE(m_questions.size(), 1);
    // OpenSSH's own tool finds the appended entry.
    bool found = false;
    const QByteArray entry = runTool(QStringLiteral("ssh-keygen"),
                                     {QStringLiteral("-F"), asked.host, QStringLiteral("-f"), knownHosts()}, &found);
    QVERIFY2(found, entry.constData());
    QVERIFY(entry.contains("ssh-ed25519"));

    m_questions.clear();
    SftpSession again(settings());
    again.connectToServer();
    QVERIFY(m_questions.isEmpty());
  }

  void knownHostsFormsAreRead_data() {
    QTest::addColumn<QString>("form");
    QTest::newRow("hashed user entry") << "hashed";
    QTest::newRow("system file") << "system";
  }
  void knownHostsFormsAreRead() {
    QFETCH(QString, form);
    const QByteArray key = readFileBytes(m_server.hostKeyPublic()).split(' ').mid(0, 2).join(' ');
    const QByteArray line = "[127.0.0.1]:" + QByteArray::number(m_server.port()) + ' ' + key + '\n';
    SftpSettings chosen = settings();
    QFile::remove(knownHosts());
    if (form == QLatin1String("hashed")) {
      QVERIFY(writeFileBytes(knownHosts(), line));
      // ssh-keygen -H replaces host names with hashes, whose lines begin with "|1|", so the
      // session must match a hashed entry.
      runTool(QStringLiteral("ssh-keygen"), {QStringLiteral("-H"), QStringLiteral("-f"), knownHosts()});
      QVERIFY(readFileBytes(knownHosts()).startsWith("|1|"));
    } else {
      QVERIFY(writeFileBytes(chosen.systemKnownHosts, line));
    }
    SftpSession session(chosen);
    session.connectToServer();
    QVERIFY(session.connected());
    QVERIFY(m_questions.isEmpty());
    // The system file is removed so later tests meet this host as unknown again.
    QFile::remove(chosen.systemKnownHosts);
  }

  // Uses a second server that accepts the same user key. The first connection trusts its key after
  // one question. The server then restarts on the same port with a new key, and connecting must
  // fail with the change warning and the new fingerprint. It must ask nothing, emit no
  // connectedToServer and leave known_hosts byte for byte as it was.
  void changedHostKeyIsRefused() {
    SshTestServer server;
    QVERIFY2(server.start(), qPrintable(server.error()));
    server.authorize(m_server.userKey() + QStringLiteral(".pub"));
    {
      SftpSession first(settingsFor(server.port()));
      first.connectToServer();
    }
    QCOMPARE(m_questions.size(), 1);
    const QByteArray trusted = readFileBytes(knownHosts());
    QVERIFY(server.restartWithNewHostKey());
    SftpSession session(settingsFor(server.port()));
    QSignalSpy connectedSpy(&session, &RemoteFolder::connectedToServer);
    const QString message = remoteErrorOf([&] { session.connectToServer(); });
    QVERIFY2(message.contains(QStringLiteral("WARNING")) && message.contains(QStringLiteral("has changed")),
             qPrintable(message));
    QVERIFY(message.contains(server.hostKeyFingerprint()));
    QCOMPARE(m_questions.size(), 1);  // no question: nothing can override it
    QVERIFY(!session.connected());
    QCOMPARE(connectedSpy.count(), 0);
    QCOMPARE(readFileBytes(knownHosts()), trusted);
  }

  void keyFilePathsAsIdentityFileTakesThem_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    // HOME was pointed at m_home in initTestCase, so this is the test's folder, not the password
    // database's.
    const QString home = QDir::homePath();
    QTest::newRow("home alone") << "~" << home;
    QTest::newRow("in the home folder") << "~/.ssh/site key" << home + "/.ssh/site key";
    QTest::newRow("another user's") << "~root/k" << QString::fromLocal8Bit(::getpwnam("root")->pw_dir) + "/k";
    // A "~name" prefix for an unknown user, an absolute path and a tilde in the middle all stay as
    // typed.
    QTest::newRow("no such user stays") << "~no-such-user-28/k"
                                        << "~no-such-user-28/k";
    QTest::newRow("absolute") << "/etc/keys/k"
                              << "/etc/keys/k";
    QTest::newRow("tilde inside") << "keys/~k"
                                  << "keys/~k";
  }
  void keyFilePathsAsIdentityFileTakesThem() {
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QCOMPARE(expandHomeFolder(typed), expected);
  }

  void logsInAsSshDoes_data() {
    QTest::addColumn<QString>("way");
    QTest::newRow("default key file") << "default";
    QTest::newRow("agent") << "agent";
    QTest::newRow("profile key with passphrase") << "passphrase";
    QTest::newRow("Host of ~/.ssh/config") << "config";
    QTest::newRow("key file under ~") << "tilde";
    QTest::newRow("over ::1") << "ipv6";
  }
  // In every way except default and ipv6, the default key is moved aside, so only the way under
  // test can supply a usable key. The scope guard puts the key back and removes any config, even
  // when a QVERIFY or a skip returns early.
  void logsInAsSshDoes() {
    QFETCH(QString, way);
    const QString defaultKey = sshFolder() + QStringLiteral("/id_ed25519");
    const QString asideKey = m_home.filePath(QStringLiteral("aside_key"));
    SftpSettings chosen = settings();
    SshTestAgent agent;
    QStringList passphrasePrompts;
    if (way != QLatin1String("default") && way != QLatin1String("ipv6")) QVERIFY(QFile::rename(defaultKey, asideKey));
    auto restore = qScopeGuard([&] {
      if (QFile::exists(asideKey)) QFile::rename(asideKey, defaultKey);
      QFile::remove(sshFolder() + QStringLiteral("/config"));
    });
    if (way == QLatin1String("agent")) {
      SKIP_UNLESS_INSTALLED("ssh-agent");
      QVERIFY(agent.start());
      QVERIFY(agent.add(asideKey));
    } else if (way == QLatin1String("passphrase")) {
      const QString locked = m_home.filePath(QStringLiteral("locked_key"));
      runTool(QStringLiteral("ssh-keygen"),
              {QStringLiteral("-q"), QStringLiteral("-t"), QStringLiteral("ecdsa"), QStringLiteral("-N"),
               QStringLiteral("open sesame"), QStringLiteral("-f"), locked});
      // This new ecdsa key is locked with a passphrase; askPassphrase must be called exactly once
      // to open it.
      m_server.authorize(locked + QStringLiteral(".pub"));
      chosen.keyFile = locked;
      chosen.askPassphrase = [&](const QString& prompt) -> std::optional<QString> {
        passphrasePrompts << prompt;
        return QStringLiteral("open sesame");
      };
    } else if (way == QLatin1String("config")) {
      QVERIFY(writeFileBytes(sshFolder() + QStringLiteral("/config"),
                             "Host mysite\n  HostName 127.0.0.1\n  Port " + QByteArray::number(m_server.port()) +
                                 "\n  User " + currentUserName().toUtf8() + "\n  IdentityFile " +
                                 QFile::encodeName(asideKey) + "\n"));
      // The alias and the settings' port 22 and empty user do not lead to the test server. The
      // log-in can only succeed if the Host block's HostName, Port, User and IdentityFile are
      // used.
      chosen.host = QStringLiteral("mysite");
      chosen.port = 22;
      chosen.user.clear();
    } else if (way == QLatin1String("tilde")) {
      // $HOME, as ssh takes it: here the test's own home, not the password database's.
      chosen.keyFile = QStringLiteral("~/aside_key");
    } else if (way == QLatin1String("ipv6")) {
      // Uses the default key over the IPv6 loopback.
      chosen.host = QStringLiteral("::1");
    }
    SftpSession session(chosen);
    session.connectToServer();
    QVERIFY(session.connected());
    QVERIFY(!session.currentDir().isEmpty());
    if (way == QLatin1String("passphrase")) QCOMPARE(passphrasePrompts.size(), 1);
  }

  // With the default key moved aside and no agent, no key the server accepts is left, so the
  // server's refusal is reported.
  void noKeyTheServerTakesIsRefused() {
    const QString defaultKey = sshFolder() + QStringLiteral("/id_ed25519");
    const QString asideKey = m_home.filePath(QStringLiteral("aside_key"));
    QVERIFY(QFile::rename(defaultKey, asideKey));
    auto restore = qScopeGuard([&] { QFile::rename(asideKey, defaultKey); });
    SftpSession session(settings());
    const QString message = remoteErrorOf([&] { session.connectToServer(); });
    QVERIFY2(message.startsWith(QStringLiteral("Permission denied (publickey")), qPrintable(message));
    QVERIFY(!session.connected());
  }

  // The remote side is this machine, so files are made and checked directly inside m_area.
  // "<p>hi</p>" is 9 bytes. Removing a non-empty folder and entering a missing one must both fail.
  // The failed changeDir must leave currentDir unchanged, and after disconnecting, calls fail with
  // "Not connected".
  void browsesAndShapesFolders() {
    auto session = openSession();
    QCOMPARE(session->currentDir(), m_area.path());
    QVERIFY(session->list().isEmpty());
    session->makeDirectory(QStringLiteral("site"));
    QVERIFY(writeFileAt(areaPath("site/index.html"), "<p>hi</p>"));
    session->changeDir(QStringLiteral("site"));
    QCOMPARE(session->currentDir(), m_area.path() + QStringLiteral("/site"));
    RemoteListing listing = session->list();
    QCOMPARE(listing.size(), 1);
    QCOMPARE(listing[0].name, QStringLiteral("index.html"));
    QCOMPARE(listing[0].kind, RemoteKind::File);
    QCOMPARE(listing[0].size, 9);
    QVERIFY(listing[0].exactTime);
    QCOMPARE(listing[0].attributes.left(1), QStringLiteral("-"));
    session->rename(QStringLiteral("index.html"), QStringLiteral("home.html"));
    QCOMPARE(readFileAt(areaPath("site/home.html")), QByteArray("<p>hi</p>"));
    session->changeDir(QStringLiteral(".."));
    QCOMPARE(session->currentDir(), m_area.path());
    QVERIFY(remoteErrorOf([&] { session->removeDirectory(QStringLiteral("site")); }).size() > 0);
    QVERIFY(remoteErrorOf([&] { session->changeDir(QStringLiteral("missing")); }).contains(QStringLiteral("missing")));
    QCOMPARE(session->currentDir(), m_area.path());
    session->deleteFile(QStringLiteral("site/home.html"));
    session->removeDirectory(QStringLiteral("site"));
    QVERIFY(namesInFolder(m_area.bytes()).isEmpty());
    QSignalSpy disconnectedSpy(session.get(), &RemoteFolder::disconnected);
    session->disconnectFromServer();
    QCOMPARE(disconnectedSpy.count(), 1);
    QVERIFY(remoteErrorOf([&] { session->list(); }).contains(QStringLiteral("Not connected")));
  }

  void oddNamesAndLinks() {
    // Each file's content is its own name, so downloading one shows the listed name maps back to
    // the exact bytes. One name holds CR LF, one holds a lone 0xE9 byte, which is not valid UTF-8,
    // and one holds bytes above 0x7F.
    const QList<QByteArray> odd = {QByteArray("line\r\nbreak.txt"), QByteArray("caf\xE9.txt"),
                                   QByteArray("\xE2\x82\xAC uro.html")};
    for (const QByteArray& name : odd) QVERIFY(writeFileAt(areaPath(name), name));
    QDir().mkpath(m_area.path() + QStringLiteral("/folder"));
    // loop1 and loop2 point at each other, and "to folder" points at a real folder.
    QCOMPARE(::symlink("loop2", areaPath("loop1").constData()), 0);
    QCOMPARE(::symlink("loop1", areaPath("loop2").constData()), 0);
    QCOMPARE(::symlink("folder", areaPath("to folder").constData()), 0);
    auto session = openSession();
    const RemoteListing listing = session->list();
    // Seven entries: three files, the folder and three links.
    QCOMPARE(listing.size(), 7);
    for (const RemoteEntry& entry : listing) {
      const QByteArray bytes = platform::nameToBytes(entry.name);
      if (odd.contains(bytes)) {
        const QString local = m_home.filePath(QStringLiteral("odd.bin"));
        session->download(entry.name, local);
        QCOMPARE(readFileBytes(local), bytes);
      } else if (bytes.startsWith("loop") || bytes == "to folder") {
        QCOMPARE(entry.kind, RemoteKind::Link);
        QVERIFY(entry.attributes.startsWith(u'l'));
      }
    }
    // The lone 0xE9 byte is not valid UTF-8, so the name must be carried as raw bytes.
    QVERIFY(platform::holdsRawBytes(platform::nameFromBytes(odd[1])));
    auto target = [&](const QString& name) {
      for (const RemoteEntry& entry : listing)
        if (entry.name == name) return entry.linkTarget;
      return QString();
    };
    QCOMPARE(target(QStringLiteral("loop1")), QStringLiteral("loop2"));
    QCOMPARE(target(QStringLiteral("to folder")), QStringLiteral("folder"));
    // A loop of links ends in the server's error, and the session goes on.
    QVERIFY(!remoteErrorOf([&] { session->changeDir(QStringLiteral("loop1")); }).isEmpty());
    session->changeDir(QStringLiteral("to folder"));
    session->changeDir(QStringLiteral(".."));
    // 0xFF never occurs in UTF-8, so the upload only lands under the right name if the raw bytes
    // reach the server.
    const QString crlfName = platform::nameFromBytes("new\r\nname\xFF.txt");
    const QString source = m_home.filePath(QStringLiteral("source.txt"));
    QVERIFY(writeFileBytes(source, "up"));
    session->upload(source, crlfName, true);
    QCOMPARE(readFileAt(areaPath("new\r\nname\xFF.txt")), QByteArray("up"));
  }

  void transfersAreByteExact_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("viaTemporaryName");
    // Every row overwrites a longer existing file, so empty content checks that the old bytes are
    // truncated away. The 100 MiB + 17 row also exercises the tail bytes of randomBytes.
    QTest::newRow("every byte value") << everyByteValue() << true;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("empty via temporary name") << QByteArray() << true;
    QTest::newRow("100 MiB") << randomBytes(100 * 1024 * 1024 + 17) << true;
  }
  // Both destinations start with older, longer content, so the test checks the transfers replace
  // it. The last progress value must equal the full size. Only file.bin may remain remotely, and
  // no local part file may remain.
  void transfersAreByteExact() {
    QFETCH(QByteArray, content);
    QFETCH(bool, viaTemporaryName);
    const QString local = m_home.filePath(QStringLiteral("up.bin"));
    const QString back = m_home.filePath(QStringLiteral("down.bin"));
    QVERIFY(writeFileBytes(local, content));
    QVERIFY(writeFileBytes(back, "old local bytes"));
    QVERIFY(writeFileAt(areaPath("file.bin"), "old remote bytes"));
    auto session = openSession();
    QSignalSpy progressSpy(session.get(), &RemoteFolder::progress);
    session->upload(local, QStringLiteral("file.bin"), viaTemporaryName);
    QCOMPARE(readFileAt(areaPath("file.bin")), content);
    QCOMPARE(progressSpy.last().at(0).toLongLong(), content.size());
    session->download(QStringLiteral("file.bin"), back, content.size());
    QVERIFY(readFileBytes(back) == content);
    QCOMPARE(namesInFolder(m_area.bytes()), QList<QByteArray>{"file.bin"});
    QVERIFY(!QFile::exists(m_home.filePath(QStringLiteral(".down.bin.pelftp-part"))));
  }

  void temporaryNameStaysInTheTargetsFolder() {
    QCOMPARE(SftpSession::temporaryUploadName(QStringLiteral("a.html")), QStringLiteral(".a.html.pelftp-part"));
    QCOMPARE(SftpSession::temporaryUploadName(QStringLiteral("/srv/www/a.html")),
             QStringLiteral("/srv/www/.a.html.pelftp-part"));
    auto session = openSession();
    QDir().mkpath(m_area.path() + QStringLiteral("/www"));
    const QString local = m_home.filePath(QStringLiteral("page.html"));
    QVERIFY(writeFileBytes(local, "<p>new</p>"));
    session->upload(local, m_area.path() + QStringLiteral("/www/page.html"), true);
    QCOMPARE(readFileAt(areaPath("www/page.html")), QByteArray("<p>new</p>"));
    QCOMPARE(namesInFolder(areaPath("www")), QList<QByteArray>{"page.html"});
  }

  // Cancelling once progress passes 4 MiB must throw RemoteCancelled in both directions. The old
  // file on the receiving side is kept, no part file is left and the session stays connected. The
  // list of 2 is site.bin and big.bin.
  void cancelHalfWayKeepsBothSides() {
    const QByteArray big = randomBytes(100 * 1024 * 1024);
    const QString local = m_home.filePath(QStringLiteral("big.bin"));
    QVERIFY(writeFileBytes(local, big));
    QVERIFY(writeFileAt(areaPath("site.bin"), "old remote"));
    auto session = openSession();
    connect(session.get(), &RemoteFolder::progress, this, [&](qint64 done) {
      if (done > 4 * 1024 * 1024) session->cancel();
    });
    QVERIFY_THROWS_EXCEPTION(RemoteCancelled, session->upload(local, QStringLiteral("site.bin"), true));
    QCOMPARE(readFileAt(areaPath("site.bin")), QByteArray("old remote"));
    QCOMPARE(namesInFolder(m_area.bytes()), QList<QByteArray>{"site.bin"});
    QVERIFY(session->connected());

    QVERIFY(writeFileAt(areaPath("big.bin"), big));
    const QString old = m_home.filePath(QStringLiteral("old.bin"));
    QVERIFY(writeFileBytes(old, "old local"));
    QVERIFY_THROWS_EXCEPTION(RemoteCancelled, session->download(QStringLiteral("big.bin"), old));
    QCOMPARE(readFileBytes(old), QByteArray("old local"));
    QVERIFY(!QFile::exists(m_home.filePath(QStringLiteral(".old.bin.pelftp-part"))));
    QCOMPARE(session->list().size(), 2);  // the session goes on
  }

  // list() is called from inside the download's progress signal; the first refusal is kept and
  // must be the RemoteBusy message. The download itself still completes without throwing.
  void anotherCallWhileOneWaitsIsRefused() {
    QVERIFY(writeFileAt(areaPath("big.bin"), randomBytes(40 * 1024 * 1024)));
    auto session = openSession();
    QString refusal;
    connect(session.get(), &RemoteFolder::progress, this, [&] {
      if (refusal.isEmpty()) refusal = remoteErrorOf([&] { session->list(); });
    });
    session->download(QStringLiteral("big.bin"), m_home.filePath(QStringLiteral("b.bin")));
    QCOMPARE(refusal, RemoteBusy().message());
  }

  // Disconnecting from within progress stops the download with RemoteCancelled, and disconnected
  // is emitted once.
  void disconnectWhileATransferWaits() {
    QVERIFY(writeFileAt(areaPath("big.bin"), randomBytes(60 * 1024 * 1024)));
    auto session = openSession();
    QSignalSpy disconnectedSpy(session.get(), &RemoteFolder::disconnected);
    connect(session.get(), &RemoteFolder::progress, this, [&](qint64 done) {
      if (done > 0) session->disconnectFromServer();
    });
    QVERIFY_THROWS_EXCEPTION(RemoteCancelled, session->download(QStringLiteral("big.bin"), m_home.filePath("d.bin")));
    QVERIFY(!session->connected());
    QCOMPARE(disconnectedSpy.count(), 1);
  }

  void faultsEndWithAClearMessage_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("expected");
    QTest::newRow("server closes mid-transfer") << "close"
                                                << "Connection lost";
    QTest::newRow("server stalls mid-transfer") << "stall"
                                                << "No answer from the server";
  }
  // The relay sits between the session and the server and either closes or stalls the connection
  // during the download. replyTimeoutMs of 2000 lets a stall surface well within the 15-second
  // bound. The local file must keep "kept", no part file may remain, and the session must end
  // disconnected with one signal.
  void faultsEndWithAClearMessage() {
    QFETCH(QString, fault);
    QFETCH(QString, expected);
    QVERIFY(writeFileAt(areaPath("big.bin"), randomBytes(30 * 1024 * 1024)));
    FaultyRelay relay(m_server.port(), 8 * 1024 * 1024,
                      fault == QLatin1String("close") ? FaultyRelay::Fault::Close : FaultyRelay::Fault::Stall);
    // The relay's port is another known_hosts entry: the same key, asked once.
    SftpSettings chosen = settingsFor(relay.port());
    chosen.replyTimeoutMs = 2000;
    SftpSession session(chosen);
    session.connectToServer();
    session.changeDir(m_area.path());
    const QString old = m_home.filePath(QStringLiteral("kept.bin"));
    QVERIFY(writeFileBytes(old, "kept"));
    QSignalSpy disconnectedSpy(&session, &RemoteFolder::disconnected);
    QElapsedTimer clock;
    clock.start();
    const QString message = remoteErrorOf([&] { session.download(QStringLiteral("big.bin"), old); });
    QVERIFY2(message.contains(expected, Qt::CaseInsensitive), qPrintable(message));
    QVERIFY(clock.elapsed() < 15000);
    QCOMPARE(readFileBytes(old), QByteArray("kept"));
    QVERIFY(!QFile::exists(m_home.filePath(QStringLiteral(".kept.bin.pelftp-part"))));
    QVERIFY(!session.connected());
    QCOMPARE(disconnectedSpy.count(), 1);
  }

  // The TCP listener accepts but never sends an SSH banner. The 1500 ms connect timeout must end
  // the attempt with a time-out message in under 10 seconds.
  void silentServerTimesOut() {
    QTcpServer silent;  // accepts and never says a word
    QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
    SftpSettings chosen = settingsFor(silent.serverPort());
    chosen.connectTimeoutMs = 1500;
    SftpSession session(chosen);
    QElapsedTimer clock;
    clock.start();
    const QString message = remoteErrorOf([&] { session.connectToServer(); });
    QVERIFY2(message.contains(QStringLiteral("timed out"), Qt::CaseInsensitive) ||
                 message.contains(QStringLiteral("Timeout"), Qt::CaseInsensitive),
             qPrintable(message));
    QVERIFY(clock.elapsed() < 10000);
    QVERIFY(!session.connected());
  }

  // A server started without sftp accepts the log-in, and the refusal must be reported in exactly
  // these words.
  void refusedSubsystemIsReported() {
    SshTestServer server;
    SshTestServer::Options options;
    options.withSftp = false;
    QVERIFY2(server.start(options), qPrintable(server.error()));
    server.authorize(m_server.userKey() + QStringLiteral(".pub"));
    SftpSession session(settingsFor(server.port()));
    QCOMPARE(remoteErrorOf([&] { session.connectToServer(); }),
             QStringLiteral("The server refused the SFTP subsystem"));
    QVERIFY(!session.connected());
  }

  // Creates 100000 empty files directly on disk. The listing must hold exactly that many distinct
  // names, so "." and ".." are not counted, and the last name must be present.
  void hundredThousandEntries() {
    const QByteArray folder = areaPath("many");
    QDir().mkpath(QFile::decodeName(folder));
    for (int i = 0; i < 100000; ++i) {
      const QByteArray path = folder + "/f" + QByteArray::number(i);
      const int fd = ::open(path.constData(), O_CREAT | O_WRONLY, 0644);
      QVERIFY(fd >= 0);
      ::close(fd);
    }
    auto session = openSession();
    session->changeDir(QStringLiteral("many"));
    const RemoteListing listing = session->list();
    QCOMPARE(listing.size(), 100000);
    QSet<QString> names;
    for (const RemoteEntry& entry : listing) names.insert(entry.name);
    QCOMPARE(names.size(), 100000);
    QVERIFY(names.contains(QStringLiteral("f99999")));
  }
};

QTEST_MAIN(SftpSessionTest)
#include "sftp_session_test.moc"
