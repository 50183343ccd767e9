// Speed of the document search and of Replace All.
//
//   QT_QPA_PLATFORM=offscreen editor_search_bench [--benchmark_filter=...]
//
// BM_FindText scans documents of 1, 4 and 16 MB for a text that is not there (the whole
// text is read), so the bytes per second show whether the search is linear in the text.
// BM_ReplaceAll runs the real Replace All command of the main window on a 10 MB document
// holding 1,048,576 letters "a", replacing each by "aa", and then repaints the editor.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "editor/workspace/TextSearch.h"
#include "editor/window/Areas.h"
#include "editor/window/corvane.h"
#include "tests/support/FakeUi.h"

namespace {


// Lines of ten bytes ("abcdefgh" CR LF), one "a" in each.
QByteArray document(qsizetype bytes) {
  QByteArray text;
  text.reserve(bytes);
  while (text.size() + 10 <= bytes) text += "abcdefgh\r\n";
  return text;
}

void BM_FindText(benchmark::State& state) {
  const QByteArray text = document(state.range(0) << 20);
  SearchOptions options;
  options.down = state.range(1) != 0;
  options.wholeWord = state.range(2) != 0;
  const QByteArray what("bcdefgx");  // a near miss on every line
  for (auto _ : state) {
    const int found = findText(text.constData(), int(text.size()), options.down ? 0 : int(text.size()), what, options);
    benchmark::DoNotOptimize(found);
    if (found != -1) state.SkipWithError("found a text that is not there");
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
}
BENCHMARK(BM_FindText)
    ->ArgNames({"MB", "down", "whole"})
    ->Args({1, 1, 0})
    ->Args({4, 1, 0})
    ->Args({16, 1, 0})
    ->Args({16, 0, 0})
    ->Args({16, 1, 1})
    ->Unit(benchmark::kMillisecond);

void BM_ReplaceAll(benchmark::State& state) {
  QTemporaryDir dir;
  TForm1 form(dir.path());
  form.resize(900, 700);
  form.show();
  QApplication::processEvents();
  const QByteArray text = document(10 << 20);
  double repaintSeconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    form.ActiveMemo->clearText();
    form.ActiveMemo->setBytes(text);
    form.ActiveMemo->setSelLength(0);
    form.ActiveMemo->setSelStart(0);
    QApplication::processEvents();
    state.ResumeTiming();

    form.editCommands().DoReplaceAll("a", "aa", SearchOptions{});

    state.PauseTiming();
    QElapsedTimer repaint;
    repaint.start();
    form.ActiveMemo->viewport()->repaint();
    QApplication::processEvents();
    repaintSeconds += repaint.nsecsElapsed() / 1e9;
    if (form.ActiveMemo->textLength() != text.size() + text.size() / 10) state.SkipWithError("wrong result");
    state.ResumeTiming();
  }
  state.counters["repaint_s"] = benchmark::Counter(repaintSeconds / double(state.iterations()));
  state.counters["matches"] = double(text.size() / 10);
  form.ActiveMemo->setModifiedFlag(false);
}
BENCHMARK(BM_ReplaceAll)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  FakeUi silent;
  installUi(&silent);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  installUi(nullptr);
  return 0;
}
