#pragma once
// RFC 959 replies read from the control connection's byte stream. Bytes may arrive split
// anywhere or several replies at once; a multi-line reply ("123-...") ends on the line that
// starts with the same code followed by a blank.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace pelftp::engine {

struct FtpReply {
  int code = 0;  // 0 for a line that is no reply at all
  // Every line as received, without its line end; bytes that are not UTF-8 are held
  // (platform/NameBytes.h), so a name quoted in a reply keeps its bytes.
  QStringList lines;

  int kind() const { return code / 100; }  // 1 preliminary, 2 done, 3 more needed, 4/5 failed
  bool positive() const { return code >= 100 && code < 400; }
  // The last line: what the server says the outcome is.
  QString text() const { return lines.isEmpty() ? QString() : lines.last(); }
};

class FtpReplyReader {
public:
  // Adds received bytes; returns the replies they complete, in order.
  QList<FtpReply> feed(const QByteArray& bytes);
  // True while a reply has started but not ended (or a partial line waits).
  bool pending() const { return !m_partial.isEmpty() || !m_current.lines.isEmpty(); }
  void clear();

  // A server that never ends a line or a reply must not grow memory without end: past
  // these sizes the reader stops, keeps nothing more, and says so.
  static constexpr qsizetype MaxLineBytes = 64 * 1024;
  static constexpr qsizetype MaxReplyBytes = 1024 * 1024;
  bool overflowed() const { return m_overflowed; }

private:
  QList<FtpReply> overflow(const QList<FtpReply>& done);
  bool m_overflowed = false;
  qsizetype m_currentBytes = 0;  // size of the open multi-line reply
  QByteArray m_partial;          // bytes after the last line end
  FtpReply m_current;            // a multi-line reply still open
};

}  // namespace pelftp::engine
