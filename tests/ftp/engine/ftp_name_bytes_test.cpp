// Names as bytes: strict UTF-8 is decoded, every other byte is held and given back exactly,
// and the visible form shows held bytes as "\xE9".
#include <QtTest>

#include "platform/NameBytes.h"

using namespace platform;

class FtpNameBytesTest : public QObject {
  Q_OBJECT
private slots:
  void roundTrip_data();
  void roundTrip();
  void typedVisibleForm_data();
  void typedVisibleForm();
};

void FtpNameBytesTest::roundTrip_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<QString>("visible");
  QTest::addColumn<bool>("held");
  const auto row = [](const char* name, QByteArray bytes, const QString& visible, bool held) {
    QTest::newRow(name) << bytes << visible << held;
  };
  row("empty", QByteArray(), QString(), false);
  row("ASCII", "index.html", "index.html", false);
  row("UTF-8, 2 bytes", "caf\xC3\xA9.txt", QString::fromUtf8("caf\xC3\xA9.txt"), false);
  row("UTF-8, 3 bytes", "\xE2\x82\xAC", QString::fromUtf8("\xE2\x82\xAC"), false);
  row("UTF-8, 4 bytes", "a\xF0\x9F\x98\x80z", QString::fromUtf8("a\xF0\x9F\x98\x80z"), false);
  row("U+D7FF, last before the surrogates", "\xED\x9F\xBF", QString(QChar(0xD7FF)), false);
  row("U+10FFFF, the last code point", "\xF4\x8F\xBF\xBF", QString::fromUcs4(U"\U0010FFFF"), false);
  row("NUL", QByteArray("a\0b", 3), QString::fromUtf16(u"a\0b", 3), false);
  row("Latin-1", "caf\xE9.txt", "caf\\xE9.txt", true);
  row("Latin-1 beside UTF-8", "\xE9\xC3\xA9", QString::fromUtf8("\\xE9\xC3\xA9"), true);
  row("2-byte sequence cut at the end", "ab\xC3", "ab\\xC3", true);
  row("3-byte sequence cut by ASCII", "\xE2\x82x", "\\xE2\\x82x", true);
  row("4-byte sequence cut at the end", "\xF0\x9F\x98", "\\xF0\\x9F\\x98", true);
  row("over-long 2 bytes", "\xC0\xAF", "\\xC0\\xAF", true);
  row("over-long 3 bytes", "\xE0\x80\xAF", "\\xE0\\x80\\xAF", true);
  row("over-long 4 bytes", "\xF0\x80\x80\xAF", "\\xF0\\x80\\x80\\xAF", true);
  row("encoded surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80", true);
  row("encoded held-byte surrogate", "\xED\xB3\xA9", "\\xED\\xB3\\xA9", true);
  row("past U+10FFFF", "\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80", true);
  row("lead byte F5", "\xF5\x80\x80\x80", "\\xF5\\x80\\x80\\x80", true);
  row("lone 0x80", "\x80", "\\x80", true);
  row("lone 0xFF", "x\xFFy", "x\\xFFy", true);
}

void FtpNameBytesTest::roundTrip() {
  QFETCH(QByteArray, bytes);
  QFETCH(QString, visible);
  QFETCH(bool, held);
  const QString name = nameFromBytes(bytes);
  QCOMPARE(nameToBytes(name), bytes);
  QCOMPARE(visibleName(name), visible);
  QCOMPARE(holdsRawBytes(name), held);
  // Valid UTF-8 decodes exactly as UTF-8 does; a held name is no valid UTF-8 text at all.
  if (!held) QCOMPARE(name, QString::fromUtf8(bytes));
  // Offered in its visible form and left as it was, the name stays the same name.
  QCOMPARE(nameToBytes(nameFromVisible(visibleName(name))), bytes);
}

void FtpNameBytesTest::typedVisibleForm_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QByteArray>("bytes");
  QTest::newRow("plain") << "new.txt" << QByteArray("new.txt");
  QTest::newRow("held byte, lower case") << "caf\\xe9.txt" << QByteArray("caf\xE9.txt");
  QTest::newRow("held byte, capital X") << "\\XFF" << QByteArray("\xFF");
  // Below 0x80 a byte is never held: the text stays as typed.
  QTest::newRow("ASCII escape stays text") << "a\\x41" << QByteArray("a\\x41");
  QTest::newRow("not hex") << "\\xZZ" << QByteArray("\\xZZ");
  QTest::newRow("cut at the end") << "a\\xE" << QByteArray("a\\xE");
  QTest::newRow("UTF-8 typed") << QString::fromUtf8("\xC3\xA9") << QByteArray("\xC3\xA9");
}

void FtpNameBytesTest::typedVisibleForm() {
  QFETCH(QString, typed);
  QFETCH(QByteArray, bytes);
  QCOMPARE(nameToBytes(nameFromVisible(typed)), bytes);
}

QTEST_GUILESS_MAIN(FtpNameBytesTest)
#include "ftp_name_bytes_test.moc"
