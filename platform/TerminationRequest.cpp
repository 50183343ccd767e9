/*
 * Turns SIGTERM, SIGINT and SIGHUP into calls from the event loop: the handler writes one byte
 * into one end of a socket pair, and a QSocketNotifier on the other end reads that byte and runs
 * the close request.
 */
#include "platform/TerminationRequest.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>

namespace platform {

namespace {

int g_signalPipe[2] = {-1, -1};

// Only write() is safe inside a signal handler: the event loop reads the byte.
void forwardSignal(int) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[0], &byte, 1);
}

}  // namespace

void onTerminationRequest(std::function<void()> closeRequest) {
  // Installed once only, so a later call returns here and its closeRequest is dropped.
  if (g_signalPipe[0] >= 0) return;
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalPipe) != 0) return;
  auto* notifier = new QSocketNotifier(g_signalPipe[1], QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, [closeRequest = std::move(closeRequest)] {
    char byte = 0;
    if (::read(g_signalPipe[1], &byte, 1) == 1) closeRequest();
  });
  struct sigaction action {};
  action.sa_handler = forwardSignal;
  sigemptyset(&action.sa_mask);
  // System calls that the signal interrupts restart rather than fail.
  action.sa_flags = SA_RESTART;
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(signal, &action, nullptr);
}

}  // namespace platform
