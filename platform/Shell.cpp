#include "platform/Shell.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace {
class DesktopShell : public ShellServices {
public:
  bool openUrl(const QString& url) override { return QDesktopServices::openUrl(QUrl(url)); }

  bool startProgram(const QString& program, const QStringList& arguments, QString* error) override {
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    qint64 pid = 0;
    const bool started = process.startDetached(&pid);
    if (!started && error) *error = process.errorString();
    return started;
  }

  bool openFolder(const QString& folder) override { return QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); }
};

ShellServices* g_shell = nullptr;
}  // namespace

ShellServices& shell() {
  static DesktopShell desktop;
  return g_shell ? *g_shell : desktop;
}

ShellServices* installShell(ShellServices* services) {
  ShellServices* previous = g_shell;
  g_shell = services;
  return previous;
}
