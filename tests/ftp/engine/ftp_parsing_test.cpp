// The engine's text pieces: reply framing, listing lines, host:port, PWD paths, byte counts.
#include <QtTest>

#include "ftp/engine/FtpClient.h"
#include "ftp/engine/FtpListing.h"
#include "ftp/engine/FtpReply.h"

using namespace platform;
using namespace pelftp::engine;

// Each _data slot adds table rows, and its matching slot runs once per row, reading that row's
// values with QFETCH.
class FtpParsingTest : public QObject {
  Q_OBJECT
private slots:
  void replyFraming_data();
  void replyFraming();
  void replyFedByteByByte();
  void listLine_data();
  void listLine();
  void listingWithMixedLineEnds();
  void replyTooLongStopsTheReader();
  void hostPort_data();
  void hostPort();
  void quotedPathOfPwd_data();
  void quotedPathOfPwd();
  void byteCount_data();
  void byteCount();
};

// Each chunk is fed in turn; the replies that come out are "code:line|line" joined by "; ".
static QString describe(const QList<FtpReply>& replies) {
  QStringList parts;
  // A reply becomes its code, a colon and its lines joined by '|'. For example, "211-Features:\r\n
  // MDTM\r\n211 End\r\n" becomes "211:211-Features:| MDTM|211 End".
  for (const FtpReply& r : replies) parts << QStringLiteral("%1:%2").arg(r.code).arg(r.lines.join(u'|'));
  return parts.join(QStringLiteral("; "));
}

void FtpParsingTest::replyFraming_data() {
  QTest::addColumn<QList<QByteArray>>("chunks");
  QTest::addColumn<QString>("expected");
  QTest::newRow("one line") << QList<QByteArray>{"220 ready\r\n"} << "220:220 ready";
  QTest::newRow("two in one read") << QList<QByteArray>{"331 pw\r\n230 in\r\n"} << "331:331 pw; 230:230 in";
  QTest::newRow("split inside a line") << QList<QByteArray>{"22", "0 rea", "dy\r\n"} << "220:220 ready";
  // The reader must not emit a reply on CR alone; it waits for the LF in the next chunk.
  QTest::newRow("split between CR and LF") << QList<QByteArray>{"220 ready\r", "\n"} << "220:220 ready";
  // A bare LF also ends a line.
  QTest::newRow("lone LF") << QList<QByteArray>{"200 ok\n"} << "200:200 ok";
  QTest::newRow("multi-line") << QList<QByteArray>{"211-Features:\r\n MDTM\r\n211 End\r\n"}
                              << "211:211-Features:| MDTM|211 End";
  QTest::newRow("multi-line split across reads")
      << QList<QByteArray>{"230-Welcome\r\n230-", "more\r\n", "230 done\r\n"} << "230:230-Welcome|230-more|230 done";
  // Inside a multi-line reply another code, or the same code with a hyphen, does not end it.
  QTest::newRow("inner lines that look like codes")
      << QList<QByteArray>{"230-a\r\n200 b\r\n230-c\r\n230 end\r\n"} << "230:230-a|200 b|230-c|230 end";
  // A 421 that arrives after a complete reply comes out as a second reply, not as part of the
  // first.
  QTest::newRow("421 after a reply") << QList<QByteArray>{"257 \"/\"\r\n421 bye\r\n"} << "257:257 \"/\"; 421:421 bye";
  // A line without a reply code comes out as its own reply with code 0 instead of being dropped.
  QTest::newRow("noise line") << QList<QByteArray>{"hello\r\n200 ok\r\n"} << "0:hello; 200:200 ok";
  // Without a line end nothing is emitted; the partial text stays buffered.
  QTest::newRow("incomplete stays pending") << QList<QByteArray>{"220 rea"} << "";
}

void FtpParsingTest::replyFraming() {
  QFETCH(QList<QByteArray>, chunks);
  QFETCH(QString, expected);
  // The reader keeps partial input between feed calls, so replies split across chunks still come
  // out whole.
  FtpReplyReader reader;
  QList<FtpReply> all;
  for (const QByteArray& chunk : chunks) all += reader.feed(chunk);
  QCOMPARE(describe(all), expected);
}

void FtpParsingTest::replyFedByteByByte() {
  const QByteArray stream = "220-hi\r\n220 ready\r\n331 pw\r\n";
  FtpReplyReader reader;
  QList<FtpReply> all;
  // Feeding one byte at a time tests every possible split point, including inside the multi-line
  // reply.
  for (char c : stream) all += reader.feed(QByteArray(1, c));
  QCOMPARE(describe(all), QStringLiteral("220:220-hi|220 ready; 331:331 pw"));
  // After the final CRLF, no partial line may remain buffered.
  QVERIFY(!reader.pending());
}

void FtpParsingTest::listLine_data() {
  QTest::addColumn<QString>("line");
  QTest::addColumn<bool>("listed");
  QTest::addColumn<QString>("attributes");
  QTest::addColumn<QString>("name");
  QTest::newRow("directory") << "drwxr-xr-x 2 user group 4096 Jan 1 12:00 pub" << true << "drwxr-xr-x"
                             << "pub";
  QTest::newRow("file") << "-rw-r--r-- 1 user group 12 Jan 1 12:00 a.txt" << true << "-rw-r--r--"
                        << "a.txt";
  // A year can take the place of the time; the name still starts after that field.
  QTest::newRow("year instead of time") << "-rw-r--r-- 1 u g 12 Dec 31 2019 old.txt" << true << "-rw-r--r--"
                                        << "old.txt";
  QTest::newRow("total") << "total 12" << false << ""
                         << "";
  // The line stops at the date and has no name field, so it is rejected.
  QTest::newRow("short line") << "-rw-r--r-- 1 user group 12 Jan 1" << false << ""
                              << "";
  QTest::newRow("empty") << "" << false << ""
                         << "";
  QTest::newRow("name with blanks") << "-rw-r--r-- 1 user group 12 Jan 1 12:00 my page.html" << true << "-rw-r--r--"
                                    << "my page.html";
  // The link target after " -> " is dropped; only the link's own name is kept.
  QTest::newRow("symbolic link") << "lrwxrwxrwx 1 user group 4 Jan 1 12:00 a -> b" << true << "lrwxrwxrwx"
                                 << "a";
  QTest::newRow("several blanks between fields")
      << "drwxr-xr-x   2 user    group     4096 Jan  1  12:00 pub" << true << "drwxr-xr-x"
      << "pub";
  // Only the first date-shaped fields count as the date; everything after the time is the name,
  // even if it looks like a date.
  QTest::newRow("a name that looks like a date")
      << "-rw-r--r-- 1 user group 12 Jan 1 12:00 Feb 2 2020" << true << "-rw-r--r--"
      << "Feb 2 2020";
  // With eight fields instead of nine the line still parses, so the name is found from the date
  // fields, not by counting fields.
  QTest::newRow("no group field") << "-rw-r--r-- 1 user 12 Jan 1 12:00 a b.txt" << true << "-rw-r--r--"
                                  << "a b.txt";
  // A trailing CR is stripped from the name.
  QTest::newRow("CR kept on the line") << "-rw-r--r-- 1 user group 12 Jan 1 12:00 a.txt\r" << true << "-rw-r--r--"
                                       << "a.txt";
  // The name begins one blank after the time: blanks around it are part of it, or choosing
  // "   lead.txt" would act on "lead.txt".
  QTest::newRow("leading blanks kept") << "-rw-r--r-- 1 user group 12 Jan 1 12:00    lead.txt" << true << "-rw-r--r--"
                                       << "   lead.txt";
  QTest::newRow("trailing blank kept") << "-rw-r--r-- 1 user group 12 Jan 1 2020 tail.txt " << true << "-rw-r--r--"
                                       << "tail.txt ";
  // The line has enough fields but no date, so it is not treated as an entry.
  QTest::newRow("garbage of seven fields") << "garbage line with exactly seven fields here" << false << ""
                                           << "";
}

void FtpParsingTest::listLine() {
  QFETCH(QString, line);
  QFETCH(bool, listed);
  QFETCH(QString, attributes);
  QFETCH(QString, name);
  // The result is empty for lines that are not entries, such as "total" lines, short lines and
  // blank lines.
  const auto entry = parseListLine(line);
  QCOMPARE(entry.has_value(), listed);
  if (!entry) return;
  QCOMPARE(entry->attributes, attributes);
  QCOMPARE(entry->name, name);
}

void FtpParsingTest::listingWithMixedLineEnds() {
  // The input mixes CRLF and LF line ends and includes a "total" line and an empty line; only the
  // two entries go into the parallel lists.
  const FtpListing listing =
      parseListing("total 8\r\ndrwxr-xr-x 2 u g 4096 Jan 1 12:00 pub\n-rw-r--r-- 1 u g 1 Jan 1 12:00 z.txt\r\n\r\n");
  QCOMPARE(listing.names, (QStringList{"pub", "z.txt"}));
  QCOMPARE(listing.attributes, (QStringList{"drwxr-xr-x", "-rw-r--r--"}));
  QCOMPARE(listing.sizes, (QStringList{"4096", "1"}));
  // The three date fields are kept joined by single blanks.
  QCOMPARE(listing.dates, (QStringList{"Jan 1 12:00", "Jan 1 12:00"}));
}

void FtpParsingTest::replyTooLongStopsTheReader() {
  // A line that never ends, and a multi-line reply that never closes: the reader keeps no
  // more than its caps and says it overflowed; replies before the flood still come out.
  const QByteArray endless(FtpReplyReader::MaxLineBytes / 4, 'x');
  FtpReplyReader line;
  // "200 ok" is complete before the flood starts, so it must still come out.
  QList<FtpReply> out = line.feed("200 ok\r\n220 ");
  for (int i = 0; i < 5 && !line.overflowed(); ++i) out += line.feed(endless);
  QVERIFY(line.overflowed());
  QCOMPARE(describe(out), QStringLiteral("200:200 ok"));
  // Once overflowed, the reader emits nothing, even for complete lines, until clear().
  QVERIFY(line.feed("\r\n200 late\r\n").isEmpty());

  FtpReplyReader reply;
  // Each inner line is a blank plus 1000 bytes, 1001 bytes, and with CRLF 1003 bytes fed. The 2
  // uncounted bytes per 1003 put fed about 0.2% over what the reader counts, within the 1%
  // allowance checked below.
  const QByteArray inner = " " + QByteArray(1000, 'y') + "\r\n";
  reply.feed("211-start\r\n");
  int fed = 0;
  // The loop stops at twice the cap, so a reader that never overflows fails the check instead of
  // looping forever.
  while (!reply.overflowed() && fed < 2 * FtpReplyReader::MaxReplyBytes) {
    QVERIFY(reply.feed(inner).isEmpty());
    fed += inner.size();
  }
  QVERIFY(reply.overflowed());
  QVERIFY(fed < FtpReplyReader::MaxReplyBytes * 101 / 100);  // line ends are not counted
  // clear() makes it usable again for a new session.
  reply.clear();
  QCOMPARE(describe(reply.feed("220 hi\r\n")), QStringLiteral("220:220 hi"));
}

void FtpParsingTest::hostPort_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("host");
  QTest::addColumn<int>("port");
  QTest::addColumn<bool>("valid");
  // With no port given, the port is 21.
  QTest::newRow("name") << "ftp.example.org"
                        << "ftp.example.org" << 21 << true;
  QTest::newRow("address and port") << "127.0.0.1:2121"
                                    << "127.0.0.1" << 2121 << true;
  QTest::newRow("blanks around") << " 127.0.0.1:2121 "
                                 << "127.0.0.1" << 2121 << true;
  QTest::newRow("bad port") << "host:abc"
                            << "host" << 21 << false;
  QTest::newRow("port zero") << "host:0"
                             << "host" << 21 << false;
  QTest::newRow("port too big") << "host:70000"
                                << "host" << 21 << false;
  // A bare IPv6 address full of colons is taken as a host, not split as host:port.
  QTest::newRow("IPv6 literal") << "::1"
                                << "::1" << 21 << true;
  // The brackets are removed from the host, and the port after "]:" is used.
  QTest::newRow("IPv6 with port") << "[::1]:2121"
                                  << "::1" << 2121 << true;
}

void FtpParsingTest::hostPort() {
  QFETCH(QString, text);
  QFETCH(QString, host);
  QFETCH(int, port);
  QFETCH(bool, valid);
  const FtpHostPort result = splitHostPort(text);
  QCOMPARE(result.valid, valid);
  QCOMPARE(result.host, host);
  if (valid) QCOMPARE(int(result.port), port);
}

void FtpParsingTest::quotedPathOfPwd_data() {
  QTest::addColumn<QString>("reply");
  QTest::addColumn<QString>("path");
  QTest::newRow("usual") << "257 \"/home/user\" is current directory"
                         << "/home/user";
  QTest::newRow("blank in path") << "257 \"/my site\" ok"
                                 << "/my site";
  // Without a quoted path the result is an empty string.
  QTest::newRow("no quotes") << "257 /home/user"
                             << "";
  QTest::newRow("one quote") << "257 \"/home"
                             << "";
  // Only the first quoted pair is taken.
  QTest::newRow("more quotes") << "257 \"/a\" and \"/b\""
                               << "/a";
}

void FtpParsingTest::quotedPathOfPwd() {
  QFETCH(QString, reply);
  QFETCH(QString, path);
  QCOMPARE(quotedPath(reply), path);
}

void FtpParsingTest::byteCount_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<qint64>("count");
  QTest::newRow("parenthesised") << "150 Opening BINARY mode data connection for a.txt (1234 bytes)." << qint64(1234);
  // The last number before the word "bytes" counts, matched in any case. Here that is 5000000000,
  // which does not fit in 32 bits.
  QTest::newRow("last number before") << "150 file 7 of 9: 5000000000 Bytes" << qint64(5000000000);
  QTest::newRow("none") << "150 File status okay." << qint64(0);
  // A number after the word "bytes" does not count, so the result is 0.
  QTest::newRow("number only after") << "150 bytes: 12" << qint64(0);
}

void FtpParsingTest::byteCount() {
  QFETCH(QString, text);
  QFETCH(qint64, count);
  QCOMPARE(byteCountInReply(text), count);
}

QTEST_MAIN(FtpParsingTest)
#include "ftp_parsing_test.moc"
