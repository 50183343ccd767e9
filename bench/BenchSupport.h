#pragma once
// Small helpers shared by the benchmarks.
#include <QByteArray>
#include <QFile>
#include <QString>

// The resident memory of this process, in KiB.
inline long rssKiB() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLong();
  return 0;
}

// A plausible page repeated to `bytes` in `folder` (made once): tags, attributes, text,
// comments, CR LF line ends. `oneLine` makes it a single line of that length (blanks for the
// line ends).
inline QString makeSamplePage(const QString& folder, qint64 bytes, bool oneLine = false) {
  const QString path = folder + QStringLiteral("/page-%1-%2.html").arg(bytes).arg(oneLine);
  if (QFile::exists(path)) return path;
  QByteArray block =
      "<TR><TD align=center bgcolor=\"#FFCC00\">Cell text with a <A href=\"page.html\">link</A></TD>\r\n"
      "<TD><IMG src=\"images/pic.gif\" width=88 height=31 alt=\"a picture\"></TD></TR><!-- row -->\r\n"
      "<P>Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor.</P>\r\n";
  if (oneLine) block.replace("\r\n", " ");
  QFile file(path);
  file.open(QIODevice::WriteOnly);
  QByteArray chunk;
  while (chunk.size() < 1 << 20) chunk += block;
  for (qint64 written = 0; written < bytes; written += chunk.size())
    file.write(chunk.left(qMin<qint64>(chunk.size(), bytes - written)));
  return path;
}
