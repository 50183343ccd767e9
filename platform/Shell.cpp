/*
 * shell() hands out the desktop implementation, a function-local static, unless installShell() has
 * put another object in the slot. The slot holds only a pointer, so whoever installs an object
 * keeps ownership of it.
 */
#include "platform/Shell.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

#include "platform/ServiceSlot.h"

namespace platform {

namespace {
class DesktopShell : public ShellServices {
public:
  bool openUrl(const QString& url) override { return QDesktopServices::openUrl(QUrl(url)); }

  bool startProgram(const QString& program, const QStringList& arguments, QString* error) override {
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    qint64 pid = 0;
    // startDetached lets the program keep running after the local QProcess is destroyed.
    const bool started = process.startDetached(&pid);
    if (!started && error) *error = process.errorString();
    return started;
  }

  bool openFolder(const QString& folder) override { return QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); }
};

ServiceSlot<ShellServices> g_shell;
}  // namespace

ShellServices& shell() {
  static DesktopShell desktop;
  return g_shell.current(desktop);
}

ShellServices* installShell(ShellServices* services) { return g_shell.install(services); }

}  // namespace platform
