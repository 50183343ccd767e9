// The editor control on a large document: open, scroll, save, reload, html2 at the caret and a
// replace of one letter by two at every match. Run: build/editor_document_bench
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "bench/BenchSupport.h"
#include "editor/control/TPlusMemo.h"
#include "editor/core/TagInsertion.h"
#include "editor/window/Areas.h"
#include "editor/window/corvane.h"
#include "editor/workspace/TextSearch.h"
#include "tests/support/FakeUi.h"

using namespace platform;
using namespace orvane;

namespace {
QTemporaryDir* g_dir = nullptr;

// A plausible page repeated to `bytes`: tags, attributes, text, CR LF line ends.
QString makeDocument(const QString& name, qint64 bytes) {
  const QString path = g_dir->filePath(name);
  if (QFile::exists(path)) return path;
  const QByteArray block =
      "<TR><TD align=center bgcolor=\"#FFCC00\">Cell text with a <A href=\"page.html\">link</A></TD>\r\n"
      "<TD><IMG src=\"images/pic.gif\" width=88 height=31 alt=\"a picture\"></TD></TR>\r\n"
      "<P>Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor.</P>\r\n";
  QFile file(path);
  file.open(QIODevice::WriteOnly);
  QByteArray chunk;
  while (chunk.size() < 1 << 20) chunk += block;
  for (qint64 written = 0; written < bytes; written += chunk.size()) file.write(chunk);
  return path;
}

std::unique_ptr<TPlusMemo> shownMemo() {
  auto memo = std::make_unique<TPlusMemo>();
  memo->resize(1000, 800);
  memo->show();
  return memo;
}

void paintTopAndMiddle(TPlusMemo& memo) {
  memo.grab();
  const long lines = memo.SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT);
  memo.SendScintilla(QsciScintillaBase::SCI_GOTOLINE, lines / 2);
  memo.grab();
}

void BM_OpenAndScroll(benchmark::State& state) {
  const QString path = makeDocument(QStringLiteral("doc%1.html").arg(state.range(0)), state.range(0) << 20);
  long rss = 0;
  for (auto _ : state) {
    const long before = rssKiB();
    auto memo = shownMemo();
    memo->loadFromFile(path);
    paintTopAndMiddle(*memo);
    rss = rssKiB() - before;
    state.counters["wrapped"] = memo->wrapActive() ? 1 : 0;
  }
  state.counters["rss_MiB"] = double(rss) / 1024.0;
  state.counters["file_MiB"] = double(state.range(0));
}
BENCHMARK(BM_OpenAndScroll)->Arg(1)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Save(benchmark::State& state) {
  const QString path = makeDocument(QStringLiteral("doc%1.html").arg(state.range(0)), state.range(0) << 20);
  auto memo = shownMemo();
  memo->loadFromFile(path);
  const QString out = g_dir->filePath(QStringLiteral("saved.html"));
  for (auto _ : state) memo->saveToFile(out);
}
BENCHMARK(BM_Save)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(3);

// Reload of the 50 MB document after another program changed it, as one undo step.
// Arg 0: one line changed in the middle; arg 1: every byte different (the whole text
// replaced). Beside it, the plain open of the same file.
void BM_Reload(benchmark::State& state) {
  const QString path = makeDocument(QStringLiteral("doc50.html"), qint64(50) << 20);
  const QString changed = g_dir->filePath(QStringLiteral("changed%1.html").arg(state.range(0)));
  QFile::remove(changed);
  QFile::copy(path, changed);
  {
    QFile file(changed);
    file.open(QIODevice::ReadWrite);
    QByteArray all = file.readAll();
    if (state.range(0) == 0)
      all.replace(all.size() / 2, 4, "<HR>");
    else
      all.fill('x');
    file.seek(0);
    file.write(all);
  }
  auto memo = shownMemo();
  long rss = 0;
  for (auto _ : state) {
    state.PauseTiming();
    memo->loadFromFile(path);
    QApplication::processEvents();
    const long before = rssKiB();
    state.ResumeTiming();
    memo->reloadFromFile(changed);
    state.PauseTiming();
    rss = rssKiB() - before;
    state.ResumeTiming();
  }
  state.counters["rss_growth_MiB"] = double(rss) / 1024.0;
}
BENCHMARK(BM_Reload)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_Html2AtCaret(benchmark::State& state) {
  const QString path = makeDocument(QStringLiteral("doc%1.html").arg(state.range(1)), state.range(1) << 20);
  auto memo = shownMemo();
  memo->loadFromFile(path);
  // Arg: where the caret stands, in percent of the text.
  memo->setSelStart(int(qint64(memo->textLength()) * state.range(0) / 100));
  memo->setSelLength(0);
  paintTopAndMiddle(*memo);
  for (auto _ : state) wrapSelection(*memo, "<B>", "</B>");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Html2AtCaret)->Args({50, 50})->Iterations(10000)->Unit(benchmark::kMicrosecond);

// Replace All of one letter by two over the whole document, through the window's command,
// then a repaint; memory after it includes the undo record of the change.
void BM_ReplaceLetterByTwo(benchmark::State& state) {
  const QString path = makeDocument(QStringLiteral("doc%1.html").arg(state.range(0)), state.range(0) << 20);
  FakeUi silent;
  TForm1 form(g_dir->path());
  form.resize(1000, 800);
  form.show();
  long rss = 0;
  for (auto _ : state) {
    state.PauseTiming();
    form.ActiveMemo->loadFromFile(path);
    form.ActiveMemo->setSelLength(0);
    form.ActiveMemo->setSelStart(0);
    QApplication::processEvents();
    const long before = rssKiB();
    state.ResumeTiming();
    form.editCommands().DoReplaceAll("a", "aa", SearchOptions{});
    form.ActiveMemo->grab();
    QApplication::processEvents();
    state.PauseTiming();
    rss = rssKiB() - before;
    state.ResumeTiming();
  }
  state.counters["rss_growth_MiB"] = double(rss) / 1024.0;
  form.ActiveMemo->setModifiedFlag(false);
}
BENCHMARK(BM_ReplaceLetterByTwo)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  g_dir = &dir;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
