// The picture probes on large files: a ".gif" with no image separator is read to its end,
// which must cost time in proportion to its length and no memory beyond a fixed buffer.
// Run: build/editor_imgsize_bench
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include "bench/BenchSupport.h"
#include "editor/core/ImgSize.h"

using namespace orvane;

namespace {
QTemporaryDir* g_dir = nullptr;

// A GIF header without colour table followed by `bytes` of 'x': no separator anywhere.
QString gifWithoutSeparator(qint64 bytes) {
  const QString path = g_dir->filePath(QStringLiteral("big%1.gif").arg(bytes));
  if (QFile::exists(path)) return path;
  QFile file(path);
  file.open(QIODevice::WriteOnly);
  file.write(QByteArray("GIF89a\x10\x00\x10\x00\x00\x00\x00", 13));
  const QByteArray chunk(1 << 20, 'x');
  for (qint64 written = 0; written < bytes; written += chunk.size()) file.write(chunk);
  return path;
}

void BM_GifWithoutSeparator(benchmark::State& state) {
  const qint64 bytes = state.range(0) << 20;
  const QString path = gifWithoutSeparator(bytes);
  const long rssBefore = rssKiB();
  for (auto _ : state) {
    const ImageSize size = GetGifSize(path);
    benchmark::DoNotOptimize(size);
    if (size.width != 0) state.SkipWithError("separator found where there is none");
  }
  state.SetBytesProcessed(state.iterations() * bytes);
  state.counters["rss_growth_KiB"] = double(rssKiB() - rssBefore);
}
BENCHMARK(BM_GifWithoutSeparator)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_PngHeader(benchmark::State& state) {
  const QString path = g_dir->filePath(QStringLiteral("p.png"));
  QFile file(path);
  file.open(QIODevice::WriteOnly);
  file.write(QByteArray("\x89PNG\r\n\x1A\n\x00\x00\x00\x0DIHDR\x00\x00\x01\x00\x00\x00\x00\x80", 24));
  file.close();
  for (auto _ : state) benchmark::DoNotOptimize(GetPngSize(path));
}
BENCHMARK(BM_PngHeader)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir dir;
  g_dir = &dir;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
