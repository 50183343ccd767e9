#pragma once
// `orvane --check [--config FILE] PAGE...`: checks pages from a terminal, a Makefile or a CI
// job without opening a window, one line per problem:
//   PAGE:LINE:COLUMN: Error: text      (or Warning:)
// the lines, columns and texts the editor shows. Exit status: 0 when no page has errors
// (warnings alone pass), 1 when one has, 2 when a page or the tidy configuration cannot be
// read or the command line is wrong.
#include <QByteArray>
#include <QList>
#include <QString>

#include "editor/checking/HtmlCheck.h"

namespace orvane {

// Whether a command line asks for the check (its first argument is "--check").
bool isCheckCommand(int argc, char* argv[]);

// Runs the check over `arguments` (those after "--check"); `settings` holds the author's
// own tidy configuration from the settings file, which "--config FILE" replaces. Writes the
// report to `out` and failures to `err`; returns the exit status.
int runCheckCommand(const QList<QByteArray>& arguments, CheckSettings settings, QByteArray& out, QByteArray& err);

}  // namespace orvane
