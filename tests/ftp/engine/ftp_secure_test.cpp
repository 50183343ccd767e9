// Passive mode, IPv6 and explicit FTP over TLS against real servers: pyftpdlib (with and
// without TLS) and vsftpd demanding TLS with session reuse, on 127.0.0.1 and ::1.
#include <QBuffer>
#include <QSslCertificate>
#include <QtTest>

#include "ftp/engine/FtpClient.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/FtpTestServers.h"

using namespace platform;
using namespace pelftp::engine;

namespace {

// Returns an empty string when the PEM file holds no certificate; otherwise the engine's
// fingerprint of the first certificate.
QString fingerprintOfPem(const QString& pem) {
  const QList<QSslCertificate> certs = QSslCertificate::fromPath(pem);
  return certs.isEmpty() ? QString() : FtpClient::fingerprintOf(certs.first());
}

// A client set up for one server; records the commands it sends.
struct Client {
  FtpClient ftp;
  // Every status line the client emits. This includes its commands and, as the PASV test relies
  // on, the server's replies.
  QStringList sent;
  // Counts how often the engine asks the user about a certificate.
  int questions = 0;
  // The user's answer to each certificate question.
  bool answer = false;
  // Returned as the stored fingerprint for every lookup, whatever the host.
  QString known;
  // The fingerprint reported by certificateAccepted once the user accepts a certificate.
  QString accepted;

  Client(const QString& host, const QString& user, const QString& password) {
    ftp.setHost(host);
    ftp.setUserId(user);
    ftp.setPassword(password);
    ftp.setTimeouts({5000, 5000, 5000});
    QObject::connect(&ftp, &FtpClient::status, [this](const QString& t) { sent << t; });
    ftp.setKnownFingerprint([this](const QString&) { return known; });
    ftp.setCertificateQuestion([this](const FtpCertificateQuestion& q) {
      ++questions;
      // Accepts only when answer is set and the question carries a fingerprint.
      return answer && !q.fingerprint.isEmpty();
    });
    QObject::connect(&ftp, &FtpClient::certificateAccepted, [this](const QString&, const QString& f) { accepted = f; });
  }
  // Logs in, lists, downloads `name` and uploads a copy as `copyName`; returns what came down.
  QByteArray roundTrip(const QString& name, const QString& copyName) {
    ftp.connectToServer();
    // Switches to binary mode before any transfer so the bytes arrive unchanged.
    ftp.setImageType();
    ftp.list();
    QByteArray down;
    QBuffer sink(&down);
    sink.open(QIODevice::WriteOnly);
    ftp.download(name, sink);
    QBuffer source(&down);
    source.open(QIODevice::ReadOnly);
    // Uploads the same bytes it just downloaded, with their size given up front.
    ftp.upload(source, down.size(), copyName);
    ftp.disconnectFromServer();
    return down;
  }
};

// 307207 deterministic bytes. For example, i=1 gives 131>>3=16 and i=8 gives 1048>>3=131, stored
// truncated to char.
QByteArray payload() {
  QByteArray bytes(300 * 1024 + 7, Qt::Uninitialized);
  for (qsizetype i = 0; i < bytes.size(); ++i) bytes[i] = char((i * 131) >> 3);
  return bytes;
}

// An unreadable file yields an empty array, which then fails the comparison with the payload.
QByteArray readFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class FtpSecureTest : public QObject {
  Q_OBJECT
private slots:
  void initTestCase();
  void replyArguments_data();
  void replyArguments();
  void pyftpdlibModes_data();
  void pyftpdlibModes();
  void vsftpdWithSessionReuse_data();
  void vsftpdWithSessionReuse();
  void tlsRefusedByAPlainServer();
  void untrustedCertificateAcceptedOnceThenRemembered();
  void changedCertificateIsRefused();
  void pasvReplyNamingAnotherAddressIsIgnored();

private:
  // Holds both generated certificates for the lifetime of the test.
  QTemporaryDir m_certs;
  QString m_cert;
  QString m_otherCert;
};

// Two distinct certificates, so changedCertificateIsRefused can present one while the other is
// remembered.
void FtpSecureTest::initTestCase() {
  m_cert = makeTestCertificate(m_certs.path(), "one");
  m_otherCert = makeTestCertificate(m_certs.path(), "two");
  QVERIFY2(!m_cert.isEmpty() && !m_otherCert.isEmpty(), "openssl could not make the test certificates");
}

// epsv and pasv hold the expected port, or 0 when the reply does not parse. For example, "19,137"
// gives 19*256+137=5001 and "4,1" gives 1025. Mixed delimiters, 70000 above 65535, and a byte of
// 256 all give 0.
void FtpSecureTest::replyArguments_data() {
  QTest::addColumn<QString>("reply");
  QTest::addColumn<int>("epsv");
  QTest::addColumn<int>("pasv");
  QTest::newRow("epsv") << "229 Entering extended passive mode (|||6446|)" << 6446 << 0;
  QTest::newRow("epsv other delimiter") << "229 ok (!!!2121!)" << 2121 << 0;
  QTest::newRow("epsv mixed delimiters") << "229 ok (|!|2121|)" << 0 << 0;
  QTest::newRow("epsv port too large") << "229 ok (|||70000|)" << 0 << 0;
  QTest::newRow("pasv") << "227 Entering Passive Mode (10,1,2,3,19,137)." << 0 << 19 * 256 + 137;
  QTest::newRow("pasv without brackets") << "227 =127,0,0,1,4,1" << 0 << 1025;
  QTest::newRow("pasv byte too large") << "227 (127,0,0,1,256,1)" << 0 << 0;
  QTest::newRow("nothing") << "500 no" << 0 << 0;
}

void FtpSecureTest::replyArguments() {
  QFETCH(QString, reply);
  QFETCH(int, epsv);
  QFETCH(int, pasv);
  QCOMPARE(int(FtpClient::epsvPort(reply)), epsv);
  QCOMPARE(int(FtpClient::pasvPort(reply)), pasv);
  // EPRT arguments take the form |family|address|port|, with 2 for IPv6 and 1 for IPv4.
  QCOMPARE(FtpClient::eprtArgument(QHostAddress("::1"), 2121), QStringLiteral("|2|::1|2121|"));
  QCOMPARE(FtpClient::eprtArgument(QHostAddress("127.0.0.1"), 80), QStringLiteral("|1|127.0.0.1|80|"));
}

// Eight rows: two addresses, active or passive, plain or TLS. Passive mode expects EPSV on both
// families, while active mode expects EPRT for ::1 and PORT for 127.0.0.1.
void FtpSecureTest::pyftpdlibModes_data() {
  QTest::addColumn<QString>("address");
  QTest::addColumn<bool>("passive");
  QTest::addColumn<bool>("tls");
  QTest::addColumn<QString>("announce");  // the command that opens the data channel
  for (const char* address : {"127.0.0.1", "::1"}) {
    const bool v6 = QByteArray(address) == "::1";
    for (bool passive : {false, true}) {
      for (bool tls : {false, true}) {
        const QString announce = passive ? "EPSV" : (v6 ? "EPRT" : "PORT");
        QTest::addRow("%s %s %s", address, passive ? "passive" : "active", tls ? "tls" : "plain")
            << QString(address) << passive << tls << announce;
      }
    }
  }
}

void FtpSecureTest::pyftpdlibModes() {
  QFETCH(QString, address);
  QFETCH(bool, passive);
  QFETCH(bool, tls);
  QFETCH(QString, announce);
  RealFtpServer server;
  RealFtpServer::Options options;
  options.address = address;
  // The server always has a certificate. Plain rows still never send AUTH TLS because encryption
  // is set to None.
  options.certificate = m_cert;
  QVERIFY2(server.start(options), qPrintable(server.error()));
  server.addFile("data.bin", payload());
  Client client(server.hostAndPort(), RealFtpServer::User, RealFtpServer::Password);
  client.ftp.setPassive(passive);
  client.ftp.setEncryption(tls ? FtpEncryption::Required : FtpEncryption::None);
  // The server's fingerprint is already known, so no certificate question should be asked.
  client.known = fingerprintOfPem(m_cert);
  // errorOf turns any exception into its message, including a failed QCOMPARE inside the lambda.
  const QString error = errorOf([&] { QCOMPARE(client.roundTrip("data.bin", "copy.bin"), payload()); });
  QVERIFY2(error.isEmpty(), qPrintable(error + "\n" + client.sent.join("\n")));
  QCOMPARE(readFile(server.root() + "/copy.bin"), payload());
  QCOMPARE(client.sent.contains("AUTH TLS"), tls);
  QCOMPARE(client.sent.contains("PROT P"), tls);
  // LIST, RETR and STOR each open a data channel, so the announcing command appears at least three
  // times.
  QVERIFY(client.sent.filter(QRegularExpression("^" + announce + "\\b")).size() >= 3);  // LIST, RETR, STOR
  // Every download asks SIZE first: pyftpdlib's "150" names no size.
  QVERIFY(client.sent.contains("SIZE data.bin"));
  QCOMPARE(client.questions, 0);
}

void FtpSecureTest::vsftpdWithSessionReuse_data() {
  QTest::addColumn<QString>("address");
  QTest::addColumn<bool>("passive");
  for (const char* address : {"127.0.0.1", "::1"})
    for (bool passive : {false, true})
      QTest::addRow("%s %s", address, passive ? "passive" : "active") << QString(address) << passive;
}

void FtpSecureTest::vsftpdWithSessionReuse() {
  QFETCH(QString, address);
  QFETCH(bool, passive);
  VsftpdServer server;
  QVERIFY2(server.start(address, m_cert), qPrintable(server.error()));
  server.addFile("data.bin", payload());
  // Logs in anonymously with an empty password and uploads into the "upload" folder. Encryption is
  // Required, so every row runs over TLS.
  Client client(server.hostAndPort(), "anonymous", "");
  client.ftp.setPassive(passive);
  client.ftp.setEncryption(FtpEncryption::Required);
  client.known = fingerprintOfPem(m_cert);
  const QString error = errorOf([&] { QCOMPARE(client.roundTrip("data.bin", "upload/copy.bin"), payload()); });
  QVERIFY2(error.isEmpty(), qPrintable(error + "\n" + client.sent.join("\n")));
  QCOMPARE(readFile(server.root() + "/upload/copy.bin"), payload());
}

void FtpSecureTest::tlsRefusedByAPlainServer() {
  // Without a certificate the server cannot offer TLS.
  RealFtpServer server;  // no certificate: "AUTH TLS" is refused
  QVERIFY2(server.start(), qPrintable(server.error()));
  {
    Client required(server.hostAndPort(), RealFtpServer::User, RealFtpServer::Password);
    required.ftp.setEncryption(FtpEncryption::Required);
    // Required encryption fails at AUTH TLS, before USER or PASS is ever sent.
    QVERIFY(errorOf([&] { required.ftp.connectToServer(); }).contains("refused FTP over TLS"));
    QVERIFY(!required.ftp.connected());
    QVERIFY(required.sent.contains("AUTH TLS"));
    QVERIFY(required.sent.filter(QRegularExpression("^(USER|PASS)")).isEmpty());
  }
  Client optional(server.hostAndPort(), RealFtpServer::User, RealFtpServer::Password);
  // IfOffered goes on without encryption when the server refuses it.
  optional.ftp.setEncryption(FtpEncryption::IfOffered);
  QCOMPARE(errorOf([&] { optional.ftp.connectToServer(); }), QString());
  QVERIFY(optional.ftp.connected());
  QVERIFY(!optional.ftp.encrypted());
}

void FtpSecureTest::untrustedCertificateAcceptedOnceThenRemembered() {
  RealFtpServer server;
  RealFtpServer::Options options;
  options.certificate = m_cert;
  QVERIFY2(server.start(options), qPrintable(server.error()));
  {
    // Answer stays false: one question is asked, the connection fails as "not trusted", and no
    // credentials are sent.
    Client refusing(server.hostAndPort(), RealFtpServer::User, RealFtpServer::Password);
    refusing.ftp.setEncryption(FtpEncryption::Required);
    QVERIFY(errorOf([&] { refusing.ftp.connectToServer(); }).contains("not trusted"));
    QCOMPARE(refusing.questions, 1);
    QVERIFY(refusing.sent.filter(QRegularExpression("^(USER|PASS)")).isEmpty());
  }
  Client first(server.hostAndPort(), RealFtpServer::User, RealFtpServer::Password);
  first.ftp.setEncryption(FtpEncryption::Required);
  // Accepting once makes certificateAccepted report the fingerprint, which the next client
  // supplies as known.
  first.answer = true;
  QCOMPARE(errorOf([&] { first.ftp.connectToServer(); }), QString());
  QVERIFY(first.ftp.encrypted());
  QCOMPARE(first.questions, 1);
  QCOMPARE(first.accepted, fingerprintOfPem(m_cert));
  QCOMPARE(errorOf([&] { first.ftp.list(); }), QString());  // the data connection takes the same certificate

  Client second(server.hostAndPort(), RealFtpServer::User, RealFtpServer::Password);
  second.ftp.setEncryption(FtpEncryption::Required);
  second.known = first.accepted;
  QCOMPARE(errorOf([&] { second.ftp.connectToServer(); }), QString());
  // A known fingerprint that matches means no question is asked.
  QCOMPARE(second.questions, 0);
}

void FtpSecureTest::changedCertificateIsRefused() {
  RealFtpServer server;
  RealFtpServer::Options options;
  options.certificate = m_otherCert;
  QVERIFY2(server.start(options), qPrintable(server.error()));
  Client client(server.hostAndPort(), RealFtpServer::User, RealFtpServer::Password);
  // The server presents the second certificate while the first one is known. Even with answer set
  // and encryption only IfOffered, connecting fails naming "CHANGED" and the new fingerprint,
  // without asking and before login.
  client.ftp.setEncryption(FtpEncryption::IfOffered);
  client.known = fingerprintOfPem(m_cert);
  client.answer = true;
  const QString error = errorOf([&] { client.ftp.connectToServer(); });
  QVERIFY2(error.contains("CHANGED") && error.contains(fingerprintOfPem(m_otherCert)), qPrintable(error));
  QCOMPARE(client.questions, 0);
  QVERIFY(client.sent.filter(QRegularExpression("^(USER|PASS)")).isEmpty());
  QVERIFY(!client.ftp.connected());
}

void FtpSecureTest::pasvReplyNamingAnotherAddressIsIgnored() {
  RealFtpServer server;
  RealFtpServer::Options options;
  // The PASV reply names an unreachable address and EPSV is refused. The transfer only works if
  // the client connects to the control connection's peer instead.
  options.masquerade = "10.255.255.1";  // not reachable here: only the control's peer works
  options.refuseEpsv = true;
  QVERIFY2(server.start(options), qPrintable(server.error()));
  server.addFile("a.txt", "alpha");
  Client client(server.hostAndPort(), RealFtpServer::User, RealFtpServer::Password);
  client.ftp.setPassive(true);
  QByteArray down;
  const QString error = errorOf([&] {
    client.ftp.connectToServer();
    client.ftp.list();
    QBuffer sink(&down);
    sink.open(QIODevice::WriteOnly);
    client.ftp.download("a.txt", sink);
  });
  QVERIFY2(error.isEmpty(), qPrintable(error));
  QCOMPARE(down, QByteArray("alpha"));
  // EPSV once; after its refusal PASV for every transfer.
  QCOMPARE(client.sent.count("EPSV"), 1);
  // One PASV for the listing and one for the download.
  QCOMPARE(client.sent.count("PASV"), 2);
  // The masqueraded address appears in the recorded server replies, showing it was offered and not
  // used.
  QVERIFY(client.sent.filter("10,255,255,1").size() >= 2);
}

QTEST_MAIN(FtpSecureTest)
#include "ftp_secure_test.moc"
