// Transfer speed of the SFTP session against OpenSSH's sftp (batch mode) and scp, all on the
// same sshd on 127.0.0.1.
//
//   sftp_session_bench [MiB=1024] [rounds=3]
//
// Starts sshd with a configuration, host key and user key of its own (as the tests do), puts
// one file of the given size on the server side, then alternates sftp -b, scp and the session
// on it, down and up (the clients' order turning every round), and prints each run's
// throughput and CPU time (the client's own: for sftp and scp that of their ssh child too),
// then the medians and the CPU seconds per GiB. Every run includes connecting and logging in.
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

#include "ftp/engine/SftpSession.h"
#include "tests/support/SshTestServer.h"

using namespace pelftp::engine;

namespace {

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

Run runPeer(const QString& program, const QStringList& args, const QByteArray& input = {}) {
  Run run;
  const double cpuBefore = cpuSeconds(RUSAGE_CHILDREN);
  QElapsedTimer clock;
  clock.start();
  QProcess tool;
  tool.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  tool.setStandardOutputFile(QProcess::nullDevice());
  tool.start(program, args);
  tool.write(input);
  tool.closeWriteChannel();
  run.ok = tool.waitForFinished(-1) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
  run.seconds = clock.nsecsElapsed() / 1e9;
  run.cpu = cpuSeconds(RUSAGE_CHILDREN) - cpuBefore;
  return run;
}

Run runSession(const SftpSettings& settings, const std::function<void(SftpSession&)>& transfer) {
  Run run;
  const double cpuBefore = cpuSeconds(RUSAGE_SELF);  // the worker thread counts too
  QElapsedTimer clock;
  clock.start();
  try {
    SftpSession session(settings);
    session.connectToServer();
    transfer(session);
    session.disconnectFromServer();
    run.ok = true;
  } catch (const platform::AppError& e) {
    std::fprintf(stderr, "session: %s\n", qPrintable(e.message()));
  }
  run.seconds = clock.nsecsElapsed() / 1e9;
  run.cpu = cpuSeconds(RUSAGE_SELF) - cpuBefore;
  return run;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

struct Series {
  std::vector<double> speeds;  // MB/s
  std::vector<double> cpus;    // CPU seconds per GiB
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const qint64 mib = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1024;
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  const double bytes = double(mib) * 1024 * 1024;

  QTemporaryDir work(QDir::tempPath() + QStringLiteral("/sftp-bench-XXXXXX"));
  const QString serverDir = work.filePath(QStringLiteral("server"));
  const QString clientDir = work.filePath(QStringLiteral("client"));
  const QString sshDir = work.filePath(QStringLiteral("ssh"));
  QDir().mkpath(serverDir);
  QDir().mkpath(clientDir);
  QDir().mkpath(sshDir);
  const QString source = serverDir + QStringLiteral("/data.bin");
  const QString upSource = clientDir + QStringLiteral("/up.bin");
  if (!writeTestFile(source, mib) || !QFile::copy(source, upSource)) {
    std::fprintf(stderr, "cannot write the test files in %s\n", qPrintable(work.path()));
    return 1;
  }
  SshTestServer server;
  if (!server.start()) {
    std::fprintf(stderr, "%s\n", qPrintable(server.error()));
    return 1;
  }
  const QString port = QString::number(server.port());
  const QString user = currentUserName();
  const QString knownHosts = sshDir + QStringLiteral("/known_hosts");
  const QStringList sshOptions{QStringLiteral("-q"),
                               QStringLiteral("-i"),
                               server.userKey(),
                               QStringLiteral("-P"),
                               port,
                               QStringLiteral("-o"),
                               QStringLiteral("UserKnownHostsFile=") + knownHosts,
                               QStringLiteral("-o"),
                               QStringLiteral("StrictHostKeyChecking=accept-new"),
                               QStringLiteral("-o"),
                               QStringLiteral("IdentitiesOnly=yes")};
  const QString remote = user + QStringLiteral("@127.0.0.1:");

  SftpSettings settings;
  settings.host = QStringLiteral("127.0.0.1");
  settings.port = server.port();
  settings.user = user;
  settings.keyFile = server.userKey();
  settings.sshFolder = sshDir;
  settings.acceptUnknownHostKey = [](const SftpHostKeyQuestion&) { return true; };

  auto sftpBatch = [&](const QString& command) {
    return runPeer(
        QStringLiteral("sftp"),
        sshOptions + QStringList{QStringLiteral("-b"), QStringLiteral("-"), user + QStringLiteral("@127.0.0.1")},
        command.toUtf8() + "\n");
  };
  auto scp = [&](const QString& from, const QString& to) {
    return runPeer(QStringLiteral("scp"), sshOptions + QStringList{from, to});
  };

  // [client][direction]: client 0 sftp, 1 scp, 2 session; direction 0 down, 1 up.
  Series series[3][2];
  bool allOk = true;
  auto report = [&](const char* what, const Run& run, Series& into) {
    const double speed = bytes / run.seconds / 1e6;
    std::printf("%-16s %8.1f MB/s  %6.2f s  CPU %5.2f s%s\n", what, speed, run.seconds, run.cpu,
                run.ok ? "" : "  FAILED");
    std::fflush(stdout);
    allOk = allOk && run.ok;
    into.speeds.push_back(speed);
    into.cpus.push_back(run.cpu / (bytes / (1024.0 * 1024 * 1024)));
  };

  double load[3] = {0, 0, 0};
  getloadavg(load, 3);
  std::printf("%lld MiB, %d rounds, sshd on 127.0.0.1:%s, load average %.1f\n", mib, rounds, qPrintable(port), load[0]);
  const QString sessionOut = clientDir + QStringLiteral("/session_down.bin");
  for (int round = 1; round <= rounds; ++round) {
    const QString sftpOut = clientDir + QStringLiteral("/sftp_down.bin");
    const QString scpOut = clientDir + QStringLiteral("/scp_down.bin");
    const std::function<void()> clientRuns[3] = {
        [&] {
          report("sftp -b down", sftpBatch(QStringLiteral("get ") + source + " " + sftpOut), series[0][0]);
          report("sftp -b up", sftpBatch(QStringLiteral("put ") + upSource + " " + serverDir + "/sftp_up.bin"),
                 series[0][1]);
        },
        [&] {
          report("scp down", scp(remote + source, scpOut), series[1][0]);
          report("scp up", scp(upSource, remote + serverDir + "/scp_up.bin"), series[1][1]);
        },
        [&] {
          report("session down",
                 runSession(settings, [&](SftpSession& s) { s.download(source, sessionOut, qint64(bytes)); }),
                 series[2][0]);
          report("session up",
                 runSession(
                     settings,
                     [&](SftpSession& s) { s.upload(upSource, serverDir + QStringLiteral("/session_up.bin"), true); }),
                 series[2][1]);
        },
    };
    for (int i = 0; i < 3; ++i) clientRuns[(round + i) % 3]();
    if (round == rounds) {
      const QByteArray expected = fileHash(source);
      bool same = true;
      for (const QString& copy : {sftpOut, scpOut, sessionOut, serverDir + "/sftp_up.bin", serverDir + "/scp_up.bin",
                                  serverDir + "/session_up.bin"})
        same = same && fileHash(copy) == expected;
      std::printf("copies identical to the source: %s\n", same ? "yes" : "NO");
      allOk = allOk && same;
    }
  }
  server.stop();

  getloadavg(load, 3);
  std::printf("\nmedians (load average at the end %.1f)\n", load[0]);
  std::printf("%-5s %12s %12s %12s   %-14s  CPU s/GiB sftp / scp / session\n", "", "sftp -b MB/s", "scp MB/s",
              "session MB/s", "session/sftp");
  for (int d = 0; d < 2; ++d) {
    const double a = median(series[0][d].speeds), b = median(series[1][d].speeds), c = median(series[2][d].speeds);
    std::printf("%-5s %12.1f %12.1f %12.1f   %-14.2f  %5.2f / %5.2f / %5.2f\n", d == 0 ? "down" : "up", a, b, c, c / a,
                median(series[0][d].cpus), median(series[1][d].cpus), median(series[2][d].cpus));
  }
  return allOk ? 0 : 1;
}
