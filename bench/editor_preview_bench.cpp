// The live preview, as an author waits for it. Needs a real X server:
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/editor_preview_bench
// For pages of 10 KB, 200 KB and 2 MB:
//   - key to preview painted: one key typed into the page, until the preview has drawn the
//     new text (the 150 ms pause included, and shown apart), median and worst of 20;
//   - keystroke time in the editor: each key's handling, with the preview open and closed,
//     and the longest stall of the event loop while the preview was updating;
// and the memory the pane adds (proportional set size of the editor and the engine's
// processes, before the pane is first shown and once it has drawn the 10 KB page).
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <cstdio>

#include "editor/integration/PageView.h"
#include "editor/window/PreviewArea.h"
#include "editor/window/corvane.h"
#include "tests/support/FakeUi.h"

using namespace platform;
using namespace orvane;

namespace {

QByteArray makePage(qint64 bytes) {
  QByteArray page = "<!DOCTYPE html>\r\n<html><head><style>td{padding:2px} .x{color:#336}</style></head><body>\r\n";
  const QByteArray block =
      "<table><tr><td class=x>Cell text with a <a href=\"page.html\">link</a></td>\r\n"
      "<td><img src=\"images/pic.gif\" width=88 height=31 alt=\"a picture\"></td></tr></table>\r\n"
      "<p>Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor.</p>\r\n";
  while (page.size() < bytes) page += block;
  return page + "</body></html>\r\n";
}

// Proportional set size, in KiB, of this process and its child processes (the engine's).
long pssWithChildrenKiB() {
  long total = 0;
  const QString self = QString::number(QCoreApplication::applicationPid());
  for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) continue;
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    const bool mine = pid == self;
    // The engine's processes: children of this one, or of its zygote child.
    bool child = fields.value(1) == self.toLatin1();
    if (!child && !mine) {
      QFile parentStat(QStringLiteral("/proc/%1/stat").arg(QString::fromLatin1(fields.value(1))));
      if (parentStat.open(QIODevice::ReadOnly)) {
        const QByteArray p = parentStat.readAll();
        child = p.mid(p.lastIndexOf(')') + 2).split(' ').value(1) == self.toLatin1();
      }
    }
    if (!mine && !child) continue;
    QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    if (!rollup.open(QIODevice::ReadOnly)) continue;
    for (const QByteArray& l : rollup.readAll().split('\n'))
      if (l.startsWith("Pss:")) total += l.mid(4).trimmed().split(' ').first().toLong();
  }
  return total;
}

struct Figures {
  double median = 0, worst = 0;
};
Figures figures(QList<double> values) {
  std::sort(values.begin(), values.end());
  return {values.at(values.size() / 2), values.last()};
}

// The longest time the event loop did not come round while `work` ran.
class StallWatch : public QObject {
public:
  StallWatch() {
    m_timer.setInterval(1);
    connect(&m_timer, &QTimer::timeout, this, [this] {
      const double gap = m_clock.nsecsElapsed() / 1e6;
      m_worst = std::max(m_worst, gap);
      m_clock.restart();
    });
  }
  void start() {
    m_worst = 0;
    m_clock.start();
    m_timer.start();
  }
  double stop() {
    m_timer.stop();
    return m_worst;
  }

private:
  QTimer m_timer;
  QElapsedTimer m_clock;
  double m_worst = 0;
};

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QTemporaryDir dir;
  // The build copies the data files beside the programs.
  const QString data = QCoreApplication::applicationDirPath() + QStringLiteral("/");
  for (const char* name : {"tag.lst", "attrib.lst", "spc.lst", "orvane.hlp"})
    QFile::copy(data + name, dir.filePath(name));
  FakeUi fakeUi;
  TForm1 form(dir.path());
  form.resize(1280, 900);
  form.show();
  if (!QTest::qWaitForWindowExposed(&form)) return 1;

  int shown = 0;
  auto waitForPage = [&](int before) { return QTest::qWaitFor([&] { return shown > before; }, 60000); };
  QAction* toggle = form.findChild<QAction*>("mmiLivePreview");

  const long memoryBefore = pssWithChildrenKiB();
  for (const qint64 size : {10 * 1024LL, 200 * 1024LL, 2 * 1024 * 1024LL}) {
    const QString path = dir.filePath(QStringLiteral("page-%1.html").arg(size));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(makePage(size));
    file.close();
    form.OpenNewFile(path);
    TPlusMemo* memo = form.ActiveMemo;
    const int typeAt = int(memo->bytes().indexOf("Lorem")) + 5;

    // The editor alone first: keys with the preview closed.
    QList<double> keysClosed;
    if (form.preview().paneShown()) toggle->trigger();
    memo->setFocus();
    memo->setSelStart(typeAt);
    for (int i = 0; i < 20; ++i) {
      QElapsedTimer key;
      key.start();
      QTest::keyClick(memo, Qt::Key_X);
      keysClosed << key.nsecsElapsed() / 1e6;
      QTest::qWait(200);
    }

    const int before = shown;
    toggle->trigger();
    PageView* view = form.preview().livePreview();
    view->pageShown = [&](const QString&) { ++shown; };
    waitForPage(before);
    if (size == 10 * 1024) {
      QTest::qWait(2000);
      std::printf(
          "memory: editor %ld KiB before the pane was first shown, editor and engine %ld KiB with it on "
          "the 10 KB page\n",
          memoryBefore, pssWithChildrenKiB());
    }

    QList<double> toPainted, keysOpen, stalls;
    StallWatch watch;
    memo->setFocus();
    memo->setSelStart(typeAt);
    for (int i = 0; i < 20; ++i) {
      const int seen = shown;
      watch.start();
      QElapsedTimer clock;
      clock.start();
      QTest::keyClick(memo, Qt::Key_X);
      keysOpen << clock.nsecsElapsed() / 1e6;
      if (!waitForPage(seen)) std::printf("  no page drawn after key %d\n", i);
      toPainted << clock.nsecsElapsed() / 1e6;
      stalls << watch.stop();
      QTest::qWait(50);
    }
    const Figures painted = figures(toPainted), open = figures(keysOpen), closed = figures(keysClosed),
                  stall = figures(stalls);
    std::printf("%7lld KB page: key to preview painted median %.0f ms, worst %.0f ms (of which %d ms pause)\n",
                size / 1024, painted.median, painted.worst, PreviewArea::PauseMs);
    std::printf(
        "             keystroke in the editor: preview open median %.2f ms worst %.2f ms; "
        "closed median %.2f ms worst %.2f ms\n",
        open.median, open.worst, closed.median, closed.worst);
    std::printf("             longest event-loop stall during an update: median %.1f ms, worst %.1f ms\n", stall.median,
                stall.worst);
    std::fflush(stdout);
    memo->setModifiedFlag(false);
    form.CloseActiveFile();
    toggle->trigger();  // closed again for the next page's first measure
  }
  form.close();
  return 0;
}
