// Start-up with a very large settings file: the editor window reads its settings from a
// 50 MB "orvane.ini", and the FTP client lists the profiles of a 50 MB "ftpcon.ini" with
// half a million sections. Beside them, in the same run, the bare cost of reading the file
// and finding its line ends, which any reader pays.
// Run: QT_QPA_PLATFORM=offscreen build/editor_settings_bench
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include "bench/BenchSupport.h"
#include "editor/window/Areas.h"
#include "editor/window/corvane.h"
#include "platform/TIniFile.h"
#include "tests/support/TestFiles.h"

namespace {
QTemporaryDir* g_dir = nullptr;
constexpr qint64 kFileBytes = 50LL << 20;

// `bytes` of sections like a settings file grown over the years, then the editor's own.
QByteArray settingsOfSize(qint64 bytes) {
  QByteArray all;
  all.reserve(bytes + 4096);
  for (int n = 0; all.size() < bytes; ++n)
    all += "[Profile" + QByteArray::number(n) + "]\r\nHost=ftp" + QByteArray::number(n) +
           ".example.org\r\nUserID=user\r\nPassword=secret\r\nDirectory=/pub/site\r\n";
  all += "[Directory]\r\nDirectoryListBox=/tmp\r\n[Netscape]\r\nLocation=/usr/bin/browser\r\n";
  all += "[CustomButton]\r\nCaption1=One\r\nC1Open=<B>\r\nC1Close=</B>\r\n";
  return all;
}

QString folderWithSettings(const char* name, qint64 bytes) {
  const QString folder = g_dir->filePath(QString::fromLatin1(name));
  if (!QDir().mkpath(folder) || !copyEditorDataFiles(folder) || !writeFileBytes(folder + QStringLiteral("/orvane.ini"), settingsOfSize(bytes)))
    qFatal("cannot lay out the settings folder %s", qPrintable(folder));
  return folder;
}

QString g_small;
QString g_large;

void BM_ReadFileAndFindLineEnds(benchmark::State& state) {
  const QString path = g_large + QStringLiteral("/orvane.ini");
  for (auto _ : state) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const QByteArray all = file.readAll();
    benchmark::DoNotOptimize(all.count('\n'));
  }
  state.SetBytesProcessed(state.iterations() * kFileBytes);
}
BENCHMARK(BM_ReadFileAndFindLineEnds)->Unit(benchmark::kMillisecond);

// What the user waits for: the editor window made, its settings read, shown and painted.
void BM_EditorStartup(benchmark::State& state) {
  const QString folder = state.range(0) ? g_large : g_small;
  for (auto _ : state) {
    TIniFile::forgetParsedFiles();
    TForm1 form(folder);
    form.show();
    QCoreApplication::processEvents();
    form.repaint();
    benchmark::DoNotOptimize(form.integration().NetscapeLocation);
    if (form.integration().NetscapeLocation != QStringLiteral("/usr/bin/browser")) state.SkipWithError("settings not read");
    state.PauseTiming();
    for (TPlusMemo* memo : form.Memo) memo->setModifiedFlag(false);
    state.ResumeTiming();
  }
  state.counters["settings_MB"] = state.range(0) ? 50 : 0;
}
BENCHMARK(BM_EditorStartup)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The FTP client's profile list and a click on one profile.
void BM_ProfileList(benchmark::State& state) {
  const QString path = g_large + QStringLiteral("/orvane.ini");
  for (auto _ : state) {
    TIniFile::forgetParsedFiles();
    const TIniFile profiles(path);
    const QStringList names = profiles.ReadSections();
    for (const char* key : {"Host", "UserID", "Password", "Directory"})
      benchmark::DoNotOptimize(profiles.ReadString(QStringLiteral("Profile400000"), QLatin1String(key), QString()));
    state.counters["sections"] = double(names.size());
  }
}
BENCHMARK(BM_ProfileList)->Unit(benchmark::kMillisecond);

// Later calls on the unchanged file: each takes a look at the file's times only.
void BM_ReadStringKept(benchmark::State& state) {
  const TIniFile ini(g_large + QStringLiteral("/orvane.ini"));
  ini.ReadString(QStringLiteral("Netscape"), QStringLiteral("Location"), QString());
  for (auto _ : state)
    benchmark::DoNotOptimize(ini.ReadString(QStringLiteral("Netscape"), QStringLiteral("Location"), QString()));
}
BENCHMARK(BM_ReadStringKept)->Unit(benchmark::kMicrosecond);

// A key written into the 50 MB file (a new value each time, so the file is written): what
// each setting changed at the window's close costs.
void BM_WriteStringChanged(benchmark::State& state) {
  TIniFile ini(g_large + QStringLiteral("/orvane.ini"));
  ini.ReadString(QStringLiteral("Netscape"), QStringLiteral("Location"), QString());
  int n = 0;
  for (auto _ : state) ini.WriteString(QStringLiteral("Netscape"), QStringLiteral("Location"), QString::number(++n));
  ini.WriteString(QStringLiteral("Netscape"), QStringLiteral("Location"), QStringLiteral("/usr/bin/browser"));
}
BENCHMARK(BM_WriteStringChanged)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QTemporaryDir dir;
  g_dir = &dir;
  g_small = folderWithSettings("small", 0);
  g_large = folderWithSettings("large", kFileBytes);
  // Settings files come from an earlier session: let the new ones settle (a file changed in
  // the last two seconds is read again on every call).
  QThread::sleep(3);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
