#pragma once
// The one place that turns a connection profile into a session: FTP and FTP over TLS get
// the FTP engine, SFTP the SSH session. Everything after that speaks the remote-folder
// interface only.
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "ftp/engine/RemoteFolder.h"
#include "ftp/window/ConnectionProfile.h"

namespace pelftp {

// What a session may ask of the window while it runs.
struct SessionHooks {
  // Where accepted TLS certificates are remembered ("pelftp.ini", section "Certificates").
  QString certificateFile;
  // The user switched to passive mode after the server refused an active data connection.
  std::function<void()> passiveModeTaken;
  // Nobody to ask (a publish from a terminal or a script): an unknown certificate or host key
  // is refused, no password or passphrase is asked for, active mode is never switched.
  bool unattended = false;
  // Unattended: told why a host key was refused, with its fingerprint.
  std::function<void(const QString& why)> refusedHostKey;
};

// A new session for `profile`, not yet connected, owned by `parent`. Raises an AppError when
// the profile's protocol cannot be used.
std::unique_ptr<engine::RemoteFolder> makeRemoteSession(const ConnectionProfile& profile, const SessionHooks& hooks,
                                                        QObject* parent);

}  // namespace pelftp
