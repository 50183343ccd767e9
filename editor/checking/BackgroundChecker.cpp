#include "editor/checking/BackgroundChecker.h"

#include <QMetaObject>
#include <QThread>

namespace orvane {

BackgroundChecker::BackgroundChecker(QObject* parent) : QObject(parent) {
  qRegisterMetaType<orvane::CheckResult>("orvane::CheckResult");
}

BackgroundChecker::~BackgroundChecker() {
  if (!m_thread) return;
  {
    const QMutexLocker lock(&m_mutex);
    m_stopping = true;
    m_waiting.clear();
  }
  m_wake.wakeAll();
  m_thread->wait();
  delete m_thread;
}

void BackgroundChecker::request(int document, quint64 generation, const QByteArray& page,
                                const CheckSettings& settings) {
  {
    const QMutexLocker lock(&m_mutex);
    m_waiting[document] = Job{generation, page, settings};
  }
  // The thread starts with the first check: a window that never checks never has it.
  if (!m_thread) {
    m_thread = QThread::create([this] { run(); });
    m_thread->setObjectName(QStringLiteral("HTML check"));
    m_thread->start(QThread::LowPriority);
  }
  m_wake.wakeAll();
}

void BackgroundChecker::cancel(int document) {
  const QMutexLocker lock(&m_mutex);
  m_waiting.erase(document);
}

void BackgroundChecker::run() {
  for (;;) {
    int document = 0;
    Job job;
    {
      QMutexLocker lock(&m_mutex);
      while (!m_stopping && m_waiting.empty()) m_wake.wait(&m_mutex);
      if (m_stopping) return;
      const auto first = m_waiting.begin();
      document = first->first;
      job = std::move(first->second);
      m_waiting.erase(first);
    }
    const CheckResult result = checkHtml(job.page, job.settings);
    // Delivered through the owner's event loop; a checker gone meanwhile receives nothing.
    QMetaObject::invokeMethod(
        this, [this, document, generation = job.generation, result] { emit checked(document, generation, result); },
        Qt::QueuedConnection);
  }
}

}  // namespace orvane
