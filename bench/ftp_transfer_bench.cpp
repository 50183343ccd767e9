// Transfer speed of the FTP engine against curl, both in active mode, on loopback.
//
//   ftp_transfer_bench [MiB=1024] [rounds=3]
//
// Starts pyftpdlib (/usr/bin/python3) on 127.0.0.1 with a folder holding one file of the
// given size, then alternates curl and the engine on the same file, down and up, and prints
// each run's throughput and CPU time, the medians and the engine/curl ratios. The engine's
// runs include connecting, logging in and "TYPE I", as curl's do.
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
#include <vector>

#include "platform/ftp/FtpClient.h"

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

Run runCurl(const QStringList& args) {
  Run run;
  const double cpuBefore = cpuSeconds(RUSAGE_CHILDREN);
  QElapsedTimer clock;
  clock.start();
  QProcess curl;
  curl.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  curl.start(QStringLiteral("curl"), args);
  run.ok = curl.waitForFinished(-1) && curl.exitStatus() == QProcess::NormalExit && curl.exitCode() == 0;
  run.seconds = clock.nsecsElapsed() / 1e9;
  run.cpu = cpuSeconds(RUSAGE_CHILDREN) - cpuBefore;
  return run;
}

Run runEngine(quint16 port, const std::function<void(FtpClient&)>& transfer) {
  Run run;
  const double cpuBefore = cpuSeconds(RUSAGE_SELF);
  QElapsedTimer clock;
  clock.start();
  try {
    FtpClient client;
    client.setHost(QStringLiteral("127.0.0.1:%1").arg(port));
    client.setUserId(QStringLiteral("bench"));
    client.setPassword(QStringLiteral("bench"));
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

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const qint64 mib = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1024;
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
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
  server.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromLatin1(kServerScript), serverDir});
  if (!server.waitForReadyRead(10000)) {
    std::fprintf(stderr, "pyftpdlib did not start\n");
    return 1;
  }
  const quint16 port = quint16(server.readLine().trimmed().toUInt());
  const QString url = QStringLiteral("ftp://bench:bench@127.0.0.1:%1/").arg(port);
  const QStringList curlCommon{QStringLiteral("-s"), QStringLiteral("-S"), QStringLiteral("--ftp-port"),
                               QStringLiteral("127.0.0.1")};

  std::vector<double> curlDown, engineDown, curlUp, engineUp, curlDownCpu, engineDownCpu, curlUpCpu, engineUpCpu;
  bool allOk = true;
  auto report = [&](const char* what, const Run& run, std::vector<double>& speeds, std::vector<double>& cpus) {
    const double speed = bytes / run.seconds / 1e6;
    std::printf("%-12s %8.1f MB/s  %6.2f s  CPU %5.2f s%s\n", what, speed, run.seconds, run.cpu,
                run.ok ? "" : "  FAILED");
    std::fflush(stdout);
    allOk = allOk && run.ok;
    speeds.push_back(speed);
    cpus.push_back(run.cpu / (bytes / (1024.0 * 1024 * 1024)));
  };

  std::printf("%lld MiB, %d rounds, pyftpdlib on 127.0.0.1:%u\n", mib, rounds, unsigned(port));
  for (int round = 1; round <= rounds; ++round) {
    const QString curlOut = clientDir + QStringLiteral("/curl_down.bin");
    const QString engineOut = clientDir + QStringLiteral("/engine_down.bin");
    QFile::remove(curlOut);
    QFile::remove(engineOut);
    QFile::remove(serverDir + QStringLiteral("/curl_up.bin"));
    QFile::remove(serverDir + QStringLiteral("/engine_up.bin"));

    report("curl down", runCurl(curlCommon + QStringList{QStringLiteral("-o"), curlOut, url + "data.bin"}), curlDown,
           curlDownCpu);
    report("engine down", runEngine(port, [&](FtpClient& c) { c.download(QStringLiteral("data.bin"), engineOut); }),
           engineDown, engineDownCpu);
    report("curl up", runCurl(curlCommon + QStringList{QStringLiteral("-T"), upSource, url + "curl_up.bin"}), curlUp,
           curlUpCpu);
    report("engine up", runEngine(port, [&](FtpClient& c) { c.upload(upSource, QStringLiteral("engine_up.bin")); }),
           engineUp, engineUpCpu);
    if (round == rounds) {
      const QByteArray expected = fileHash(source);
      const bool same = fileHash(engineOut) == expected &&
                        fileHash(serverDir + QStringLiteral("/engine_up.bin")) == expected;
      std::printf("engine copies identical to the source: %s\n", same ? "yes" : "NO");
      allOk = allOk && same;
    }
  }
  server.kill();
  server.waitForFinished();

  std::printf("\nmedian        curl        engine      ratio   CPU s/GiB curl / engine\n");
  std::printf("down     %8.1f MB/s %8.1f MB/s   %5.2f   %5.2f / %5.2f\n", median(curlDown), median(engineDown),
              median(engineDown) / median(curlDown), median(curlDownCpu), median(engineDownCpu));
  std::printf("up       %8.1f MB/s %8.1f MB/s   %5.2f   %5.2f / %5.2f\n", median(curlUp), median(engineUp),
              median(engineUp) / median(curlUp), median(curlUpCpu), median(engineUpCpu));
  return allOk ? 0 : 1;
}
