#pragma once
// What the FTP window tests set up alike: a pyftpdlib server and a config folder for the
// whole run; for each test an empty server folder, a fresh local folder, the dialog
// answers, a new window, and the commands its engine sends.
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "ftp/window/cftp.h"
#include "tests/support/DialogQueue.h"
#include "tests/support/FakeUi.h"
#include "tests/support/FtpTestServers.h"

// Whether a status line is a command the engine sent (not a reply, not a line of its own).
inline bool isSentCommand(const QString& line) {
  const QString word = line.section(' ', 0, 0);
  return !word.isEmpty() && !word.at(0).isDigit() && word == word.toUpper();
}

struct FtpWindowRig {
  RealFtpServer server;
  QTemporaryDir config;
  std::unique_ptr<QTemporaryDir> localRoot;
  std::unique_ptr<FakeUi> ui;
  std::unique_ptr<DialogQueue> dialogs;
  std::unique_ptr<pelftp::TForm1> window;
  QStringList sent;  // the commands sent since the window was made

  // For the run: the server, and the profiles kept apart from the user's.
  bool start() {
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    return server.start();
  }
  // For each test; false when a folder could not be made.
  bool reset() {
    QDir(server.root()).removeRecursively();
    localRoot = std::make_unique<QTemporaryDir>();
    if (!QDir().mkpath(server.root()) || !QDir().mkpath(local())) return false;
    ui = std::make_unique<FakeUi>();
    dialogs = std::make_unique<DialogQueue>();
    window = std::make_unique<pelftp::TForm1>(localRoot->filePath("app"));
    window->setSessionTimeouts({5000, 5000, 5000});
    sent.clear();
    QObject::connect(
        window.get(), &pelftp::TForm1::sessionCreated, window.get(), [this](pelftp::engine::RemoteFolder* session) {
          QObject::connect(session, &pelftp::engine::RemoteFolder::status, session, [this](const QString& line) {
            if (isSentCommand(line)) sent << line;
          });
        });
    return true;
  }
  void clear() {
    window.reset();
    dialogs.reset();
    ui.reset();
    localRoot.reset();
  }
  QString local() const { return localRoot->filePath("here"); }
};
