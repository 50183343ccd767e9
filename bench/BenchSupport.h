#pragma once
// Small helpers shared by the benchmarks.
#include <QByteArray>
#include <QFile>

// The resident memory of this process, in KiB.
inline long rssKiB() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLong();
  return 0;
}
