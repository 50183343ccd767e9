// The SFTP packet layout, without a server: what the session sends and how it reads answers.
#include <QtTest>

#include "ftp/engine/SftpWire.h"

using namespace pelftp::engine;
using namespace pelftp::engine::sftp;

class SftpWireTest : public QObject {
  Q_OBJECT
private slots:
  void packetsCarryLengthTypeIdAndStrings() {
    // permissions(0644) writes a flag word of 4 and then the mode, 0644 being 0x1a4; the four-byte
    // length in front counts everything after itself: type 1 + id 4 + string length 4 + "a\r\nb" 4
    // + OpenRead 4 + flag 4 + mode 4 = 25, which is 0x19.
    const QByteArray packet = PacketWriter(Open, 7).bytes("a\r\nb").u32(OpenRead).permissions(0644).take();
    const QByteArray expected = QByteArray::fromHex(
                                    "00000019"
                                    "03"
                                    "00000007"
                                    "00000004") +
                                "a\r\nb" +
                                QByteArray::fromHex(
                                    "00000001"
                                    "00000004"
                                    "000001a4");
    QCOMPARE(packet, expected);
    // wholePacketLength gives the full size once every byte has arrived and 0 while even one is
    // still missing, so a caller can tell a partial packet from a whole one.
    QCOMPARE(wholePacketLength(packet), packet.size());
    QCOMPARE(wholePacketLength(packet.left(packet.size() - 1)), 0);
  }

  // A zero length and an all-ones length are both refused with WireError instead of being treated
  // as a packet still arriving.
  void impossibleLengthsAreRefused_data() {
    QTest::addColumn<QByteArray>("header");
    QTest::newRow("zero") << QByteArray::fromHex("00000000");
    QTest::newRow("four gigabytes") << QByteArray::fromHex("ffffffff");
  }
  void impossibleLengthsAreRefused() {
    QFETCH(QByteArray, header);
    QVERIFY_THROWS_EXCEPTION(WireError, wholePacketLength(header));
  }

  void readingPastTheEndIsRefused() {
    // The string claims 16 bytes (0x10) but only five follow, so bytes() must throw rather than
    // read beyond the buffer.
    const QByteArray body = QByteArray::fromHex("00000010") + "short";
    PacketReader reader(body);
    QVERIFY_THROWS_EXCEPTION(WireError, reader.bytes());
  }

  // Each row is an attribute block as readAttributes consumes it, with the kind, permission text
  // and size that entryFrom derives from it.
  void attributesBecomeListingRows_data() {
    QTest::addColumn<QByteArray>("attributes");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    // A size of -1 marks an entry that reports no size.
    QTest::addColumn<qint64>("size");
    // flags: size 0x1, owner 0x2, permissions 0x4, times 0x8, extended 0x80000000
    QTest::newRow("file") << QByteArray::fromHex(
                                 "0000000d"
                                 "0000000000000400"
                                 "000081a4"
                                 "00000001"
                                 "5f5e1000")
                          << int(RemoteKind::File) << "-rw-r--r--" << qint64(1024);
    // Flags 0x80000007 are size, owner, permissions and extended; the owner pair and one extended
    // pair of one-byte strings must be read and dropped, and a folder reports -1 even though a
    // size was sent.
    QTest::newRow("folder, owner and extension skipped") << QByteArray::fromHex(
                                                                "80000007"
                                                                "0000000000001000"
                                                                "000003e8"
                                                                "000003e8"
                                                                "000041ed"
                                                                "00000001"
                                                                "00000001"
                                                                "78"
                                                                "00000001"
                                                                "79")
                                                         << int(RemoteKind::Folder) << "drwxr-xr-x" << qint64(-1);
    // 0xa1ff is the link type with mode 0777, shown as "lrwxrwxrwx".
    QTest::newRow("link") << QByteArray::fromHex(
                                 "00000004"
                                 "0000a1ff")
                          << int(RemoteKind::Link) << "lrwxrwxrwx" << qint64(-1);
    // 0x8bec is regular file 0x8000 + setuid 0x800 + sticky 0x200 + mode 0754; setuid over the
    // owner's x gives 's', and sticky where others lack x gives a capital 'T'.
    QTest::newRow("setuid, sticky") << QByteArray::fromHex(
                                           "00000004"
                                           "00008bec")
                                    << int(RemoteKind::File) << "-rwsr-xr-T" << qint64(-1);
    // With no flags the text stays empty, the size unknown, and the entry counts as a file.
    QTest::newRow("no attributes") << QByteArray::fromHex("00000000") << int(RemoteKind::File) << "" << qint64(-1);
  }
  void attributesBecomeListingRows() {
    QFETCH(QByteArray, attributes);
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(qint64, size);
    PacketReader reader(attributes);
    const RemoteEntry entry = entryFrom("caf\xE9", readAttributes(reader));
    // atEnd proves readAttributes consumed exactly the block, skipped fields included.
    QVERIFY(reader.atEnd());
    QCOMPARE(int(entry.kind), kind);
    QCOMPARE(entry.attributes, text);
    QCOMPARE(entry.size, size);
    // The byte 0xE9 is not valid UTF-8, so it survives in the name as the code unit 0xDCE9, which
    // is 0xDC00 plus the byte.
    QCOMPARE(entry.name, QString(QStringLiteral("caf") + QChar(0xDCE9)));
  }
};

QTEST_MAIN(SftpWireTest)
#include "sftp_wire_test.moc"
