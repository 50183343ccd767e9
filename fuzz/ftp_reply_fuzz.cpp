// The FTP reply reader on a random byte stream cut into random pieces: the replies must not
// depend on where the network cut the stream, and each one must be framed as a reply.
#include "FuzzSupport.h"
#include "ftp/engine/FtpReply.h"

using namespace pelftp::engine;

namespace {

QList<FtpReply> feedWhole(const QByteArray& stream, bool* pending) {
  FtpReplyReader reader;
  QList<FtpReply> replies = reader.feed(stream);
  *pending = reader.pending();
  return replies;
}

// Cuts at the lengths the input asks for; a reader that was used and cleared must read as a
// new one.
QList<FtpReply> feedInPieces(const QByteArray& stream, FuzzInput& cuts, bool* pending) {
  FtpReplyReader reader;
  reader.feed("220-left over from an earlier connection\r\n220");
  reader.clear();
  QList<FtpReply> replies;
  for (qsizetype at = 0; at < stream.size();) {
    const qsizetype piece = cuts.empty() ? 1 : cuts.inRange(0, 64);
    replies += reader.feed(stream.mid(at, piece));
    at += piece;
  }
  *pending = reader.pending();
  return replies;
}

bool sameReplies(const QList<FtpReply>& a, const QList<FtpReply>& b) {
  if (a.size() != b.size()) return false;
  for (qsizetype i = 0; i < a.size(); ++i)
    if (a[i].code != b[i].code || a[i].lines != b[i].lines) return false;
  return true;
}

// Three digits at the start of the line followed by `separator` (or nothing, for a bare code).
bool startsWithCode(const QString& line, int code, QChar separator) {
  const QString digits = QStringLiteral("%1").arg(code, 3, 10, QLatin1Char('0'));
  if (!line.startsWith(digits)) return false;
  return line.size() == 3 || line[3] == separator;
}

void checkFraming(const FtpReply& reply) {
  FUZZ_CHECK(!reply.lines.isEmpty());
  for (const QString& line : reply.lines) FUZZ_CHECK(!line.contains(u'\n'));
  if (reply.code == 0) {
    // Noise between replies comes out one line at a time.
    FUZZ_CHECK(reply.lines.size() == 1);
    return;
  }
  FUZZ_CHECK(reply.code > 0 && reply.code <= 999);
  // Only the last line closes the reply: the code followed by a blank.
  FUZZ_CHECK(startsWithCode(reply.lines.last(), reply.code, u' '));
  if (reply.lines.size() > 1) FUZZ_CHECK(startsWithCode(reply.lines.first(), reply.code, u'-'));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput input(data, size);
  const QByteArray stream = input.chunk(4096);
  bool wholePending = false;
  bool piecesPending = false;
  const QList<FtpReply> whole = feedWhole(stream, &wholePending);
  const QList<FtpReply> pieces = feedInPieces(stream, input, &piecesPending);
  FUZZ_CHECK(sameReplies(whole, pieces));
  FUZZ_CHECK(wholePending == piecesPending);

  qsizetype lines = 0;
  for (const FtpReply& reply : whole) {
    checkFraming(reply);
    lines += reply.lines.size();
  }
  // Every complete line lands in exactly one reply once nothing waits.
  if (!wholePending) FUZZ_CHECK(lines == stream.count('\n'));
  FUZZ_CHECK(lines <= stream.count('\n'));
  return 0;
}
