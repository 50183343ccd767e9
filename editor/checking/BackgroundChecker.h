#pragma once
// Runs HTML checks on a worker thread of its own, one at a time, so that typing never waits
// for tidy. Each document has at most one check waiting: a newer snapshot replaces the one
// not yet started. Results come back on the thread that owns the checker.
#include <QByteArray>
#include <QMutex>
#include <QObject>
#include <QWaitCondition>
#include <map>
#include <memory>

#include "editor/checking/HtmlCheck.h"

class QThread;

namespace orvane {

class BackgroundChecker : public QObject {
  Q_OBJECT
public:
  explicit BackgroundChecker(QObject* parent = nullptr);
  // Waits for the check that is running; the waiting ones are dropped.
  ~BackgroundChecker() override;

  // Checks `page` of document `document` later. `generation` comes back with the result, so
  // the caller can tell whether the text changed meanwhile.
  void request(int document, quint64 generation, const QByteArray& page, const CheckSettings& settings);
  // Drops the waiting check of `document` (a running one still reports).
  void cancel(int document);

signals:
  void checked(int document, quint64 generation, const orvane::CheckResult& result);

private:
  struct Job {
    quint64 generation = 0;
    QByteArray page;
    CheckSettings settings;
  };
  void run();

  QMutex m_mutex;
  QWaitCondition m_wake;
  std::map<int, Job> m_waiting;
  bool m_stopping = false;
  QThread* m_thread = nullptr;
};

}  // namespace orvane
