#pragma once
// Real connection drops for the tests: a forking server (vsftpd, sshd) runs each client's
// session in processes of its own, so killing those drops the client's connections while
// the server itself goes on listening for the next one.
#include <QtGlobal>

// Kills (SIGKILL) every process below `pid`, leaving `pid` itself running, and waits until
// they are gone. Returns how many it killed.
int killDescendants(qint64 pid);
