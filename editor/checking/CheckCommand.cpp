#include "editor/checking/CheckCommand.h"

#include <QFile>

#include "platform/NameBytes.h"

namespace orvane {

using namespace ::platform;

namespace {

constexpr int kClean = 0;
constexpr int kErrorsFound = 1;
constexpr int kCannotRun = 2;

const QByteArray kUsage = "Usage: orvane --check [--config TIDYCONFIG] FILE...\n";

}  // namespace

bool isCheckCommand(int argc, char* argv[]) { return argc > 1 && QByteArrayView(argv[1]) == "--check"; }

int runCheckCommand(const QList<QByteArray>& arguments, CheckSettings settings, QByteArray& out, QByteArray& err) {
  QList<QByteArray> pages;
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    if (arguments[i] == "--config" && i + 1 < arguments.size()) {
      settings.tidyConfigFile = nameFromBytes(arguments[++i]);
      continue;
    }
    pages << arguments[i];
  }
  if (pages.isEmpty()) {
    err += kUsage;
    return kCannotRun;
  }
  int status = kClean;
  for (const QByteArray& page : pages) {
    // The name as typed, bytes and all, as compilers print it.
    const QString name = nameFromBytes(page);
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
      err += "Cannot open file " + page + "\n";
      status = kCannotRun;
      continue;
    }
    const CheckResult result = checkHtml(file.readAll(), settings);
    if (!result.failure.isEmpty()) {
      err += result.failure.toUtf8() + "\n";
      return kCannotRun;
    }
    for (const Problem& problem : result.problems) {
      out += problemLine(page, problem) + "\n";
    }
    if (result.errors > 0 && status == kClean) status = kErrorsFound;
  }
  return status;
}

}  // namespace orvane
