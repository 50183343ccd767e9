/*
 * Runs the publish command from a terminal. The words after "publish" are parsed, then a
 * PublishRun reads the named profile and its stored password, connects without asking and compares
 * the local and remote trees with compareSite. Unless it is a dry run, it queues that plan on a
 * TransferQueue and prints one line as each job ends. The counters filled from the plan and from
 * finished jobs feed summarize, which also picks the exit status. A termination request goes to
 * stop(), which cancels the queue while one runs and the session otherwise; throttled progress on
 * standard error is wiped before any other line is written.
 */
#include "ftp/window/PublishCommand.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTextStream>
#include <memory>

#include "ftp/engine/LocalTree.h"
#include "ftp/engine/SiteTransfers.h"
#include "ftp/window/RemoteSessionFactory.h"
#include "ftp/window/StoredProfile.h"
#include "platform/AppError.h"
#include "platform/AppPlaces.h"
#include "platform/NameBytes.h"
#include "platform/PasswordStore.h"
#include "platform/TIniFile.h"
#include "platform/TerminationRequest.h"

namespace pelftp {

using namespace ::platform;
using namespace ::pelftp::engine;

namespace {

// Minimum gap between two progress lines, so at most about five per second.
constexpr qint64 kProgressEveryMs = 200;

// Picks the unit by binary thresholds: 1023 gives "1023 B", 1536 gives "1.5 KiB", 3145728 gives
// "3.0 MiB"; GiB keeps two decimals.
QString sizeText(qint64 bytes) {
  if (bytes < 1024) return QStringLiteral("%1 B").arg(bytes);
  if (bytes < 1024 * 1024) return QStringLiteral("%1 KiB").arg(double(bytes) / 1024, 0, 'f', 1);
  if (bytes < 1024LL * 1024 * 1024) return QStringLiteral("%1 MiB").arg(double(bytes) / (1024 * 1024), 0, 'f', 1);
  return QStringLiteral("%1 GiB").arg(double(bytes) / (1024.0 * 1024 * 1024), 0, 'f', 2);
}

// The working folder as the system's bytes, so a name that is not UTF-8 survives.
QString currentFolder() {
  // getcwd returns null when the path does not fit in 4096 bytes or cannot be read; the function
  // then returns an empty string.
  QByteArray buffer(4096, '\0');
  if (!::getcwd(buffer.data(), size_t(buffer.size()))) return QString();
  return nameFromBytes(buffer.constData());
}

// Relative paths are taken against the process's working folder; trailing slashes are dropped but
// a lone "/" stays, so "/srv/site//" becomes "/srv/site".
QString absoluteLocal(const QString& path) {
  QString absolute = path.startsWith(u'/') ? path : joinPath(currentFolder(), path);
  while (absolute.size() > 1 && absolute.endsWith(u'/')) absolute.chop(1);
  return absolute;
}

// An empty path means the start folder itself; a relative one is joined to it; "" with start
// "/www/" gives "/www".
QString absoluteRemote(const QString& start, const QString& path) {
  QString absolute = path.isEmpty() ? start : path.startsWith(u'/') ? path : joinPath(start, path);
  while (absolute.size() > 1 && absolute.endsWith(u'/')) absolute.chop(1);
  return absolute;
}

// What one publish does and counts.
class PublishRun {
public:
  // Keeps references to the arguments and both streams, so the caller must keep them alive until
  // run() returns.
  PublishRun(const PublishArguments& arguments, QTextStream& out, QTextStream& err, bool showProgress)
      : m_args(arguments), m_out(out), m_err(err), m_showProgress(showProgress) {}

  // Settings, profile, password and local folder are all checked before any session is made, so
  // those failures never touch the network.
  int run() {
    const AppPlaces places = m_args.settingsFolder.isEmpty() ? resolveAppPlaces(QCoreApplication::applicationDirPath())
                                                             : placesInFolder(m_args.settingsFolder);
    const TIniFile profiles(places.settingsFile(QStringLiteral("ftpcon.ini")));
    if (!profiles.SectionExists(m_args.profile))
      return fail(QStringLiteral("No profile named \"%1\" in %2")
                      .arg(m_args.profile, places.settingsFile(QStringLiteral("ftpcon.ini"))));
    const PasswordStore passwords;
    bool readable = true;
    const ConnectionProfile profile = readStoredProfile(profiles, m_args.profile, passwords, &readable);
    if (!readable) {
      const QString problem = passwords.keyProblem();
      return fail(QStringLiteral("The stored password of \"%1\" cannot be read%2")
                      .arg(m_args.profile, problem.isEmpty() ? QString() : QStringLiteral(": ") + problem));
    }
    const QString local = absoluteLocal(m_args.localFolder.isEmpty() ? profile.localFolder : m_args.localFolder);
    // Tests the raw values rather than `local`, because absoluteLocal of an empty string would
    // still yield the working folder.
    if (m_args.localFolder.isEmpty() && profile.localFolder.isEmpty())
      return fail(QStringLiteral("The profile \"%1\" names no local folder: give one after the profile's name")
                      .arg(m_args.profile));

    // Unattended: nothing is asked. A refused host key only records its reason here; it becomes
    // the fingerprint advice if connecting then throws.
    SessionHooks hooks;
    hooks.certificateFile = places.settingsFile(QStringLiteral("pelftp.ini"));
    hooks.unattended = true;
    hooks.refusedHostKey = [this](const QString& why) { m_refusal = why; };
    std::unique_ptr<RemoteFolder> session = makeRemoteSession(profile, hooks, nullptr);
    m_session = session.get();
    onTerminationRequest([this] { stop(); });

    try {
      session->connectToServer();
    } catch (const AppError& error) {
      if (!m_refusal.isEmpty())
        return fail(m_refusal +
                    QStringLiteral("; connection refused. Check the fingerprint with the server's administrator, "
                                   "then connect once in pelftp (or with ssh) to trust it."));
      return fail(QStringLiteral("Cannot connect to %1: %2").arg(profile.hostAndPort(), error.message()));
    }
    // The status comes from publish alone; the goodbye is sent only to a session that is still
    // connected, and its failure is ignored.
    const int status = publish(*session, profile, local, places.settingsFolder);
    if (session->connected()) {
      try {
        session->disconnectFromServer();
      } catch (const AppError&) {
        // Everything that counted is done; a refused goodbye changes nothing.
      }
    }
    // Cleared before the session is destroyed, so a stop() after this point reaches neither
    // session nor queue.
    m_session = nullptr;
    return status;
  }

private:
  // The upload record is loaded from the settings folder and handed to both compareSite and the
  // queue. It is saved after the queue runs even when not everything went; a failed save is only
  // printed and leaves the status alone.
  int publish(RemoteFolder& session, const ConnectionProfile& profile, const QString& local,
              const QString& settingsFolder) {
    SyncOptions options;
    options.dryRun = m_args.dryRun;
    options.deleteOnlyOnServer = m_args.deleteOnlyOnServer;
    options.excludes += m_args.excludes;
    UploadRecord record(UploadRecord::fileFor(settingsFolder, m_args.profile));
    record.load();
    SyncPlan plan;
    try {
      const QString remote = absoluteRemote(session.currentDir(), m_args.remoteFolder);
      plan = compareSite(session, local, remote, options, &record);
    } catch (const RemoteCancelled&) {
      return fail(QStringLiteral("Stopped before anything was sent"));
    } catch (const AppError& error) {
      return fail(error.message());
    }
    m_target = profile.hostAndPort() + u':' + visibleName(plan.remoteRoot);
    if (m_args.dryRun) return listPlan(plan);

    // The queue lives on this stack frame. m_queue points at it only while run() works, and the
    // lambdas capture `plan` by reference, which is valid because the signals arrive during
    // queue.run().
    TransferQueue queue(session);
    queue.setStateFile(profileStateFile(settingsFolder, m_args.profile, QStringLiteral("queue")));
    queue.setUploadRecord(&record);
    m_queue = &queue;
    QObject::connect(&queue, &TransferQueue::jobChanged, &queue,
                     [this, &queue, &plan](int index) { reportJob(queue.jobs().at(index), plan); });
    QObject::connect(&queue, &TransferQueue::progress, &queue,
                     [this](qint64 done, qint64 total) { showProgress(done, total); });
    // Unchanged and kept-on-server counts come from the plan, not from jobs; kept items are
    // printed here, before any transfer line.
    for (const SyncItem& item : plan.items) {
      if (item.status == SyncStatus::Same) ++m_same;
      if (item.status == SyncStatus::OnlyOnServer && !options.deleteOnlyOnServer) {
        ++m_kept;
        m_out << "kept     " << visibleName(item.relativePath) << (item.folder ? "/" : "") << " (only on the server)\n";
      }
    }
    m_out.flush();
    // Started just before queuing, so the progress rate and the summary's seconds cover the
    // transfers and not the comparison.
    m_clock.start();
    queuePlan(queue, plan, options);
    const bool allDone = queue.run();
    m_queue = nullptr;
    clearProgress();
    try {
      record.save();
    } catch (const AppError& error) {
      m_err << "pelftp: " << error.message() << '\n';
    }
    return summarize(queue, allDone);
  }

  // Counts without changing anything: a new folder counts as one to make, while a new file or any
  // changed item counts as one to send. Leftovers are listed first; the result is always
  // PublishDone.
  int listPlan(const SyncPlan& plan) {
    int send = 0, folders = 0, remove = 0;
    for (const QString& leftover : plan.leftovers)
      m_out << "leftover " << visibleName(leftover) << " (a stopped upload; goes on the next run)\n";
    for (const SyncItem& item : plan.items) {
      const QString shown = visibleName(item.relativePath) + (item.folder ? QStringLiteral("/") : QString());
      switch (item.status) {
        case SyncStatus::NewHere:
          m_out << "new      " << shown << '\n';
          (item.folder ? folders : send) += 1;
          break;
        case SyncStatus::ChangedHere:
          m_out << "changed  " << shown << '\n';
          ++send;
          break;
        case SyncStatus::OnlyOnServer:
          if (m_args.deleteOnlyOnServer) {
            m_out << "delete   " << shown << " (only on the server)\n";
            ++remove;
          } else {
            m_out << "kept     " << shown << " (only on the server)\n";
            ++m_kept;
          }
          break;
        case SyncStatus::Same:
          ++m_same;
          break;
      }
    }
    m_out << QStringLiteral(
                 "Dry run for %1: %2 to send, %3 folders to make, %4 to delete, %5 kept only on the "
                 "server, %6 unchanged; nothing was changed.\n")
                 .arg(m_target)
                 .arg(send)
                 .arg(folders)
                 .arg(remove)
                 .arg(m_kept)
                 .arg(m_same);
    m_out.flush();
    return PublishDone;
  }

  // Runs on every jobChanged; waiting and running states print nothing. The path is cut below the
  // remote root: root "/www" and job "/www/a/b.html" give "/a/b.html" after mid, then "a/b.html"
  // once the first character goes; with root "/" no extra character is removed. A job on the root
  // itself shows the root's name.
  void reportJob(const TransferJob& job, const SyncPlan& plan) {
    if (job.state == TransferState::Waiting || job.state == TransferState::Running) return;
    const QString relative =
        job.remotePath.mid(plan.remoteRoot.size()).remove(0, plan.remoteRoot.endsWith(u'/') ? 0 : 1);
    const QString shown = (relative.isEmpty() ? visibleName(plan.remoteRoot) : visibleName(relative)) +
                          (job.folder ? QStringLiteral("/") : QString());
    // The progress line is wiped first, so a job line never lands on top of it.
    clearProgress();
    if (job.state == TransferState::Failed) {
      m_out << "FAILED   " << shown << ": " << job.error << '\n';
      ++m_failed;
    } else if (job.state == TransferState::Cancelled) {
      m_out << "stopped  " << shown << '\n';
    } else if (job.kind == TransferKind::DeleteRemote) {
      m_out << "deleted  " << shown << '\n';
      ++m_deleted;
    } else if (job.folder) {
      m_out << "made     " << shown << '\n';
      ++m_made;
    } else {
      m_out << "sent     " << shown << " (" << sizeText(job.size) << ")\n";
      ++m_sent;
      m_sentBytes += job.size;
    }
    m_out.flush();
  }

  // Jobs still waiting or cancelled count as "not sent". Elapsed time is held to at least 1 ms
  // before dividing.
  int summarize(const TransferQueue& queue, bool allDone) {
    qsizetype left = 0;
    for (const TransferJob& job : queue.jobs())
      if (job.state == TransferState::Waiting || job.state == TransferState::Cancelled) ++left;
    const double seconds = std::max<qint64>(m_clock.elapsed(), 1) / 1000.0;
    m_out << QStringLiteral("Published to %1: %2 files sent (%3 in %4 s), %5 folders made, %6 deleted, %7 unchanged")
                 .arg(m_target)
                 .arg(m_sent)
                 .arg(sizeText(m_sentBytes))
                 .arg(seconds, 0, 'f', 1)
                 .arg(m_made)
                 .arg(m_deleted)
                 .arg(m_same);
    if (m_kept > 0) m_out << QStringLiteral(", %1 kept only on the server").arg(m_kept);
    if (m_failed > 0) m_out << QStringLiteral(", %1 failed").arg(m_failed);
    if (left > 0) m_out << QStringLiteral(", %1 not sent").arg(left);
    m_out << ".\n";
    m_out.flush();
    // Success only when the queue reported everything done; otherwise the message names a stop
    // request first, then a lost connection, else a general shortfall.
    if (allDone) return PublishDone;
    if (m_stopped)
      m_err << "pelftp: stopped; run the same command again to finish.\n";
    else if (m_session && !m_session->connected())
      m_err << "pelftp: the connection was lost; run the same command again to finish.\n";
    else
      m_err << "pelftp: not everything was sent.\n";
    m_err.flush();
    return PublishFailed;
  }

  // Only when progress is enabled and the total is known. The percent is integer: 512 of 2048
  // gives 25. The rate is bytes per elapsed second: 1048576 bytes in 500 ms shows "2.0 MiB/s". The
  // leading "\r" rewrites the same terminal line.
  void showProgress(qint64 done, qint64 total) {
    if (!m_showProgress || total <= 0) return;
    const qint64 now = m_clock.elapsed();
    if (now - m_progressShownAt < kProgressEveryMs) return;
    m_progressShownAt = now;
    const double rate = now > 0 ? double(done) * 1000.0 / double(now) : 0;
    m_err << QStringLiteral("\r%1% %2 of %3, %4/s   ")
                 .arg(done * 100 / total, 3)
                 .arg(sizeText(done), sizeText(total), sizeText(qint64(rate)));
    m_err.flush();
    m_progressShown = true;
  }

  void clearProgress() {
    if (!m_progressShown) return;
    // Overwrites the progress line with 60 spaces and returns the cursor, so the next output
    // starts at the line's beginning.
    m_err << '\r' << QString(60, u' ') << '\r';
    m_err.flush();
    m_progressShown = false;
  }

  // The flag is set first so summarize reports a stop. During transfers it cancels the queue;
  // before them it cancels the session, for example while it connects or compares.
  void stop() {
    m_stopped = true;
    if (m_queue)
      m_queue->cancelAll();
    else if (m_session)
      m_session->cancel();
  }

  // Every error path clears progress first, then prints with the "pelftp: " prefix; it returns
  // PublishFailed so callers can write `return fail(...)`.
  int fail(const QString& message) {
    clearProgress();
    m_err << "pelftp: " << message << '\n';
    m_err.flush();
    return PublishFailed;
  }

  const PublishArguments& m_args;
  QTextStream& m_out;
  QTextStream& m_err;
  bool m_showProgress = false;
  RemoteFolder* m_session = nullptr;
  TransferQueue* m_queue = nullptr;
  QString m_refusal;
  QString m_target;
  QElapsedTimer m_clock;
  // Starts one interval back, so the first progress event, even at 0 ms, is shown.
  qint64 m_progressShownAt = -kProgressEveryMs;
  bool m_progressShown = false;
  bool m_stopped = false;
  int m_sent = 0, m_made = 0, m_deleted = 0, m_failed = 0, m_same = 0, m_kept = 0;
  qint64 m_sentBytes = 0;
};

}  // namespace

QString publishUsage() {
  return QStringLiteral(
      "Usage: pelftp publish PROFILE [LOCAL [REMOTE]] [--dry-run] [--delete] [--exclude PATTERN]...\n"
      "Makes the server's folder REMOTE equal to the local folder LOCAL with the connection PROFILE of "
      "ftpcon.ini: sends what is new or changed here; with --delete, deletes what is only on the server.\n"
      "  LOCAL        default: the profile's local folder\n"
      "  REMOTE       default: the folder the connection starts in\n"
      "  --dry-run    lists what would be done and changes nothing\n"
      "  --delete     deletes files and folders that are only on the server\n"
      "  --exclude P  leaves out names matching P (\"name/\" for a folder); .git/, *.bak and *~ always\n"
      "  --settings F the folder of ftpcon.ini and pelftp.ini\n");
}

// Options may appear anywhere; "--" makes every later word positional, and a lone "-" is
// positional too. One to three positionals give profile, local and remote; value() yields "" for
// missing ones. Example: ["site", "-n", "out"] gives profile "site", local "out" and a dry run.
std::optional<PublishArguments> parsePublishArguments(const QStringList& words, QString& error) {
  PublishArguments arguments;
  QStringList positional;
  for (qsizetype i = 0; i < words.size(); ++i) {
    const QString& word = words[i];
    if (word == u"--dry-run" || word == u"-n") {
      arguments.dryRun = true;
    } else if (word == u"--delete") {
      arguments.deleteOnlyOnServer = true;
    } else if (word == u"--exclude" || word == u"--settings") {
      if (i + 1 >= words.size()) {
        error = QStringLiteral("%1 needs a value").arg(word);
        return std::nullopt;
      }
      (word == u"--exclude" ? arguments.excludes.append(words[++i]) : void(arguments.settingsFolder = words[++i]));
    } else if (word.startsWith(QStringLiteral("--exclude="))) {
      // mid(10) skips exactly the ten characters of "--exclude=".
      arguments.excludes << word.mid(10);
    } else if (word == u"--") {
      positional += words.mid(i + 1);
      break;
    } else if (word.startsWith(u'-') && word.size() > 1) {
      error = QStringLiteral("Unknown option %1").arg(visibleName(word));
      return std::nullopt;
    } else {
      positional << word;
    }
  }
  if (positional.isEmpty() || positional.size() > 3) {
    error = positional.isEmpty() ? QStringLiteral("No profile given") : QStringLiteral("Too many arguments");
    return std::nullopt;
  }
  arguments.profile = positional.value(0);
  arguments.localFolder = positional.value(1);
  arguments.remoteFolder = positional.value(2);
  return arguments;
}

// A fresh PublishRun per call, so every counter and flag starts at zero.
int runPublish(const PublishArguments& arguments, QTextStream& out, QTextStream& err, bool showProgress) {
  return PublishRun(arguments, out, err, showProgress).run();
}

// Words start at argv[2] because argv[1] is "publish". "--help" or "-h" anywhere prints usage and
// succeeds, even beside bad arguments.
int publishMain(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("Pelko's FTP"));
  QTextStream out(stdout);
  QTextStream err(stderr);
  // Taken as the bytes that came, so a folder named in Latin-1 is found.
  QStringList words;
  for (int i = 2; i < argc; ++i) words << nameFromBytes(argv[i]);
  if (words.contains(QStringLiteral("--help")) || words.contains(QStringLiteral("-h"))) {
    out << publishUsage();
    return PublishDone;
  }
  QString error;
  const std::optional<PublishArguments> arguments = parsePublishArguments(words, error);
  if (!arguments) {
    err << "pelftp publish: " << error << "\n" << publishUsage();
    return PublishUsage;
  }
  // Progress lines are drawn only when standard error is a terminal, so piped or CI output stays
  // one line per job.
  return runPublish(*arguments, out, err, ::isatty(STDERR_FILENO) == 1);
}

}  // namespace pelftp
