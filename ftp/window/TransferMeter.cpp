/*
 * Derives percent, speed and time left on demand from the first and latest count and time that
 * update() keeps for the current file; text() joins whichever of them are known.
 */
#include "ftp/window/TransferMeter.h"

#include <QStringList>
#include <algorithm>

namespace pelftp {

void TransferMeter::reset() { *this = TransferMeter(); }

void TransferMeter::update(qint64 done, qint64 total, qint64 nowMs) {
  // A first count (m_done still -1), a count below the last one, or another total starts a new
  // file's baseline. For example, 500 of 1000 followed by 0 of 2000 restarts the speed from 0.
  if (m_done < 0 || done < m_done || total != m_total) {
    m_startDone = done;
    m_startMs = nowMs;
    m_total = total;
  }
  m_done = done;
  m_lastMs = nowMs;
}

int TransferMeter::percent() const {
  if (m_total <= 0 || m_done < 0) return -1;
  // Clamped, so a count past the total shows 100.
  return int(std::clamp<qint64>(m_done * 100 / m_total, 0, 100));
}

double TransferMeter::bytesPerSecond() const {
  const qint64 ms = m_lastMs - m_startMs;
  if (ms <= 0) return 0;
  // This is the average since the file began: 3,000,000 bytes over 1500 ms gives 2,000,000 bytes
  // per second.
  return double(m_done - m_startDone) * 1000.0 / double(ms);
}

qint64 TransferMeter::secondsLeft() const {
  const double speed = bytesPerSecond();
  if (m_total <= 0 || speed <= 0) return -1;
  return qint64((double(qMax<qint64>(0, m_total - m_done)) / speed) + 0.5);
}

QString TransferMeter::text() const {
  QStringList parts;
  if (percent() >= 0) parts << QStringLiteral("%1%").arg(percent());
  const double speed = bytesPerSecond();
  if (speed > 0) {
    if (speed >= 1e6)
      parts << QStringLiteral("%1 MB/s").arg(speed / 1e6, 0, 'f', 1);
    else
      parts << QStringLiteral("%1 kB/s").arg(speed / 1e3, 0, 'f', 1);
  }
  const qint64 left = secondsLeft();
  // 125 seconds show as "2:05 left".
  if (left >= 0) parts << QStringLiteral("%1:%2 left").arg(left / 60).arg(left % 60, 2, 10, QLatin1Char('0'));
  return parts.join(QStringLiteral("  "));
}

}  // namespace pelftp
