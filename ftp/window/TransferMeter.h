#pragma once
// Percent, speed and time left of the file being transferred, from the engine's progress
// counts. A count lower than the last one, or another total, starts a new file.
#include <QString>
#include <QtGlobal>

namespace pelftp {

class TransferMeter {
public:
  // `nowMs` is any steady clock in milliseconds.
  void update(qint64 done, qint64 total, qint64 nowMs);
  void reset();

  qint64 done() const { return m_done; }
  qint64 total() const { return m_total; }
  int percent() const;            // -1 while the total is unknown (0)
  double bytesPerSecond() const;  // 0 until a second count has come
  qint64 secondsLeft() const;     // -1 while unknown
  // "42%  12.3 MB/s  0:05 left" (the parts that are known).
  QString text() const;

private:
  qint64 m_done = -1;
  qint64 m_total = 0;
  qint64 m_startDone = 0;
  qint64 m_startMs = 0;
  qint64 m_lastMs = 0;
};

}  // namespace pelftp
