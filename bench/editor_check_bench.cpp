// The HTML check: how long a page of 100 KB, 1 MB and 5 MB takes to check, beside the
// `tidy` program on the same page with the same options (a process of its own: reading
// the file and starting included); and what a key costs on a 2 MB page while a check runs
// on the worker, beside the same key with checking off. A key is timed as a user waits
// for it: the key, the event loop and the repaint of the shown window until it is idle.
// Run: build/editor_check_bench   (offscreen platform, set by the program)
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "editor/checking/HtmlCheck.h"
#include "editor/window/ProblemsArea.h"
#include "editor/window/corvane.h"
#include "tests/support/TestFiles.h"

using namespace platform;
using namespace orvane;

namespace {
QTemporaryDir* g_dir = nullptr;

// A plausible page of `bytes`: a head, then a table and paragraphs repeated, with the faults
// of hand-written pages here and there (a picture without alt text, a misspelt attribute,
// an unclosed paragraph).
QString makePage(qint64 bytes) {
  const QString path = g_dir->filePath(QStringLiteral("page-%1.html").arg(bytes));
  if (QFile::exists(path)) return path;
  const QByteArray head =
      "<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<title>Bench</title>\r\n</head>\r\n<body>\r\n<table>\r\n";
  const QByteArray block =
      "<tr><td align=\"center\" class=\"c\">Cell text with a <a href=\"page.html\">link</a></td>\r\n"
      "<td><img src=\"images/pic.gif\" width=\"88\" height=\"31\" alt=\"a picture\"></td></tr>\r\n"
      "<tr><td colspan=\"2\"><p>Lorem ipsum dolor sit amet, <b>consectetur</b> adipiscing elit.</p></td></tr>\r\n";
  const QByteArray faulty =
      "<tr><td><img src=\"images/pic.gif\"> <a hrf=\"x.html\">x</a><p>open paragraph</td></tr>\r\n";
  const QByteArray tail = "</table>\r\n</body>\r\n</html>\r\n";
  QByteArray page = head;
  for (int i = 0; page.size() + tail.size() < bytes; ++i) page += (i % 50 == 49) ? faulty : block;
  page += tail;
  writeFileBytes(path, page);
  return path;
}

void BM_CheckHtml(benchmark::State& state) {
  const QByteArray page = readFileBytes(makePage(state.range(0)));
  int problems = 0;
  for (auto _ : state) problems = int(checkHtml(page).problems.size());
  state.counters["problems"] = problems;
  state.counters["MB/s"] =
      benchmark::Counter(double(page.size()) * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CheckHtml)
    ->Arg(100 << 10)
    ->Arg(1 << 20)
    ->Arg(5 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime();

// The peer: the tidy program with the same options, a process per check.
void BM_TidyProgram(benchmark::State& state) {
  const QString path = makePage(state.range(0));
  QStringList arguments = equivalentTidyArguments(readFileBytes(path));
  arguments << path;
  for (auto _ : state) {
    QProcess tidy;
    tidy.start(QStringLiteral("tidy"), arguments);
    tidy.waitForFinished(-1);
    benchmark::DoNotOptimize(tidy.readAllStandardError());
  }
}
BENCHMARK(BM_TidyProgram)
    ->Arg(100 << 10)
    ->Arg(1 << 20)
    ->Arg(5 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime();

// Keys typed into a 2 MB page in the shown window: with a check running on the worker all
// the while (arg 1) or with checking off (arg 0). Reports the mean and the worst key.
void BM_KeyOn2MBPage(benchmark::State& state) {
  const bool checking = state.range(0) != 0;
  copyEditorDataFiles(g_dir->path());
  TForm1 form(g_dir->path());
  form.resize(1200, 900);
  form.show();
  QApplication::processEvents();
  form.problems().mmiCheckAsYouType->setChecked(checking);
  form.OpenNewFile(makePage(2 << 20));
  TPlusMemo* memo = form.ActiveMemo;
  memo->goToPosition(memo->textLength() / 2);
  form.problems().waitForCheck(0, 120000);
  QApplication::processEvents();
  double worstMs = 0;
  int keys = 0;
  QElapsedTimer clock;
  for (auto _ : state) {
    // The worker is kept busy: a fresh snapshot waits behind the check that runs.
    state.PauseTiming();
    if (checking) form.problems().mmiCheckNow->trigger();
    state.ResumeTiming();
    clock.start();
    QTest::keyClick(memo, Qt::Key_X);
    QApplication::processEvents();
    worstMs = qMax(worstMs, clock.nsecsElapsed() / 1e6);
    ++keys;
  }
  state.counters["worst_ms"] = worstMs;
  state.counters["keys"] = keys;
  form.problems().mmiCheckAsYouType->setChecked(false);
  memo->setModifiedFlag(false);
}
BENCHMARK(BM_KeyOn2MBPage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(300)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  g_dir = &dir;
  benchmark::Initialize(&argc, argv);
  QFile load(QStringLiteral("/proc/loadavg"));
  if (load.open(QIODevice::ReadOnly)) benchmark::AddCustomContext("loadavg", load.readAll().trimmed().toStdString());
  load.close();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
