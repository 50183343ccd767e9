/*
 * Opens a page in a new browser window. When x-www-browser is found on the PATH, it is started
 * directly, with --new-window added for browsers that would otherwise pass the page to a running
 * instance. Without it, the shell's URL opener is used. browserLauncher() returns the installed
 * launcher, falling back to the desktop one.
 */
#include "platform/BrowserLauncher.h"

#include <QFileInfo>
#include <QStandardPaths>

#include "platform/ServiceSlot.h"
#include "platform/Shell.h"

namespace platform {

namespace {
// Browsers that reuse a running instance unless asked for a new window.
bool wantsNewWindowOption(const QString& program) {
  // canonicalFilePath follows symbolic links, so a link named x-www-browser that points at a
  // firefox binary is matched as firefox. A missing file gives an empty name, and so no option.
  const QString target = QFileInfo(QFileInfo(program).canonicalFilePath()).fileName().toLower();
  return target.contains(QLatin1String("firefox")) || target.contains(QLatin1String("chrom")) ||
         target.contains(QLatin1String("iceweasel")) || target.contains(QLatin1String("brave"));
}

class DesktopBrowserLauncher : public BrowserLauncher {
public:
  bool openInNewWindow(const QString& url, QString* error) override {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("x-www-browser"));
    if (program.isEmpty()) {
      // Here any error text comes only from the missing-browser case; the shell's opener gives
      // none.
      if (shell().openUrl(url)) return true;
      if (error) *error = QStringLiteral("No web browser is installed to open %1").arg(url);
      return false;
    }
    QStringList arguments;
    if (wantsNewWindowOption(program)) arguments << QStringLiteral("--new-window");
    arguments << url;
    return shell().startProgram(program, arguments, error);
  }
};

ServiceSlot<BrowserLauncher> g_launcher;
}  // namespace

BrowserLauncher& browserLauncher() {
  static DesktopBrowserLauncher desktop;
  return g_launcher.current(desktop);
}

BrowserLauncher* installBrowserLauncher(BrowserLauncher* launcher) { return g_launcher.install(launcher); }

}  // namespace platform
