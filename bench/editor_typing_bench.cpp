// What a user waits for on a large page: each command (a key, a tag, a paste, an undo, a
// page down, a jump to the end and back) is followed by the event loop and the repaint of a
// shown editor until the editor is idle again. The same commands run on a bare QScintilla
// editor with the same lexer and the same text in the same run: the limit to compare with.
// Each command reports its mean wall time, its worst wall time and the process's CPU time
// (the machine may be shared: CPU time is what the editor itself spent). A 10 MB page that
// is a single line is measured the same way. Memory: resident bytes per byte of the
// document for 10, 20 and 40 MB, steady and peak, and the slope.
// Run: build/editor_typing_bench   (offscreen platform, set by the program)
#include <Qsci/qscilexer.h>
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <tuple>

#include "bench/BenchSupport.h"
#include "editor/control/Highlighters.h"
#include "editor/control/TPlusMemo.h"
#include "editor/core/TagInsertion.h"

using namespace orvane;

namespace {
QTemporaryDir* g_dir = nullptr;

QString makePage(qint64 bytes, bool oneLine = false) { return makeSamplePage(g_dir->path(), bytes, oneLine); }

long endStyled(QsciScintilla& e) { return e.SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED); }
long length(QsciScintilla& e) { return e.SendScintilla(QsciScintillaBase::SCI_GETLENGTH); }

// The bare editor: QScintilla as it comes, with the same lexer; the text read whole and
// added in one piece.
std::unique_ptr<QsciScintilla> bareEditor(const QString& path) {
  auto editor = std::make_unique<QsciScintilla>();
  editor->setUtf8(true);
  editor->setLexer(createHighlighter(TPlusMemo::Highlighter::Html, editor.get()));
  QFile file(path);
  file.open(QIODevice::ReadOnly);
  const QByteArray data = file.readAll();
  editor->SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0L);
  editor->SendScintilla(QsciScintillaBase::SCI_ADDTEXT, static_cast<uintptr_t>(data.size()), data.constData());
  editor->SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 1L);
  return editor;
}

std::unique_ptr<QsciScintilla> ourEditor(const QString& path) {
  auto memo = std::make_unique<TPlusMemo>();
  memo->loadFromFile(path);
  return memo;
}

double cpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return double(now.tv_sec) + now.tv_nsec / 1e9;
}

bool isOurs(QsciScintilla& e) { return qobject_cast<TPlusMemo*>(&e) != nullptr; }

// Runs the event loop (input, layout, paint) until the editor has nothing left to do: ours
// styles in the background until the whole text is styled again.
void settle(QsciScintilla& e) {
  QApplication::processEvents();
  if (isOurs(e))
    while (endStyled(e) < length(e)) QApplication::processEvents();
}

void show(QsciScintilla& e) {
  e.resize(1000, 800);
  e.show();
  // The caret to the middle, as a user's command puts it there.
  if (auto* memo = qobject_cast<TPlusMemo*>(&e)) {
    memo->setSelStart(int(length(e) / 2));
    memo->setSelLength(0);
  } else {
    e.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(length(e) / 2));
  }
  settle(e);
  e.setFocus();
}

struct Command {
  const char* name;
  std::function<void(QsciScintilla&)> run;
};

const QByteArray kPasted =
    QByteArray("<TABLE border=1>\r\n<TR><TD>pasted cell</TD><TD><A href=\"x.html\">x</A></TD></TR>\r\n</TABLE>\r\n");

const Command kCommands[] = {
    {"key", [](QsciScintilla& e) { QTest::keyClick(&e, Qt::Key_X); }},
    {"tag",
     [](QsciScintilla& e) {
       if (auto* memo = qobject_cast<TPlusMemo*>(&e))
         wrapSelection(*memo, "<B>", "</B>");
       else
         e.SendScintilla(QsciScintillaBase::SCI_REPLACESEL, "<B></B>");
     }},
    {"paste", [](QsciScintilla& e) { e.paste(); }},
    {"undo", [](QsciScintilla& e) { e.undo(); }},
    {"pagedown", [](QsciScintilla& e) { QTest::keyClick(&e, Qt::Key_PageDown); }},
    {"end+home",
     [](QsciScintilla& e) {
       QTest::keyClick(&e, Qt::Key_End, Qt::ControlModifier);
       settle(e);
       QTest::keyClick(&e, Qt::Key_Home, Qt::ControlModifier);
     }},
};

// The editors of the command benchmarks, loaded and shown once: (ours, MiB, one line).
std::map<std::tuple<bool, int, bool>, std::unique_ptr<QsciScintilla>> g_editors;

QsciScintilla& sharedEditor(bool ours, int mib, bool oneLine) {
  auto& editor = g_editors[{ours, mib, oneLine}];
  if (!editor) {
    const QString path = makePage(qint64(mib) << 20, oneLine);
    editor = ours ? ourEditor(path) : bareEditor(path);
    show(*editor);
  }
  return *editor;
}

// Arg 0: the command's index; arg 1: 1 for our editor, 0 for the bare one; arg 2: MiB;
// arg 3: 1 for a page that is one line.
void BM_Command(benchmark::State& state) {
  const Command& command = kCommands[state.range(0)];
  QApplication::clipboard()->setText(QString::fromUtf8(kPasted));
  QsciScintilla* editor = &sharedEditor(state.range(1) != 0, int(state.range(2)), state.range(3) != 0);
  editor->setFocus();
  double worst = 0;
  double first = -1;
  double cpu = 0;
  for (auto _ : state) {
    QElapsedTimer clock;
    clock.start();
    const double cpuBefore = cpuSeconds();
    command.run(*editor);
    settle(*editor);
    const double seconds = clock.nsecsElapsed() / 1e9;
    cpu += cpuSeconds() - cpuBefore;
    if (first < 0) first = seconds;
    worst = std::max(worst, seconds);
    state.SetIterationTime(seconds);
  }
  state.SetLabel(std::string(command.name) + (state.range(1) ? " orvane" : " bare") +
                 (state.range(3) ? " one-line" : ""));
  state.counters["worst_ms"] = worst * 1000;
  // The first command after opening may pay for moving the buffer's gap to the caret.
  state.counters["first_ms"] = first * 1000;
  state.counters["cpu_ms"] = cpu * 1000 / double(state.iterations());
}

void commandArgs(benchmark::internal::Benchmark* b) {
  for (int command = 0; command < int(std::size(kCommands)); ++command)
    for (int ours : {1, 0}) b->Args({command, ours, 50, 0});
  // A 10 MB page that is a single line: a key, a paste, an undo, and the jump to its end and
  // back (a horizontal scroll over the whole line).
  for (int command : {0, 2, 3, 5})
    for (int ours : {1, 0}) b->Args({command, ours, 10, 1});
}
BENCHMARK(BM_Command)->Apply(commandArgs)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// Opening: load, first paint, and the time until the whole page is styled in the background.
void BM_OpenUntilIdle(benchmark::State& state) {
  const QString path = makePage(qint64(state.range(1)) << 20, state.range(2) != 0);
  double shownSeconds = 0;
  double cpu = 0;
  for (auto _ : state) {
    QElapsedTimer clock;
    clock.start();
    const double cpuBefore = cpuSeconds();
    auto editor = state.range(0) ? ourEditor(path) : bareEditor(path);
    editor->resize(1000, 800);
    editor->show();
    QApplication::processEvents();
    shownSeconds = clock.nsecsElapsed() / 1e9;
    settle(*editor);
    state.SetIterationTime(clock.nsecsElapsed() / 1e9);
    cpu = cpuSeconds() - cpuBefore;
  }
  state.SetLabel(std::string(state.range(0) ? "orvane" : "bare") + (state.range(2) ? " one-line" : ""));
  state.counters["shown_ms"] = shownSeconds * 1000;
  state.counters["cpu_ms"] = cpu * 1000;
}
BENCHMARK(BM_OpenUntilIdle)
    ->Args({1, 50, 0})
    ->Args({0, 50, 0})
    ->Args({1, 10, 1})
    ->Args({0, 10, 1})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Pasting a whole large page copied in another program (plain text, so line ends are
// brought to the page's own) into an empty page, until shown and styled. Set beside the
// open of the same page above. Arg 0: 1 for our editor, 0 for the bare one; arg 1: MiB.
void BM_PasteLargeText(benchmark::State& state) {
  QFile file(makePage(qint64(state.range(1)) << 20, false));
  file.open(QIODevice::ReadOnly);
  const QString text = QString::fromUtf8(file.readAll());
  double cpu = 0;
  double clipboardSeconds = 0;
  for (auto _ : state) {
    auto editor = state.range(0) ? std::unique_ptr<QsciScintilla>(std::make_unique<TPlusMemo>())
                                 : std::make_unique<QsciScintilla>();
    if (!state.range(0)) editor->setLexer(createHighlighter(TPlusMemo::Highlighter::Html, editor.get()));
    editor->resize(1000, 800);
    editor->show();
    QApplication::processEvents();
    QApplication::clipboard()->setText(text);
    // Part of what every paste pays: the clipboard's text as bytes.
    QElapsedTimer clock;
    clock.start();
    benchmark::DoNotOptimize(QApplication::clipboard()->mimeData()->text().toUtf8().size());
    clipboardSeconds = clock.nsecsElapsed() / 1e9;
    clock.restart();
    const double cpuBefore = cpuSeconds();
    editor->paste();
    settle(*editor);
    state.SetIterationTime(clock.nsecsElapsed() / 1e9);
    cpu = cpuSeconds() - cpuBefore;
  }
  state.SetLabel(state.range(0) ? "orvane" : "bare");
  state.counters["clipboard_text_ms"] = clipboardSeconds * 1000;
  state.counters["cpu_ms"] = cpu * 1000;
}
BENCHMARK(BM_PasteLargeText)
    ->Args({1, 50})
    ->Args({0, 50})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Peak and steady resident memory per byte of the page, our editor and the bare one.
long peakKiB() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLong();
  return 0;
}

void resetPeak() {
  QFile clear(QStringLiteral("/proc/self/clear_refs"));
  if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}

void BM_MemoryPerByte(benchmark::State& state) {
  double steady[3] = {};
  double peak[3] = {};
  const int sizes[3] = {10, 20, 40};
  // The editors sit in a window shown beforehand, as in the program's main window: that
  // window's buffer and Qt's first-use caches are not the document's memory.
  QWidget host;
  host.resize(1000, 800);
  host.show();
  const auto inHost = [&](const QString& path) {
    auto editor = state.range(0) ? ourEditor(path) : bareEditor(path);
    editor->setParent(&host);
    show(*editor);
    return editor;
  };
  inHost(makePage(1 << 20))->repaint();
  for (auto _ : state) {
    for (int i = 0; i < 3; ++i) {
      const qint64 bytes = qint64(sizes[i]) << 20;
      const QString path = makePage(bytes);
      // Memory freed by the editors measured before goes back to the system first, so it is
      // not counted in or out of this one.
      malloc_trim(0);
      const long before = rssKiB();
      resetPeak();
      auto editor = inHost(path);
      // Editing: a key typed and taken back.
      QTest::keyClick(editor.get(), Qt::Key_X);
      settle(*editor);
      editor->undo();
      // Painted into the window's own buffer: a grab() would add a picture of the window.
      editor->repaint();
      const double peakBytes = (peakKiB() - before) * 1024.0;
      malloc_trim(0);
      steady[i] = (rssKiB() - before) * 1024.0 / bytes;
      peak[i] = peakBytes / bytes;
    }
  }
  state.SetLabel(state.range(0) ? "orvane" : "bare");
  for (int i = 0; i < 3; ++i) {
    state.counters["steady_" + std::to_string(sizes[i])] = steady[i];
    state.counters["peak_" + std::to_string(sizes[i])] = peak[i];
  }
  // Bytes of memory per byte of page between 10 and 40 MB.
  state.counters["slope"] = (steady[2] * 40 - steady[0] * 10) / 30;
}
BENCHMARK(BM_MemoryPerByte)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  g_dir = &dir;
  benchmark::Initialize(&argc, argv);
  // The machine may be shared with other work: its load is part of the figures.
  QFile load(QStringLiteral("/proc/loadavg"));
  if (load.open(QIODevice::ReadOnly)) benchmark::AddCustomContext("loadavg", load.readAll().trimmed().toStdString());
  load.close();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (load.open(QIODevice::ReadOnly)) fprintf(stderr, "loadavg at the end: %s", load.readAll().constData());
  g_editors.clear();
  return 0;
}
