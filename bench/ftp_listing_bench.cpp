// Parsing a large "LIST" answer: lines per second for the listing parser, on a folder of
// plain names and on one whose names carry blanks and links. Run: build/ftp_listing_bench
#include <benchmark/benchmark.h>

#include <QByteArray>

#include "ftp/engine/FtpListing.h"

using namespace pelftp::engine;

namespace {

QByteArray makeListing(int lines, bool awkwardNames) {
  QByteArray text = "total 123456\r\n";
  for (int i = 0; i < lines; ++i) {
    const QByteArray n = QByteArray::number(i);
    if (i % 10 == 0)
      text += "drwxr-xr-x   2 webuser  webgroup     4096 Jan 12 12:00 folder" + n + "\r\n";
    else if (awkwardNames && i % 10 == 1)
      text += "lrwxrwxrwx   1 webuser  webgroup       11 Feb  3  2021 link " + n + " -> target " + n + "\r\n";
    else if (awkwardNames)
      text += "-rw-r--r--   1 webuser  webgroup   123456 Mar 30 09:15 my page " + n + ".html\r\n";
    else
      text += "-rw-r--r--   1 webuser  webgroup   123456 Mar 30 09:15 page" + n + ".html\r\n";
  }
  return text;
}

void BM_ParseListing(benchmark::State& state) {
  const QByteArray text = makeListing(int(state.range(0)), state.range(1) != 0);
  for (auto _ : state) {
    FtpListing listing = parseListing(text);
    benchmark::DoNotOptimize(listing);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_ParseListing)->Args({1000, 0})->Args({100000, 0})->Args({100000, 1})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
