// The protocol of a connection: the Connect dialog's choice of FTP, FTP over TLS or SFTP, its
// port box and key file, how a profile keeps them, and the session the window makes from them.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "ftp/window/ConnectionProfile.h"
#include "ftp/window/cdlgConnect.h"
#include "ftp/window/cftp.h"
#include "platform/TIniFile.h"
#include "tests/support/DialogQueue.h"
#include "tests/support/FakeUi.h"
#include "tests/support/FtpTestServers.h"
#include "tests/support/TestFiles.h"

using namespace platform;
using namespace pelftp;
using engine::FtpEncryption;

// The slots share m_dir as well. storedProtocols overwrites ftpcon.ini for each row, and
// keysWrittenOnlyOnceUsed deletes it first, so earlier profiles cannot leak into those checks.
class ConnectionProtocolTest : public QObject {
  Q_OBJECT
private slots:
  void choosingAProtocol_data();
  void choosingAProtocol();
  void encryptionAndFtpChoicesFollowEachOther();
  void keysWrittenOnlyOnceUsed();
  void storedProtocols_data();
  void storedProtocols();
  void hostAndPort_data();
  void hostAndPort();
  void connectsThroughThePortBox();
  void sftpProfileWithNoServerFailsClearly();

private:
  // A new TDlgConnect on the shared folder. Like the other test's helper, it reads the last
  // connection and the profiles left there.
  std::unique_ptr<TDlgConnect> dialog() const {
    return std::make_unique<TDlgConnect>(app(), nullptr, PasswordStore(m_dir.filePath("config/password.key")));
  }
  QString app() const { return m_dir.path() + "/"; }
  QString profiles() const { return app() + "ftpcon.ini"; }
  QTemporaryDir m_dir;
  FakeUi m_ui;
};

void ConnectionProtocolTest::choosingAProtocol_data() {
  QTest::addColumn<int>("from");
  QTest::addColumn<QString>("port");
  QTest::addColumn<int>("to");
  QTest::addColumn<QString>("portAfter");
  QTest::addColumn<int>("encryptionAfter");
  QTest::addColumn<bool>("sftpFields");  // key file on, passive mode and encryption off
  // The slots set combo boxes by enum value, so cbProtocol must list protocols in Protocol's order
  // and cbEncryption in FtpEncryption's order.
  const int ftp = int(Protocol::Ftp), tls = int(Protocol::FtpOverTls), sftp = int(Protocol::Sftp);
  const int none = int(FtpEncryption::None), required = int(FtpEncryption::Required);
  // An empty port box is filled with SFTP's 22.
  QTest::newRow("SFTP fills an empty port box") << ftp << "" << sftp << "22" << none << true;
  // A port equal to FTP's default, 21, is treated as a default and swapped for 22.
  QTest::newRow("SFTP replaces FTP's port") << ftp << "21" << sftp << "22" << none << true;
  // Any other port counts as the user's own and is left alone when the protocol changes.
  QTest::newRow("SFTP keeps a port of the user's") << ftp << "2222" << sftp << "2222" << none << true;
  // Going back, 22 is swapped for 21 by the same rule run the other way.
  QTest::newRow("back to FTP from SFTP's port") << sftp << "22" << ftp << "21" << none << false;
  QTest::newRow("back to FTP keeps an own port") << sftp << "2200" << ftp << "2200" << none << false;
  // FTP over TLS forces encryption to Required but leaves an empty port box empty.
  QTest::newRow("FTP over TLS requires TLS") << ftp << "" << tls << "" << required << false;
  // 990 is neither 21 nor 22, so it is kept. Encryption drops back to None because FTP is plain.
  QTest::newRow("FTP is plain") << tls << "990" << ftp << "990" << none << false;
}

void ConnectionProtocolTest::choosingAProtocol() {
  QFETCH(int, from);
  QFETCH(QString, port);
  QFETCH(int, to);
  QFETCH(QString, portAfter);
  QFETCH(int, encryptionAfter);
  QFETCH(bool, sftpFields);
  auto d = dialog();
  // "From" is chosen before the port is typed. Choosing it afterwards could rewrite the port under
  // the rules above and spoil the row.
  d->cbProtocol->setCurrentIndex(from);
  d->EditPort->setText(port);
  d->cbProtocol->setCurrentIndex(to);
  QCOMPARE(int(d->protocol()), to);
  QCOMPARE(d->EditPort->text(), portAfter);
  QCOMPARE(int(d->encryption()), encryptionAfter);
  QCOMPARE(d->EditKeyFile->isEnabled(), sftpFields);
  QCOMPARE(d->cbPassive->isEnabled(), !sftpFields);
  QCOMPARE(d->cbEncryption->isEnabled(), !sftpFields);
  // profile() must carry the protocol now shown, not the one shown when the dialog opened.
  QCOMPARE(int(d->profile().protocol), to);
}

// The two combo boxes drive each other. Any encryption other than None makes the protocol FTP over
// TLS, and None makes it FTP.
void ConnectionProtocolTest::encryptionAndFtpChoicesFollowEachOther() {
  auto d = dialog();
  d->cbEncryption->setCurrentIndex(int(FtpEncryption::IfOffered));
  QCOMPARE(d->protocol(), Protocol::FtpOverTls);
  // Choosing FTP over TLS again keeps the TLS choice made.
  d->cbProtocol->setCurrentIndex(int(Protocol::FtpOverTls));
  // Choosing the protocol that is already shown must not reset IfOffered to the Required that a
  // fresh switch to FTP over TLS would give.
  QCOMPARE(d->encryption(), FtpEncryption::IfOffered);
  d->cbEncryption->setCurrentIndex(int(FtpEncryption::None));
  QCOMPARE(d->protocol(), Protocol::Ftp);
}

void ConnectionProtocolTest::keysWrittenOnlyOnceUsed() {
  // Removing ftpcon.ini means "plain" starts in an empty file, so the absent keys cannot have come
  // from another slot.
  QFile::remove(profiles());
  auto d = dialog();
  d->btnNewClick();
  d->CBProfile->setEditText("plain");
  d->EditHostName->setText("ftp.example.org");
  d->btnSaveClick();
  const TIniFile ini(profiles());
  // A profile saved with FTP and an empty port writes none of these three keys. Profiles that
  // never used them stay as before.
  for (const char* key : {"Protocol", "Port", "KeyFile"}) QVERIFY2(!ini.ValueExists("plain", key), key);

  // "shell" is saved without pressing New, so it starts from the fields of "plain" and differs
  // only in protocol and key file.
  d->CBProfile->setEditText("shell");
  d->cbProtocol->setCurrentIndex(int(Protocol::Sftp));
  d->EditKeyFile->setText("/home/u/.ssh/site_ed25519");
  d->btnSaveClick();
  // One TIniFile object is read after several saves. The test expects each ReadString to see the
  // file as it is at that moment.
  QCOMPARE(ini.ReadString("shell", "Protocol", ""), QString("SFTP"));
  // The port box was empty when SFTP was chosen, so it was filled with 22, and that value is what
  // gets stored.
  QCOMPARE(ini.ReadString("shell", "Port", ""), QString("22"));
  QCOMPARE(ini.ReadString("shell", "KeyFile", ""), QString("/home/u/.ssh/site_ed25519"));

  // Once there, a key follows the choice back.
  d->cbProtocol->setCurrentIndex(int(Protocol::Ftp));
  // Switching to FTP swaps 22 back to 21. Because "shell" already has the keys, they are rewritten
  // as FTP and 21 rather than dropped.
  d->btnSaveClick();
  QCOMPARE(ini.ReadString("shell", "Protocol", ""), QString("FTP"));
  QCOMPARE(ini.ReadString("shell", "Port", ""), QString("21"));
}

void ConnectionProtocolTest::storedProtocols_data() {
  QTest::addColumn<QByteArray>("keys");
  QTest::addColumn<int>("protocol");
  QTest::addColumn<int>("encryption");
  QTest::addColumn<QString>("port");
  const int ftp = int(Protocol::Ftp), tls = int(Protocol::FtpOverTls), sftp = int(Protocol::Sftp);
  const int none = int(FtpEncryption::None), ifOffered = int(FtpEncryption::IfOffered);
  const int required = int(FtpEncryption::Required);
  QTest::newRow("no keys: FTP") << QByteArray("Host=h\r\n") << ftp << none << "";
  // With no Protocol key, an Encryption other than None makes the profile FTP over TLS.
  QTest::newRow("old TLS profile") << QByteArray("Host=h\r\nEncryption=IfOffered\r\n") << tls << ifOffered << "";
  // The lower-case "sftp" is accepted as SFTP, and the stored port fills the port box.
  QTest::newRow("SFTP with its port") << QByteArray("Host=h\r\nProtocol=sftp\r\nPort=2022\r\n") << sftp << none
                                      << "2022";
  // A profile that names FTPS but stores no Encryption key still gets Required, not None.
  QTest::newRow("FTPS without encryption is never plain")
      << QByteArray("Host=h\r\nProtocol=FTPS\r\n") << tls << required << "";
  // An unrecognised Protocol value is ignored, so the profile loads as if the key were missing.
  QTest::newRow("unknown protocol: as before the key")
      << QByteArray("Host=h\r\nProtocol=Gopher\r\n") << ftp << none << "";
}

void ConnectionProtocolTest::storedProtocols() {
  QFETCH(QByteArray, keys);
  QFETCH(int, protocol);
  QFETCH(int, encryption);
  QFETCH(QString, port);
  QVERIFY(writeFileBytes(profiles(), "[p]\r\n" + keys));
  auto d = dialog();
  d->cbProtocol->setCurrentIndex(int(Protocol::Sftp));  // whatever was shown before
  d->CBProfile->setEditText("p");
  d->CBProfileClick();
  QCOMPARE(int(d->protocol()), protocol);
  QCOMPARE(int(d->encryption()), encryption);
  // The box must show only the stored port, or stay empty without one. Nothing from the SFTP
  // choice made before the load may remain.
  QCOMPARE(d->EditPort->text(), port);
}

void ConnectionProtocolTest::hostAndPort_data() {
  QTest::addColumn<QString>("host");
  QTest::addColumn<int>("port");
  QTest::addColumn<QString>("expected");
  // A port of 0 means no port, so the host is returned as typed.
  QTest::newRow("no port anywhere") << "ftp.example.org" << 0 << "ftp.example.org";
  QTest::newRow("the port box") << "ftp.example.org" << 2121 << "ftp.example.org:2121";
  // A port written in the host field takes precedence over the port box.
  QTest::newRow("the host's own port wins") << "ftp.example.org:21" << 2121 << "ftp.example.org:21";
  // A bare address with colons is taken as IPv6 and bracketed, so the added port cannot be
  // confused with part of the address.
  QTest::newRow("IPv6 gets brackets") << "::1" << 22 << "[::1]:22";
  // A bracketed address with its own port is returned unchanged, which is the IPv6 form of the
  // rule in the row two above.
  QTest::newRow("bracketed IPv6 with its port") << "[::1]:2121" << 22 << "[::1]:2121";
  QTest::newRow("bracketed IPv6 without one") << "[::1]" << 22 << "[::1]:22";
}

void ConnectionProtocolTest::hostAndPort() {
  QFETCH(QString, host);
  QFETCH(int, port);
  QFETCH(QString, expected);
  ConnectionProfile profile;
  profile.host = host;
  profile.port = port;
  QCOMPARE(profile.hostAndPort(), expected);
}

void ConnectionProtocolTest::connectsThroughThePortBox() {
  RealFtpServer server;
  QVERIFY2(server.start(), qPrintable(server.error()));
  DialogQueue dialogs;
  // The queued answer runs when the window opens its connect dialog. The static_cast relies on
  // that dialog being a TDlgConnect.
  dialogs.then([&](QDialog& d) {
    auto& c = static_cast<TDlgConnect&>(d);
    c.cbProtocol->setCurrentIndex(int(Protocol::Ftp));
    c.EditHostName->setText("127.0.0.1");
    // The host field has no port, so the connection reaches the server only if the window takes
    // the port from the box.
    c.EditPort->setText(QString::number(server.port()));
    c.EditUserID->setText(RealFtpServer::User);
    c.EditPassword->setText(RealFtpServer::Password);
    c.cbPassive->setChecked(true);
    return int(QDialog::Accepted);
  });
  QVERIFY(QDir().mkpath(m_dir.filePath("portbox")));  // where the last connection is written
  TForm1 w(m_dir.filePath("portbox"));
  w.setSessionTimeouts({5000, 5000, 5000});
  w.BtnConnect->click();
  // If the connection fails, the texts the fake UI collected are joined with '|' into the failure
  // message.
  QVERIFY2(w.isConnected(), qPrintable(m_ui.texts().join('|')));
  // The session host is built from the host field plus the port box, in host:port form.
  QCOMPARE(w.sessionHost(), QStringLiteral("127.0.0.1:%1").arg(server.port()));
  QCOMPARE(w.session()->objectName(), QStringLiteral("NMFTP1"));
  QCOMPARE(m_ui.texts("error"), QStringList());
}

void ConnectionProtocolTest::sftpProfileWithNoServerFailsClearly() {
  // A port nothing listens on: the SFTP session is made and its connection refused.
  QTcpServer probe;
  // Listening without a port number makes the system pick a free one. Closing the probe then
  // leaves a local port with nothing listening on it.
  QVERIFY(probe.listen(QHostAddress::LocalHost));
  const quint16 closedPort = probe.serverPort();
  probe.close();
  DialogQueue dialogs;
  dialogs.then([closedPort](QDialog& d) {
    auto& c = static_cast<TDlgConnect&>(d);
    c.cbProtocol->setCurrentIndex(int(Protocol::Sftp));
    c.EditHostName->setText("127.0.0.1");
    c.EditPort->setText(QString::number(closedPort));
    return int(QDialog::Accepted);
  });
  QVERIFY(QDir().mkpath(m_dir.filePath("sftp")));
  TForm1 w(m_dir.filePath("sftp"));
  QSignalSpy made(&w, &TForm1::sessionCreated);
  // Errors already recorded are counted first, so only messages from this click are compared.
  const qsizetype shown = m_ui.texts("error").size();
  w.BtnConnect->click();
  QCOMPARE(m_ui.texts("error").mid(shown), QStringList{"Cannot connect: Connection refused"});
  QVERIFY(!w.isConnected());
  // The SFTP session object is made exactly once even though its connection fails.
  QCOMPARE(made.size(), 1);
  // After the refusal, Connect is enabled again so the user can retry.
  QVERIFY(w.BtnConnect->isEnabled());
}

QTEST_MAIN(ConnectionProtocolTest)
#include "connection_protocol_test.moc"
