/*
 * Finds every process below a given one by walking the kernel's per-thread children lists under
 * /proc one level at a time. It then sends each of them SIGKILL and polls /proc/<pid>/stat until
 * each one is gone or a zombie, all under one shared five-second deadline.
 */
#include "tests/support/ProcessTree.h"

#include <signal.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QThread>

namespace {

// The children of every thread of `pid`, as the kernel lists them.
QList<qint64> childrenOf(qint64 pid) {
  QList<qint64> children;
  // Each thread keeps its own children list, so reading only the main thread's list would miss
  // processes forked from other threads.
  const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
  for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    QFile file(tasks.filePath(task) + QStringLiteral("/children"));
    if (!file.open(QIODevice::ReadOnly)) continue;
    // Empty or non-numeric words parse to 0 and are dropped by the child > 0 test.
    for (const QByteArray& word : file.readAll().split(' '))
      if (const qint64 child = word.trimmed().toLongLong(); child > 0) children.append(child);
  }
  return children;
}

// Gone, or a zombie waiting for its parent to reap it.
bool ended(qint64 pid) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  // With no stat file the process has already been reaped.
  if (!stat.open(QIODevice::ReadOnly)) return true;
  const QByteArray text = stat.readAll();
  // The command name in parentheses may contain spaces or ')', so the state letter is taken two
  // bytes after the last ')'. For "42 (a b) Z 1", close is 7 and the byte at 9 is 'Z'.
  const qsizetype close = text.lastIndexOf(')');
  return close >= 0 && text.mid(close + 2, 1) == "Z";
}

}  // namespace

int killDescendants(qint64 pid) {
  QList<qint64> all;
  // Breadth-first: each pass collects the children of the previous level, so `all` lists parents
  // before their children, and the walk ends at a level with no children.
  for (QList<qint64> level = childrenOf(pid); !level.isEmpty();) {
    QList<qint64> next;
    for (const qint64 child : level) next += childrenOf(child);
    all += level;
    level = next;
  }
  // The whole tree is listed before anything is killed, because a killed parent's children are
  // reparented and would no longer be found by walking down from `pid`.
  for (const qint64 process : all) ::kill(pid_t(process), SIGKILL);
  QElapsedTimer timer;
  timer.start();
  // One timer covers all the waits, so the total wait stays near five seconds however many
  // processes there are.
  for (const qint64 process : all)
    while (!ended(process) && timer.elapsed() < 5000) QThread::msleep(10);
  return int(all.size());
}
