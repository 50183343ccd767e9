// What typing help costs a keystroke on a 2 MB page: the keys that make it look at the
// text (">" ending a start tag, "</", "<", a blank inside a tag) and a plain letter, typed
// into the real window's editor with end tags and completion on, then with both off, and
// into a bare QScintilla editor with the same text. Each key is followed by the event loop
// until the editor is idle; the label says which. The caret stands in the middle of the
// page, so every look back covers a megabyte. Beside the time until idle (the completion
// list opened included), the time until the editor starts painting the key's character,
// which is what the author waits for.
// Run: build/editor_typinghelp_bench   (offscreen platform, set by the program)
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "editor/control/Highlighters.h"
#include "editor/window/WritingArea.h"
#include "editor/window/corvane.h"
#include "tests/support/TestFiles.h"

using namespace platform;
using namespace orvane;

namespace {
QTemporaryDir* g_dir = nullptr;
TForm1* g_form = nullptr;
std::unique_ptr<QsciScintilla> g_bare;

QByteArray page() {
  const QByteArray block =
      "<TR><TD align=center bgcolor=\"#FFCC00\">Cell text with a <A href=\"page.html\">link</A></TD>\r\n"
      "<TD><IMG src=\"images/pic.gif\" width=88 height=31 alt=\"a picture\"></TD></TR><!-- row -->\r\n"
      "<P>Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor.</P>\r\n";
  QByteArray text = "<HTML><BODY><TABLE>\r\n";
  while (text.size() < 2 << 20) text += block;
  return text + "</TABLE></BODY></HTML>\r\n";
}

void settle() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

void setUp() {
  if (g_form) return;
  g_dir = new QTemporaryDir;
  copyEditorDataFiles(g_dir->path());
  g_form = new TForm1(g_dir->path());
  g_form->resize(1000, 800);
  g_form->show();
  const QByteArray text = page();
  TPlusMemo* memo = g_form->ActiveMemo;
  memo->setBytes(text);
  memo->setHighlighter(TPlusMemo::Highlighter::Html);
  g_bare = std::make_unique<QsciScintilla>();
  g_bare->setUtf8(true);
  g_bare->setLexer(createHighlighter(TPlusMemo::Highlighter::Html, g_bare.get()));
  g_bare->SendScintilla(QsciScintillaBase::SCI_ADDTEXT, static_cast<uintptr_t>(text.size()), text.constData());
  g_bare->resize(1000, 800);
  g_bare->show();
  settle();
}

QsciScintilla& editor(bool ours) { return ours ? static_cast<QsciScintilla&>(*g_form->ActiveMemo) : *g_bare; }

// Puts the caret in the middle of the page, in text between two tags.
void caretToMiddle(QsciScintilla& e) {
  const long middle = e.SendScintilla(QsciScintillaBase::SCI_GETLENGTH) / 2;
  const char* text = reinterpret_cast<const char*>(e.SendScintilla(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
  long at = middle;
  while (text[at] != '\n') ++at;
  e.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(at + 1));
}

const char* const kKeys[] = {"<b>", "</", "<", "<p ", "x"};

// Notes when a widget next starts painting.
class PaintWatch : public QObject {
public:
  explicit PaintWatch(QWidget* widget) : m_widget(widget) { widget->installEventFilter(this); }
  ~PaintWatch() override { m_widget->removeEventFilter(this); }
  void arm(const QElapsedTimer* clock) {
    m_clock = clock;
    m_at = -1;
  }
  double seconds() const { return m_at; }

protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && m_clock && m_at < 0) m_at = m_clock->nsecsElapsed() / 1e9;
    return false;
  }

private:
  QWidget* m_widget;
  const QElapsedTimer* m_clock = nullptr;
  double m_at = -1;
};

// Arg 0: the keys (kKeys); arg 1: 2 ours with help on, 1 ours with help off, 0 bare.
void BM_Keystroke(benchmark::State& state) {
  setUp();
  const QString keys = QString::fromLatin1(kKeys[state.range(0)]);
  const bool ours = state.range(1) != 0;
  const bool help = state.range(1) == 2;
  g_form->writing().mmiEndTags->setChecked(help);
  g_form->writing().mmiCompletion->setChecked(help);
  QsciScintilla& e = editor(ours);
  e.setFocus();
  PaintWatch paints(e.viewport());
  double worst = 0, painted = 0;
  for (auto _ : state) {
    caretToMiddle(e);
    settle();
    double seconds = 0;
    for (QChar key : keys) {
      QElapsedTimer clock;
      clock.start();
      paints.arm(&clock);
      QTest::keyClicks(&e, QString(key));
      settle();
      seconds += clock.nsecsElapsed() / 1e9;
      painted += paints.seconds() >= 0 ? paints.seconds() : clock.nsecsElapsed() / 1e9;
    }
    seconds /= double(keys.size());
    worst = std::max(worst, seconds);
    state.SetIterationTime(seconds);
    if (e.isListActive()) e.cancelList();
    e.undo();
    settle();
  }
  state.SetLabel(std::string("\"") + kKeys[state.range(0)] + "\" " +
                 (ours ? (help ? "orvane, help on" : "orvane, help off") : "bare"));
  state.counters["worst_ms_per_key"] = worst * 1000;
  state.counters["painted_ms_per_key"] = painted * 1000 / double(state.iterations() * keys.size());
}

void keystrokeArgs(benchmark::internal::Benchmark* b) {
  for (int keys = 0; keys < int(std::size(kKeys)); ++keys)
    for (int who : {2, 1, 0}) b->Args({keys, who});
}
BENCHMARK(BM_Keystroke)->Apply(keystrokeArgs)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  delete g_form;
  g_bare.reset();
  delete g_dir;
  return 0;
}
