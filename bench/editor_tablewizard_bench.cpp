// Time and memory of putting a large table or list into a document the way the table
// wizard does it: build the pieces, then one html1 per piece. The sizes are the confirm
// threshold (about 20,000 lines) and the refusal limit (200,000 lines) of the commands.
//
//   QT_QPA_PLATFORM=offscreen editor_tablewizard_bench
#include <benchmark/benchmark.h>

#include <QApplication>

#include "bench/BenchSupport.h"
#include <QFile>
#include <QTemporaryDir>

#include "editor/dialogs/ListBuilder.h"
#include "editor/dialogs/TableBuilder.h"
#include "editor/window/InsertPieces.h"
#include "editor/window/corvane.h"
#include "tests/support/FakeUi.h"

namespace {


// Set by main before any benchmark runs; every benchmark works on this form's ActiveMemo.
TForm1* g_form = nullptr;

// Arg 0 gives the rows and arg 1 the columns; the memo is cleared outside the timed part, so each
// timed insert starts from an empty page.
void BM_BuildAndInsertTable(benchmark::State& state) {
  TableValues v;
  v.rows = QString::number(state.range(0));
  v.columns = QString::number(state.range(1));
  v.cells = {{"first", "second"}};
  // Resident memory is taken before the loop and again after it with the table still in the memo,
  // so the growth includes the inserted text.
  const long before = rssKiB();
  for (auto _ : state) {
    state.PauseTiming();
    g_form->ActiveMemo->clearText();
    state.ResumeTiming();
    insertPieces(*g_form, buildTable(v));
  }
  // Only "\r\n" pairs are counted as lines.
  const qint64 lines = g_form->ActiveMemo->bytes().count("\r\n");
  state.counters["lines"] = double(lines);
  // Text length in MiB: for example, 2,097,152 characters give 2.0.
  state.counters["MB"] = g_form->ActiveMemo->textLength() / 1048576.0;
  state.counters["rss_growth_MB"] = (rssKiB() - before) / 1024.0;
  // Emptied so the next benchmark starts from an empty page.
  g_form->ActiveMemo->clearText();
}
// One run per case, timed by the wall clock.
BENCHMARK(BM_BuildAndInsertTable)
    ->ArgNames({"rows", "columns"})
    ->Args({100, 100})
    ->Args({6666, 1})
    ->Args({66666, 1})
    ->Args({20000, 98})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

// Builds the pieces without inserting them, so the build's share of the time above can be seen on
// its own.
void BM_BuildTableOnly(benchmark::State& state) {
  TableValues v;
  v.rows = QString::number(state.range(0));
  v.columns = QString::number(state.range(1));
  for (auto _ : state) benchmark::DoNotOptimize(buildTable(v));
}
BENCHMARK(BM_BuildTableOnly)->ArgNames({"rows", "columns"})->Args({66666, 1})->Unit(benchmark::kMillisecond);

void BM_InsertOrderedList(benchmark::State& state) {
  const QString count = QString::number(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    g_form->ActiveMemo->clearText();
    state.ResumeTiming();
    insertPieces(*g_form, buildOrderedList(0, count, {}));
  }
  g_form->ActiveMemo->clearText();
}
BENCHMARK(BM_InsertOrderedList)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
}  // namespace

int main(int argc, char** argv) {
  // Sets offscreen only when the variable is empty, so a platform the caller chose stays in force.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  FakeUi silent;
  installUi(&silent);
  QTemporaryDir dir;
  TForm1 form(dir.path());
  form.resize(900, 700);
  form.show();
  QApplication::processEvents();
  // Assigned before the benchmarks are initialised and run, so g_form is never null when they use
  // it.
  g_form = &form;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  form.ActiveMemo->setModifiedFlag(false);
  // Uninstalled only after the benchmarks are done and the memo is marked unmodified.
  installUi(nullptr);
  return 0;
}
