// A large page pasted from another program over the X11 clipboard, where the time goes: the
// transfer as Qt reads it, the transfer as our own reader reads it, the whole paste until the
// page is shown, and the open of the same page beside it. The other program is this bench
// started a second time (`--offer`), a Qt owner that sends a large text in pieces, as an
// editor or a browser does. Needs an X server: run it under xvfb-run (see README).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>
#include <memory>

#include "bench/BenchSupport.h"
#include "editor/control/TPlusMemo.h"
#include "platform/ForeignClipboard.h"

using namespace platform;
using namespace orvane;

namespace {
QString g_page;

double cpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return double(now.tv_sec) + now.tv_nsec / 1e9;
}

// Times `run` as one iteration: wall clock for the figure, this process's CPU beside it.
template <typename Run>
void timed(benchmark::State& state, Run run) {
  double cpu = 0;
  for (auto _ : state) {
    QElapsedTimer clock;
    clock.start();
    const double cpuBefore = cpuSeconds();
    run();
    state.SetIterationTime(clock.nsecsElapsed() / 1e9);
    cpu = cpuSeconds() - cpuBefore;
  }
  state.counters["cpu_ms"] = cpu * 1000;
}

std::unique_ptr<TPlusMemo> shownEmptyEditor() {
  auto memo = std::make_unique<TPlusMemo>();
  memo->resize(1000, 800);
  memo->show();
  QApplication::processEvents();
  return memo;
}

void BM_TransferQtReader(benchmark::State& state) {
  timed(state, [] {
    const QByteArray bytes = QApplication::clipboard()->mimeData()->text().toUtf8();
    if (bytes.size() != QFile(g_page).size()) std::fprintf(stderr, "Qt read %lld bytes\n", qint64(bytes.size()));
  });
}

void BM_TransferOwnReader(benchmark::State& state) {
  timed(state, [] {
    const std::optional<QByteArray> bytes = foreignSelectionUtf8(QClipboard::Clipboard);
    if (!bytes || bytes->size() != QFile(g_page).size()) std::fprintf(stderr, "own reader failed\n");
  });
}

// Ctrl+V in an empty page until the pasted page is shown (styling goes on in the background,
// as after an open).
void BM_PasteUntilShown(benchmark::State& state) {
  double cpu = 0;
  for (auto _ : state) {
    const std::unique_ptr<TPlusMemo> memo = shownEmptyEditor();
    QElapsedTimer clock;
    clock.start();
    const double cpuBefore = cpuSeconds();
    memo->paste();
    QApplication::processEvents();
    state.SetIterationTime(clock.nsecsElapsed() / 1e9);
    cpu = cpuSeconds() - cpuBefore;
    if (memo->textLength() < QFile(g_page).size()) std::fprintf(stderr, "paste incomplete\n");
  }
  state.counters["cpu_ms"] = cpu * 1000;
}

void BM_OpenUntilShown(benchmark::State& state) {
  timed(state, [] {
    auto memo = std::make_unique<TPlusMemo>();
    memo->loadFromFile(g_page);
    memo->resize(1000, 800);
    memo->show();
    QApplication::processEvents();
  });
}

// The owner side: offers the page on the clipboard and serves it until it is killed.
int offer(const QString& path, int argc, char** argv) {
  QApplication app(argc, argv);
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return 2;
  QApplication::clipboard()->setText(QString::fromUtf8(file.readAll()));
  std::puts("ready");
  std::fflush(stdout);
  return app.exec();
}

}  // namespace

BENCHMARK(BM_TransferQtReader)->UseManualTime()->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TransferOwnReader)->UseManualTime()->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasteUntilShown)->UseManualTime()->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenUntilShown)->UseManualTime()->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  if (argc == 3 && QByteArray(argv[1]) == "--offer") return offer(QString::fromLocal8Bit(argv[2]), argc, argv);
  if (qEnvironmentVariableIsEmpty("DISPLAY")) {
    std::fprintf(stderr, "needs an X server: xvfb-run -a %s\n", argv[0]);
    return 1;
  }
  qputenv("QT_QPA_PLATFORM", "xcb");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  g_page = makeSamplePage(dir.path(), qint64(50) << 20);
  QProcess owner;
  owner.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--offer"), g_page});
  if (!owner.waitForReadyRead(60000)) return 1;
  benchmark::Initialize(&argc, argv);
  QFile load(QStringLiteral("/proc/loadavg"));
  if (load.open(QIODevice::ReadOnly)) benchmark::AddCustomContext("loadavg", load.readAll().trimmed().toStdString());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  owner.kill();
  owner.waitForFinished();
  return 0;
}
