#pragma once
// A desktop session ends a program with SIGTERM (and a terminal with SIGHUP or Ctrl+C).
// Qt would die on the spot, losing the settings written at a normal end; instead the
// signal is turned into an ordinary close request of the main window, run from the event
// loop, so the close-all questions and the settings write happen as after "Exit".
#include <functional>

namespace platform {

// Installs the handlers for SIGTERM, SIGINT and SIGHUP; `closeRequest` runs on the
// user-interface thread for each signal received. Call once, after QApplication exists.
void onTerminationRequest(std::function<void()> closeRequest);

}  // namespace platform
