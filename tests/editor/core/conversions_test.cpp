// The attribute value conversions: tag-pair splitting, relative URLs, colour texts and the
// picture size probes, with picture fixtures written by the test itself.
#include <QBuffer>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include "editor/core/ImgSize.h"
#include "editor/core/myutils.h"
#include "platform/AppError.h"
#include "tests/support/TestFiles.h"

using namespace platform;
using namespace orvane;

namespace {

// Writes v high byte first: be32(13) gives 00 00 00 0D.
QByteArray be32(quint32 v) {
  QByteArray b(4, '\0');
  qToBigEndian(v, b.data());
  return b;
}

// Writes v low byte first: le16(999) gives E7 03.
QByteArray le16(quint16 v) {
  QByteArray b(2, '\0');
  qToLittleEndian(v, b.data());
  return b;
}

// Signature and header chunk of a PNG of the given size.
QByteArray pngHeader(quint32 width, quint32 height) {
  // Makes 8 + 4 + 4 + 4 + 4 + 5 + 4 = 33 bytes, with the width at offsets 16 to 19 and the height
  // at 20 to 23; only these two change between rows.
  return QByteArray("\x89PNG\r\n\x1A\n", 8) + be32(13) + "IHDR" + be32(width) + be32(height) +
         QByteArray("\x08\x06\x00\x00\x00", 5) + be32(0);
}

// GIF header: signature, logical screen 999 x 888, the flag byte, background, aspect.
QByteArray gifHeader(quint8 flags) {
  // Takes 6 + 2 + 2 + 1 + 2 = 13 bytes, so a colour table or the first image descriptor starts at
  // offset 13; the 999 x 888 screen is never the size the probe should report.
  return QByteArray("GIF89a") + le16(999) + le16(888) + char(flags) + QByteArray(2, '\0');
}

// Image descriptor: separator, left, top, width, height, flags; then the first byte of the
// image data (the code size).
QByteArray gifImage(quint16 width, quint16 height) {
  // Eleven bytes: the comma, nine descriptor bytes, and the code size byte, so ten bytes follow
  // the comma.
  return QByteArray(",") + le16(3) + le16(4) + le16(width) + le16(height) + QByteArray(1, '\0') + char(2);
}

QByteArray be16(quint16 v) {
  QByteArray b(2, '\0');
  qToBigEndian(v, b.data());
  return b;
}

// Signed, so a negative bitmap height can be written.
QByteArray le32(qint32 v) {
  QByteArray b(4, '\0');
  qToLittleEndian(v, b.data());
  return b;
}

// A JPEG marker segment: FF, the marker, the length (itself included) and the payload.
QByteArray segment(quint8 marker, const QByteArray& payload) {
  // The length counts its own two bytes: a six-byte payload gets length 8.
  return QByteArray(1, '\xFF') + char(marker) + be16(quint16(payload.size() + 2)) + payload;
}

// A frame header (SOF) of the given kind: precision, height, width, one component.
QByteArray frame(quint8 marker, quint16 width, quint16 height) {
  // The payload is 1 + 2 + 2 + 4 = 9 bytes, so the segment is 13 bytes long with the height
  // written before the width.
  return segment(marker, QByteArray(1, 8) + be16(height) + be16(width) + QByteArray("\x01\x01\x11\x00", 4));
}

// Shared JPEG pieces: the start marker, one application segment with a 14-byte payload, and a scan
// header with a 6-byte payload.
const QByteArray kSoi("\xFF\xD8", 2);
const QByteArray kApp0 = segment(0xE0, QByteArray("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14));
const QByteArray kSos = segment(0xDA, QByteArray("\x01\x01\x00\x00\x3F\x00", 6));

// A bitmap's file header and the start of its information header of `infoSize` bytes.
QByteArray bmpHeader(qint32 infoSize, const QByteArray& sizes) {
  // The file header is 2 + 4 + 4 + 4 = 14 bytes, so the info header size sits at offset 14, the
  // width at 18 and a 32-bit height at 22 to 25.
  return QByteArray("BM") + le32(0) + le32(0) + le32(54) + le32(infoSize) + sizes + QByteArray(16, '\0');
}

}  // namespace

class ConversionsTest : public QObject {
  Q_OBJECT
private slots:
  void doubleDot_data();
  void doubleDot();
  void relativeUrl_data();
  void relativeUrl();
  void colorToHtml_data();
  void colorToHtml();
  void readWordBE_data();
  void readWordBE();
  void pngSize_data();
  void pngSize();
  void pngOpenFailureReachesCaller();
  void gifSize_data();
  void gifSize();
  void gifWithoutFile();
  void jpegSize_data();
  void jpegSize();
  void bmpSize_data();
  void bmpSize();

private:
  // Writes data under name in the temporary folder and returns its path; rows of one test reuse a
  // name, so each row overwrites the last.
  QString fixture(const QString& name, const QByteArray& data);
  QTemporaryDir m_dir;
};

QString ConversionsTest::fixture(const QString& name, const QByteArray& data) {
  const QString path = m_dir.filePath(name);
  // qFatal ends the whole run, since no test can mean anything without its fixture.
  if (!writeFileBytes(path, data)) qFatal("cannot write fixture");
  return path;
}

void ConversionsTest::doubleDot_data() {
  // Entry is the string to split; before and after are what BeforeDoubleDot and AfterDoubleDot
  // must return.
  QTest::addColumn<QString>("entry");
  QTest::addColumn<QString>("before");
  QTest::addColumn<QString>("after");
  QTest::newRow("tag pair") << "<OL>..</OL>"
                            << "<OL>"
                            << "</OL>";
  QTest::newRow("one pair") << "a..b"
                            << "a"
                            << "b";
  // The split is at the last "..", so earlier pairs stay in the first half.
  QTest::newRow("last pair wins") << "a..b..c"
                                  << "a..b"
                                  << "c";
  // In "a...b" the last ".." covers the last two dots, leaving "a." before it.
  QTest::newRow("three dots") << "a...b"
                              << "a."
                              << "b";
  QTest::newRow("four dots") << "a....b"
                             << "a.."
                             << "b";
  QTest::newRow("ends with dots") << "x.."
                                  << "x"
                                  << "";
  QTest::newRow("only dots") << ".."
                             << ""
                             << "";
  // Without a ".." the whole entry is the first half and the second is empty.
  QTest::newRow("no pair") << "<BR>"
                           << "<BR>"
                           << "";
}

void ConversionsTest::doubleDot() {
  QFETCH(QString, entry);
  QFETCH(QString, before);
  QFETCH(QString, after);
  QCOMPARE(BeforeDoubleDot(entry), before);
  QCOMPARE(AfterDoubleDot(entry), after);
}

void ConversionsTest::relativeUrl_data() {
  // RelativeUrl gets the page's path and the target's path and returns what the page should link
  // to.
  QTest::addColumn<QString>("base");
  QTest::addColumn<QString>("target");
  QTest::addColumn<QString>("expected");
  const QString base = "C:\\web\\site\\index.html";
  QTest::newRow("same folder") << base << "C:\\web\\site\\logo.gif"
                               << "logo.gif";
  QTest::newRow("folder below") << base << "C:\\web\\site\\img\\logo.gif"
                                << "img/logo.gif";
  QTest::newRow("sibling folder") << base << "C:\\web\\other\\a.gif"
                                  << "../other/a.gif";
  // Folder names are compared without case, so "Web\SITE" matches "web\site".
  QTest::newRow("components without case") << base << "C:\\Web\\SITE\\img\\a.gif"
                                           << "img/a.gif";
  // On another drive no relative path exists, so the whole target comes back with forward slashes.
  QTest::newRow("another drive") << base << "D:\\pics\\a.gif"
                                 << "D:/pics/a.gif";
  QTest::newRow("drive letter without case") << base << "c:\\web\\a.gif"
                                             << "../a.gif";
  QTest::newRow("two levels up") << base << "C:\\a.gif"
                                 << "../../a.gif";
  QTest::newRow("folder base with separator") << "C:\\web\\site\\"
                                              << "C:\\web\\site\\x\\a.gif"
                                              << "x/a.gif";
  // Without a trailing separator "site" is taken as a file name, so the base folder is "C:\web"
  // and the target keeps "site/".
  QTest::newRow("folder base without separator loses it") << "C:\\web\\site"
                                                          << "C:\\web\\site\\a.gif"
                                                          << "site/a.gif";
  QTest::newRow("forward slashes") << "C:/web/site/index.html"
                                   << "C:/web/other/a.gif"
                                   << "../other/a.gif";
  QTest::newRow("mixed separators") << base << "C:/web/site/img/a.gif"
                                    << "img/a.gif";
  // Server and share names are compared without case too.
  QTest::newRow("share, same") << "\\\\srv\\pub\\web\\i.html"
                               << "\\\\SRV\\Pub\\web\\p\\a.gif"
                               << "p/a.gif";
  // Another share counts like another drive: the whole path comes back with forward slashes.
  QTest::newRow("share, other") << "\\\\srv\\pub\\web\\i.html"
                                << "\\\\srv\\priv\\web\\a.gif"
                                << "//srv/priv/web/a.gif";
  QTest::newRow("share against drive") << base << "\\\\srv\\pub\\a.gif"
                                       << "//srv/pub/a.gif";
  QTest::newRow("posix same folder") << "/web/site/index.html"
                                     << "/web/site/logo.gif"
                                     << "logo.gif";
  QTest::newRow("posix above") << "/web/site/index.html"
                               << "/web/a.gif"
                               << "../a.gif";
  QTest::newRow("posix below") << "/web/site/index.html"
                               << "/web/site/img/a b.gif"
                               << "img/a b.gif";
  QTest::newRow("posix against drive") << "/web/site/index.html"
                                       << "C:\\pics\\a.gif"
                                       << "C:/pics/a.gif";
  // A page not saved yet has no folder: the target stays whole, its root included.
  QTest::newRow("empty base, posix") << ""
                                     << "/tmp/x.gif"
                                     << "/tmp/x.gif";
  QTest::newRow("bare name base, posix") << "Untitled"
                                         << "/tmp/x.gif"
                                         << "/tmp/x.gif";
  QTest::newRow("empty base, drive") << ""
                                     << "C:\\tmp\\x.gif"
                                     << "C:/tmp/x.gif";
}

void ConversionsTest::relativeUrl() {
  QFETCH(QString, base);
  QFETCH(QString, target);
  QFETCH(QString, expected);
  QCOMPARE(RelativeUrl(base, target), expected);
}

void ConversionsTest::colorToHtml_data() {
  // Colour is a 32-bit value and expected the exact text ColorToHtml must give.
  QTest::addColumn<quint32>("color");
  QTest::addColumn<QString>("expected");
  // Values hold red in the low byte and blue in the third: 0x0000FF is "red", 0xFF0000 "blue".
  const std::pair<quint32, const char*> named[] = {
      {0x000000, "black"},        {0x000080, "maroon"},   {0x008000, "green"},     {0x008080, "olive"},
      {0x800000, "navy"},         {0x800080, "purple"},   {0x808000, "teal"},      {0x808080, "gray"},
      {0xC0C0C0, "silver"},       {0x0000FF, "red"},      {0x00FF00, "lime"},      {0x00FFFF, "yellow"},
      {0xFF0000, "blue"},         {0xFF00FF, "fuchsia"},  {0xFFFF00, "aqua"},      {0xFFFFFF, "white"},
      {0x80000000, "scrollbar"},  {0x80000005, "window"}, {0x8000000F, "btnface"}, {0x80000013, "inactivecaptiontext"},
      {0x80000015, "3ddkshadow"}, {0x80000018, "infobk"}, {0x1FFFFFFF, "none"}};
  // Each named colour becomes a row named after its own expected text.
  for (const auto& [value, name] : named) QTest::newRow(name) << value << QString::fromLatin1(name);
  // 0xFF8040 has red 0x40, green 0x80 and blue 0xFF, written "#4080FF".
  QTest::newRow("rgb") << quint32(0xFF8040) << "#4080FF";
  QTest::newRow("next to blue") << quint32(0xFE0000) << "#0000FE";
  // A top byte that is not one of the named display-colour values is dropped, giving the same text
  // as 0xFF8040.
  QTest::newRow("top byte ignored") << quint32(0x02FF8040) << "#4080FF";
  // 0x80000019 is one past the last named display colour, so only its low bytes count: red 0x19
  // gives "#190000".
  QTest::newRow("past the display colours") << quint32(0x80000019) << "#190000";
  QTest::newRow("lower-case digits never") << quint32(0xABCDEF) << "#EFCDAB";
}

void ConversionsTest::colorToHtml() {
  QFETCH(quint32, color);
  QFETCH(QString, expected);
  QCOMPARE(ColorToHtml(color), expected);
}

void ConversionsTest::readWordBE_data() {
  // Bytes is the buffer's whole content and expected the word read from its start.
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<int>("expected");
  QTest::newRow("high byte first") << QByteArray("\x12\x34") << 0x1234;
  QTest::newRow("unsigned") << QByteArray("\xFF\xFE") << 0xFFFE;
  // A missing low byte reads as zero, so one byte 0xAB gives 0xAB00.
  QTest::newRow("one byte left") << QByteArray("\xAB") << 0xAB00;
  QTest::newRow("nothing left") << QByteArray() << 0;
}

void ConversionsTest::readWordBE() {
  QFETCH(QByteArray, bytes);
  QFETCH(int, expected);
  // QBuffer reads the row's bytes as a device, the way ReadWordBE reads a file.
  QBuffer buffer(&bytes);
  QVERIFY(buffer.open(QIODevice::ReadOnly));
  QCOMPARE(int(ReadWordBE(buffer)), expected);
}

void ConversionsTest::pngSize_data() {
  // Data is the file content and width and height the size GetPngSize must report; 0 marks a value
  // not found.
  QTest::addColumn<QByteArray>("data");
  QTest::addColumn<int>("width");
  QTest::addColumn<int>("height");
  QTest::newRow("png") << pngHeader(100, 50) << 100 << 50;
  // 70000 is 0x11170; only the low 16 bits remain, 70000 - 65536 = 4464.
  QTest::newRow("70000 wide") << pngHeader(70000, 3) << 4464 << 3;
  QTest::newRow("largest exact") << pngHeader(65535, 65535) << 65535 << 65535;
  QTest::newRow("gif bytes") << (gifHeader(0) + gifImage(5, 6)) << 0 << 0;
  QTest::newRow("signature cut short") << QByteArray("\x89PNG\r\n", 6) << 0 << 0;
  // Byte 7 is the last signature byte; changing it alone must make the file unknown.
  QTest::newRow("one signature byte wrong") << QByteArray(pngHeader(100, 50)).replace(7, 1, "\x0B") << 0 << 0;
  // Cutting at 23 bytes keeps the whole width and three of the four height bytes, so the width is
  // still reported and the height is 0.
  QTest::newRow("ends inside the height") << pngHeader(300, 200).left(23) << 300 << 0;
  QTest::newRow("ends after the signature") << pngHeader(300, 200).left(8) << 0 << 0;
  QTest::newRow("empty") << QByteArray() << 0 << 0;
}

void ConversionsTest::pngSize() {
  QFETCH(QByteArray, data);
  QFETCH(int, width);
  QFETCH(int, height);
  const ImageSize size = GetPngSize(fixture("p.png", data));
  QCOMPARE(int(size.width), width);
  QCOMPARE(int(size.height), height);
}

void ConversionsTest::pngOpenFailureReachesCaller() {
  const QString missing = m_dir.filePath("missing.png");
  try {
    GetPngSize(missing);
    QFAIL("no error raised");
  } catch (const AppError& e) {
    // Unlike GetGifSize, GetPngSize passes a failed open on to the caller as AppError.
    QCOMPARE(e.message(), "Cannot open file " + missing);
  }
}

void ConversionsTest::gifSize_data() {
  // A row's width and height of 0 mean no size was found.
  QTest::addColumn<QByteArray>("data");
  QTest::addColumn<int>("width");
  QTest::addColumn<int>("height");
  QTest::newRow("no colour table, image at 13") << (gifHeader(0x00) + gifImage(40, 30)) << 40 << 30;
  // Flags 0x81: a table of 3 * 2^2 = 12 bytes, full of commas that must not count.
  QTest::newRow("colour table skipped") << (gifHeader(0x81) + QByteArray(12, ',') + gifImage(7, 9)) << 7 << 9;
  // Flags 0x87 give 3 * 2^8 = 768 table bytes, again all commas that must be skipped.
  QTest::newRow("largest table") << (gifHeader(0x87) + QByteArray(768, ',') + gifImage(640, 480)) << 640 << 480;
  // The flags claim a 768-byte table but only 11 bytes follow the header, so nothing is found.
  QTest::newRow("table longer than the file") << (gifHeader(0x87) + gifImage(640, 480)) << 0 << 0;
  // A comma inside a comment block is taken for the separator.
  QTest::newRow("stray comma in an extension")
      << (gifHeader(0x00) +
          QByteArray("\x21\xFE\x0E"
                     "ab,") +
          le16(1) + le16(2) + le16(77) + le16(66) + QByteArray("xyz\x00", 4) + gifImage(40, 30))
      << 77 << 66;
  // Header and separator make 14 bytes with no descriptor after them.
  QTest::newRow("header and separator, 14 bytes") << (gifHeader(0x00) + ",") << 0 << 0;
  QTest::newRow("13 bytes") << gifHeader(0x00) << 0 << 0;
  QTest::newRow("empty") << QByteArray() << 0 << 0;
  // left(10) keeps the comma and nine descriptor bytes, dropping the last byte that the full row
  // below still has.
  QTest::newRow("descriptor of 9 bytes") << (gifHeader(0x00) + gifImage(40, 30).left(10)) << 0 << 0;
  QTest::newRow("descriptor of exactly 10 bytes") << (gifHeader(0x00) + gifImage(40, 30)) << 40 << 30;
  QTest::newRow("no separator") << (gifHeader(0x00) + QByteArray(100, 'x')) << 0 << 0;
  // Only "gif" is changed to lower case; the signature check must reject it.
  QTest::newRow("signature in lower case") << ("gif" + gifHeader(0x00).mid(3) + gifImage(40, 30)) << 0 << 0;
  QTest::newRow("png named gif") << pngHeader(100, 50) << 0 << 0;
}

void ConversionsTest::gifSize() {
  QFETCH(QByteArray, data);
  QFETCH(int, width);
  QFETCH(int, height);
  const ImageSize size = GetGifSize(fixture("g.gif", data));
  QCOMPARE(int(size.width), width);
  QCOMPARE(int(size.height), height);
}

void ConversionsTest::gifWithoutFile() {
  // An empty path, a missing file and a folder each give the empty ImageSize instead of an error.
  QCOMPARE(GetGifSize(QString()), ImageSize{});
  QCOMPARE(GetGifSize(m_dir.filePath("missing.gif")), ImageSize{});
  QCOMPARE(GetGifSize(m_dir.path()), ImageSize{});  // a folder
}

void ConversionsTest::jpegSize_data() {
  QTest::addColumn<QByteArray>("data");
  QTest::addColumn<QSize>("size");  // an invalid QSize: no size found
  QTest::newRow("baseline, 48 megapixels") << (kSoi + kApp0 + frame(0xC0, 8000, 6000) + kSos) << QSize(8000, 6000);
  QTest::newRow("progressive") << (kSoi + kApp0 + frame(0xC2, 640, 480)) << QSize(640, 480);
  QTest::newRow("Exif block and a table before the frame")
      << (kSoi + segment(0xE1, QByteArray("Exif\0\0") + QByteArray(3000, '\xC0')) + segment(0xC4, QByteArray(30, 1)) +
          frame(0xC1, 65535, 1))
      << QSize(65535, 1);
  // 0xFF fill bytes may come before a marker and must be skipped one by one.
  QTest::newRow("fill bytes before a marker") << (kSoi + "\xFF\xFF" + frame(0xC0, 3, 4)) << QSize(3, 4);
  // A restart marker has no length field, so the probe must go on straight after its two bytes.
  QTest::newRow("restart marker on its own") << (kSoi + "\xFF\xD0" + frame(0xC0, 3, 4)) << QSize(3, 4);
  // Once scan data starts before any frame header the search stops, so a frame after it is never
  // found.
  QTest::newRow("picture data before any frame") << (kSoi + kApp0 + kSos + frame(0xC0, 3, 4)) << QSize();
  // Seven bytes end after the start marker, the frame marker, its length and the precision byte,
  // before the height.
  QTest::newRow("ends inside the frame") << (kSoi + frame(0xC0, 800, 600)).left(7) << QSize();
  // The application segment keeps only its marker and length, so its length points past the end of
  // the file.
  QTest::newRow("segment longer than the file") << (kSoi + kApp0.left(4)) << QSize();
  QTest::newRow("no marker after the start") << (kSoi + "JFIF") << QSize();
  // A frame with height 0 gives no size at all.
  QTest::newRow("zero height") << (kSoi + frame(0xC0, 800, 0)) << QSize();
  QTest::newRow("png bytes") << pngHeader(100, 50) << QSize();
  QTest::newRow("empty") << QByteArray() << QSize();
}

void ConversionsTest::jpegSize() {
  QFETCH(QByteArray, data);
  QFETCH(QSize, size);
  // A missing size becomes an invalid QSize, so it compares equal to the rows' QSize().
  QCOMPARE(GetJpegSize(fixture("j.jpg", data)).value_or(QSize()), size);
}

void ConversionsTest::bmpSize_data() {
  QTest::addColumn<QByteArray>("data");
  QTest::addColumn<QSize>("size");
  // Positive height here: the 40-byte header size with plain 32-bit width and height.
  QTest::newRow("bottom-up, 10000 x 7000") << bmpHeader(40, le32(10000) + le32(7000)) << QSize(10000, 7000);
  // A negative height is reported as its absolute value, so -44 gives 44.
  QTest::newRow("top-down") << bmpHeader(124, le32(33) + le32(-44)) << QSize(33, 44);
  // A 12-byte header holds 16-bit width and height.
  QTest::newRow("core header, 16-bit sizes") << bmpHeader(12, le16(640) + le16(480)) << QSize(640, 480);
  // An info header size of 20 matches none of the known kinds, so no size is read.
  QTest::newRow("unknown header size") << bmpHeader(20, le32(3) + le32(4)) << QSize();
  QTest::newRow("no width") << bmpHeader(40, le32(0) + le32(4)) << QSize();
  // 24 bytes end two bytes into the height at offsets 22 to 25.
  QTest::newRow("cut inside the sizes") << bmpHeader(40, le32(3) + le32(4)).left(24) << QSize();
  QTest::newRow("not BM") << QByteArray("GIF89a") + QByteArray(40, '\0') << QSize();
}

void ConversionsTest::bmpSize() {
  QFETCH(QByteArray, data);
  QFETCH(QSize, size);
  QCOMPARE(GetBmpSize(fixture("b.bmp", data)).value_or(QSize()), size);
}

QTEST_MAIN(ConversionsTest)
#include "conversions_test.moc"
