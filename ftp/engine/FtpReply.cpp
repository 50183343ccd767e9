#include "ftp/engine/FtpReply.h"

#include "platform/NameBytes.h"

namespace pelftp::engine {

using namespace ::platform;

namespace {

// The code of a line that starts with three digits followed by a blank or a hyphen, or 0.
int leadingCode(const QByteArray& line, char* separator) {
  if (line.size() < 3) return 0;
  for (int i = 0; i < 3; ++i) {
    if (line[i] < '0' || line[i] > '9') return 0;
  }
  const char sep = line.size() > 3 ? line[3] : ' ';
  if (sep != ' ' && sep != '-') return 0;
  *separator = sep;
  return (line[0] - '0') * 100 + (line[1] - '0') * 10 + (line[2] - '0');
}

}  // namespace

QList<FtpReply> FtpReplyReader::feed(const QByteArray& bytes) {
  QList<FtpReply> done;
  if (m_overflowed) return done;
  m_partial.append(bytes);
  qsizetype start = 0;
  for (;;) {
    const qsizetype end = m_partial.indexOf('\n', start);
    if (end < 0) break;
    QByteArray line = m_partial.mid(start, end - start);
    start = end + 1;
    if (line.size() > MaxLineBytes) return overflow(done);
    if (line.endsWith('\r')) line.chop(1);
    const QString text = nameFromBytes(line);  // names in replies keep their bytes
    char sep = ' ';
    const int code = leadingCode(line, &sep);
    if (m_current.lines.isEmpty()) {
      if (code == 0) {
        // Noise between replies: kept as a reply without a code so the caller can show it.
        done.append(FtpReply{0, {text}});
        continue;
      }
      m_current.code = code;
      m_current.lines.append(text);
      if (sep == ' ') {
        done.append(m_current);
        m_current = FtpReply();
      }
      continue;
    }
    m_current.lines.append(text);
    m_currentBytes += line.size();
    if (m_currentBytes > MaxReplyBytes) return overflow(done);
    if (code == m_current.code && sep == ' ') {
      done.append(m_current);
      m_current = FtpReply();
      m_currentBytes = 0;
    }
  }
  m_partial.remove(0, start);
  if (m_partial.size() > MaxLineBytes) return overflow(done);
  return done;
}

QList<FtpReply> FtpReplyReader::overflow(const QList<FtpReply>& done) {
  clear();
  m_overflowed = true;
  return done;
}

void FtpReplyReader::clear() {
  m_partial.clear();
  m_current = FtpReply();
  m_currentBytes = 0;
  m_overflowed = false;
}

}  // namespace pelftp::engine
