// Transfer speed of the FTP engine against curl and lftp on loopback, in active and passive
// mode.
//
//   ftp_transfer_bench [MiB=1024] [rounds=3] [active|passive|both=both] [engine]
//
// Starts pyftpdlib (/usr/bin/python3) on 127.0.0.1 with a folder holding one file of the
// given size, then alternates curl, lftp and the engine on the same file, down and up, in
// each mode (the clients' order turning every round), and prints each run's throughput and
// CPU time, the medians and the ratios engine/curl and engine/lftp. Every run includes
// connecting, logging in and "TYPE I". With "engine" last, only the engine runs (for a
// profiler).
#include <sys/resource.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "ftp/engine/FtpClient.h"

using namespace platform;
using namespace pelftp::engine;

namespace {

const char* kServerScript = R"PY(
import logging, sys
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer
logging.basicConfig(level=logging.ERROR)
authorizer = DummyAuthorizer()
authorizer.add_user("bench", "bench", sys.argv[1], perm="elradfmwMT")
FTPHandler.authorizer = authorizer
server = FTPServer(("127.0.0.1", 0), FTPHandler)
print(server.address[1], flush=True)
server.serve_forever()
)PY";

double cpuSeconds(int who) {
  rusage usage{};
  getrusage(who, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct Run {
  double seconds = 0;
  double cpu = 0;
  bool ok = false;
};

bool writeTestFile(const QString& path, qint64 mib) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  QByteArray block(1 << 20, Qt::Uninitialized);
  auto* words = reinterpret_cast<quint32*>(block.data());
  for (qint64 i = 0; i < mib; ++i) {
    QRandomGenerator::global()->fillRange(words, block.size() / 4);
    if (file.write(block) != block.size()) return false;
  }
  return true;
}

QByteArray fileHash(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QCryptographicHash hash(QCryptographicHash::Sha1);
  hash.addData(&file);
  return hash.result();
}

// A peer program's run; its CPU time is that of the finished child.
Run runTool(const QString& program, const QStringList& args) {
  Run run;
  const double cpuBefore = cpuSeconds(RUSAGE_CHILDREN);
  QElapsedTimer clock;
  clock.start();
  QProcess tool;
  tool.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  tool.start(program, args);
  run.ok = tool.waitForFinished(-1) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
  run.seconds = clock.nsecsElapsed() / 1e9;
  run.cpu = cpuSeconds(RUSAGE_CHILDREN) - cpuBefore;
  return run;
}

Run runEngine(quint16 port, bool passive, const std::function<void(FtpClient&)>& transfer) {
  Run run;
  const double cpuBefore = cpuSeconds(RUSAGE_SELF);
  QElapsedTimer clock;
  clock.start();
  try {
    FtpClient client;
    client.setHost(QStringLiteral("127.0.0.1:%1").arg(port));
    client.setUserId(QStringLiteral("bench"));
    client.setPassword(QStringLiteral("bench"));
    client.setPassive(passive);
    client.connectToServer();
    client.setImageType();
    transfer(client);
    client.disconnectFromServer();
    run.ok = true;
  } catch (const AppError& e) {
    std::fprintf(stderr, "engine: %s\n", qPrintable(e.message()));
  }
  run.seconds = clock.nsecsElapsed() / 1e9;
  run.cpu = cpuSeconds(RUSAGE_SELF) - cpuBefore;
  return run;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace

// The medians of one client in one mode and direction.
struct Series {
  std::vector<double> speeds;  // MB/s
  std::vector<double> cpus;    // CPU seconds per GiB
};

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const qint64 mib = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1024;
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  const QString modeArg = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("both");
  std::vector<bool> modes;  // passive?
  if (modeArg != QLatin1String("passive")) modes.push_back(false);
  if (modeArg != QLatin1String("active")) modes.push_back(true);
  const bool engineOnly = argc > 4 && QLatin1String(argv[4]) == QLatin1String("engine");
  const double bytes = double(mib) * 1024 * 1024;

  QTemporaryDir work(QDir::tempPath() + QStringLiteral("/ftp-bench-XXXXXX"));
  const QString serverDir = work.filePath(QStringLiteral("server"));
  const QString clientDir = work.filePath(QStringLiteral("client"));
  QDir().mkpath(serverDir);
  QDir().mkpath(clientDir);
  const QString source = serverDir + QStringLiteral("/data.bin");
  const QString upSource = clientDir + QStringLiteral("/up.bin");
  if (!writeTestFile(source, mib) || !QFile::copy(source, upSource)) {
    std::fprintf(stderr, "cannot write the test files in %s\n", qPrintable(work.path()));
    return 1;
  }

  QProcess server;
  server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  server.start(QStringLiteral("/usr/bin/python3"),
               {QStringLiteral("-c"), QString::fromLatin1(kServerScript), serverDir});
  if (!server.waitForReadyRead(10000)) {
    std::fprintf(stderr, "pyftpdlib did not start\n");
    return 1;
  }
  const quint16 port = quint16(server.readLine().trimmed().toUInt());
  const QString url = QStringLiteral("ftp://bench:bench@127.0.0.1:%1/").arg(port);

  auto curl = [&](bool passive, const QStringList& transfer) {
    if (engineOnly) return Run{};
    QStringList args{QStringLiteral("-s"), QStringLiteral("-S")};
    if (!passive) args << QStringLiteral("--ftp-port") << QStringLiteral("127.0.0.1");
    return runTool(QStringLiteral("curl"), args + transfer);
  };
  auto lftp = [&](bool passive, const QString& transfer) {
    if (engineOnly) return Run{};
    const QString script = QStringLiteral(
                               "set cmd:fail-exit yes; set ftp:ssl-allow no; set xfer:clobber on; "
                               "set ftp:passive-mode %1; %2; quit")
                               .arg(passive ? "on" : "off", transfer);
    return runTool(QStringLiteral("lftp"),
                   {QStringLiteral("-u"), QStringLiteral("bench,bench"), QStringLiteral("-p"), QString::number(port),
                    QStringLiteral("-e"), script, QStringLiteral("127.0.0.1")});
  };

  // [mode][client][direction]: client 0 curl, 1 lftp, 2 engine; direction 0 down, 1 up.
  Series series[2][3][2];
  bool allOk = true;
  auto report = [&](const char* what, const Run& run, Series& into) {
    if (!run.ok && run.seconds == 0) return;  // not run
    const double speed = bytes / run.seconds / 1e6;
    std::printf("%-20s %8.1f MB/s  %6.2f s  CPU %5.2f s%s\n", what, speed, run.seconds, run.cpu,
                run.ok ? "" : "  FAILED");
    std::fflush(stdout);
    allOk = allOk && run.ok;
    into.speeds.push_back(speed);
    into.cpus.push_back(run.cpu / (bytes / (1024.0 * 1024 * 1024)));
  };

  double load[3] = {0, 0, 0};
  getloadavg(load, 3);
  std::printf("%lld MiB, %d rounds, pyftpdlib on 127.0.0.1:%u, load average %.1f\n", mib, rounds, unsigned(port),
              load[0]);
  const QString engineOut = clientDir + QStringLiteral("/engine_down.bin");
  for (int round = 1; round <= rounds; ++round) {
    for (const bool passive : modes) {
      const int m = passive ? 1 : 0;
      const char* mode = passive ? "passive" : "active";
      const QString curlOut = clientDir + QStringLiteral("/curl_down.bin");
      const QString lftpOut = clientDir + QStringLiteral("/lftp_down.bin");
      for (const QString& f :
           {curlOut, lftpOut, engineOut, serverDir + QStringLiteral("/curl_up.bin"),
            serverDir + QStringLiteral("/lftp_up.bin"), serverDir + QStringLiteral("/engine_up.bin")})
        QFile::remove(f);
      const QByteArray label = QByteArray(" ") + mode;
      // Each client's runs, down then up; the order of the clients turns every round, so
      // none always follows the others' writes to the disk.
      const std::function<void()> clientRuns[3] = {
          [&] {
            report(("curl down" + label).constData(), curl(passive, {QStringLiteral("-o"), curlOut, url + "data.bin"}),
                   series[m][0][0]);
            report(("curl up" + label).constData(),
                   curl(passive, {QStringLiteral("-T"), upSource, url + "curl_up.bin"}), series[m][0][1]);
          },
          [&] {
            report(("lftp down" + label).constData(), lftp(passive, QStringLiteral("get data.bin -o ") + lftpOut),
                   series[m][1][0]);
            report(("lftp up" + label).constData(),
                   lftp(passive, QStringLiteral("put ") + upSource + " -o lftp_up.bin"), series[m][1][1]);
          },
          [&] {
            report(("engine down" + label).constData(),
                   runEngine(port, passive, [&](FtpClient& c) { c.download(QStringLiteral("data.bin"), engineOut); }),
                   series[m][2][0]);
            report(("engine up" + label).constData(),
                   runEngine(port, passive, [&](FtpClient& c) { c.upload(upSource, QStringLiteral("engine_up.bin")); }),
                   series[m][2][1]);
          },
      };
      for (int i = 0; i < 3; ++i) clientRuns[(round + i) % 3]();
      if (round == rounds) {
        const QByteArray expected = fileHash(source);
        const bool same = fileHash(engineOut) == expected &&
                          fileHash(serverDir + QStringLiteral("/engine_up.bin")) == expected &&
                          (engineOnly || (fileHash(lftpOut) == expected && fileHash(curlOut) == expected));
        std::printf("copies identical to the source (%s): %s\n", mode, same ? "yes" : "NO");
        allOk = allOk && same;
      }
    }
  }
  server.kill();
  server.waitForFinished();

  getloadavg(load, 3);
  std::printf("\nmedians (load average at the end %.1f)\n", load[0]);
  std::printf("%-13s %10s %10s %10s   %-12s %-12s  CPU s/GiB curl / lftp / engine\n", "", "curl MB/s", "lftp MB/s",
              "engine", "engine/curl", "engine/lftp");
  for (const bool passive : modes) {
    const int m = passive ? 1 : 0;
    for (int d = 0; d < 2; ++d) {
      const double c = median(series[m][0][d].speeds), l = median(series[m][1][d].speeds),
                   e = median(series[m][2][d].speeds);
      std::printf("%-7s %-5s %10.1f %10.1f %10.1f   %-12.2f %-12.2f  %5.2f / %5.2f / %5.2f\n",
                  passive ? "passive" : "active", d == 0 ? "down" : "up", c, l, e, e / c, e / l,
                  median(series[m][0][d].cpus), median(series[m][1][d].cpus), median(series[m][2][d].cpus));
    }
  }
  return allOk ? 0 : 1;
}
