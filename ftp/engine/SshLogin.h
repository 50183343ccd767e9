#pragma once
// Opening an SSH connection as OpenSSH's ssh does it, on the session's worker thread: the
// user's ~/.ssh/config for the host, the host key checked against known_hosts (a changed key
// ends it before anything is sent), then the agent, the key files, the password and
// keyboard-interactive, in that order.
#include <QString>
#include <atomic>
#include <functional>
#include <memory>

#include "ftp/engine/SftpSettings.h"

struct ssh_session_struct;

namespace pelftp::engine {

struct SshSessionDeleter {
  void operator()(ssh_session_struct* session) const;
};
using SshSessionHandle = std::unique_ptr<ssh_session_struct, SshSessionDeleter>;

// Where one question of the log-in is answered: runs the call on the window's thread and
// returns when it has.
using RunOnWindow = std::function<void(const std::function<void()>& call)>;

// The folder of ssh's own files for these settings: their sshFolder, else ~/.ssh.
QString sshFolderOf(const SftpSettings& settings);

// A key file's path as ssh's IdentityFile takes it: "~" and "~/..." in the home folder
// ($HOME), "~name/..." in that user's; any other path as it is.
QString expandHomeFolder(const QString& path);

// Connected, host key trusted, logged in; throws RemoteError (SessionLost when the network
// failed) or RemoteCancelled. `status` gets a line per step.
SshSessionHandle openSshSession(const SftpSettings& settings, const RunOnWindow& onWindow,
                                const std::atomic<bool>& cancelled, const std::function<void(const QString&)>& status);

}  // namespace pelftp::engine
