// What a user waits for when a remote folder holds 100,000 entries: "Refresh" in the FTP
// window (PWD, LIST over the data connection, parsing, sorting and filling both lists),
// beside the bare parse of a listing of the same size. Server: pyftpdlib on 127.0.0.1. Run: QT_QPA_PLATFORM=offscreen
// build/ftp_window_listing_bench
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <memory>

#include "ftp/engine/FtpListing.h"
#include "ftp/window/cdlgConnect.h"
#include "ftp/window/cftp.h"
#include "tests/support/DialogQueue.h"
#include "tests/support/FakeUi.h"
#include "tests/support/FtpTestServers.h"

using namespace platform;
using namespace pelftp;
using namespace pelftp::engine;

namespace {

QByteArray makeListing(int entries) {
  QByteArray text = "total 1\r\n";
  for (int i = 0; i < entries; ++i) {
    // Names in no particular order, as servers send them; one in ten a folder.
    const QByteArray name = QByteArray::number((i * 7919LL) % entries);
    if (i % 10 == 0)
      text += "drwxr-xr-x   2 webuser  webgroup     4096 Jan 12 12:00 Folder" + name + "\r\n";
    else
      text += "-rw-r--r--   1 webuser  webgroup   123456 Mar 30 09:15 page" + name + ".html\r\n";
  }
  return text;
}

void BM_ParseOnly(benchmark::State& state) {
  const QByteArray text = makeListing(int(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(parseListing(text));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_RefreshRemoteFolder(benchmark::State& state) {
  // pyftpdlib with that many empty files (one in ten a folder): a real peer lists them.
  RealFtpServer server;
  if (!server.start()) {
    state.SkipWithError("pyftpdlib did not start");
    return;
  }
  for (int i = 0; i < state.range(0); ++i) {
    const QString name = QString::number((i * 7919LL) % state.range(0));
    if (i % 10 == 0)
      server.addFolder("Folder" + name);
    else
      server.addFile("page" + name + ".html", QByteArray());
  }
  QTemporaryDir folder;
  FakeUi ui;
  DialogQueue dialogs;
  TForm1 window(folder.path());
  dialogs.then([&](QDialog& d) {
    auto& c = static_cast<TDlgConnect&>(d);
    c.EditHostName->setText(server.hostAndPort());
    c.EditUserID->setText(RealFtpServer::User);
    c.EditPassword->setText(RealFtpServer::Password);
    return int(QDialog::Accepted);
  });
  window.BtnConnect->click();
  if (!window.isConnected()) {
    state.SkipWithError("no connection");
    return;
  }
  for (auto _ : state) {
    window.remotePanel().BtnRefreshRemote->click();
    benchmark::DoNotOptimize(window.remotePanel().LbFileRemote->count());
  }
  state.counters["files"] = window.remotePanel().LbFileRemote->count();
  state.counters["folders"] = window.remotePanel().LbDirRemote->count();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_ParseOnly)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshRemoteFolder)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
