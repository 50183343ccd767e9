/*
 * Starts the editor in one of two ways. A check command runs without a window under
 * QCoreApplication, writes the check's output to stdout and stderr, and returns its status.
 * Otherwise the start first offers its files to a running instance and exits if that instance
 * takes them. If not, it builds the main window, connects it to handed-over files, desktop habits
 * and termination requests, and shows it maximized.
 */
#include <QApplication>
#include <QTimer>
#include <cstdio>

#include "editor/checking/CheckCommand.h"
#include "editor/window/DesktopHabits.h"
#include "editor/window/SingleInstance.h"
#include "editor/window/corvane.h"
#include "platform/AppPlaces.h"
#include "platform/InstanceChannel.h"
#include "platform/TIniFile.h"
#include "platform/TerminationRequest.h"
#include "platform/UiServices.h"

using namespace platform;
using namespace orvane;

namespace {

// `orvane --check PAGE...`: no window and no display, the author's tidy configuration from
// the settings file.
int runCheckFromTerminal(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  const AppPlaces places = resolveAppPlaces(QCoreApplication::applicationDirPath());
  CheckSettings settings;
  // The tidy configuration path comes from Options/TidyConfig in orvane.ini in the settings
  // folder, and is empty when unset.
  settings.tidyConfigFile = TIniFile(places.settingsFile(QStringLiteral("orvane.ini")))
                                .ReadString(QStringLiteral("Options"), QStringLiteral("TidyConfig"), QString());
  QList<QByteArray> arguments;
  // argv[0] is the program and argv[1] the check flag, so the pages start at index 2.
  for (int i = 2; i < argc; ++i) arguments << QByteArray(argv[i]);
  QByteArray out;
  QByteArray err;
  const int status = runCheckCommand(arguments, settings, out, err);
  std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
  std::fwrite(err.constData(), 1, size_t(err.size()), stderr);
  return status;
}

}  // namespace

int main(int argc, char* argv[]) {
  // This is checked before any QApplication exists, so a check needs no display.
  if (isCheckCommand(argc, argv)) return runCheckFromTerminal(argc, argv);
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Orvane HTML Editor"));
  QGuiApplication::setDesktopFileName(QStringLiteral("org.orvane.Orvane"));
  const StartRequest request = startRequest(argc, argv);
  // One window per user and settings folder: a running one takes the file and this start ends.
  InstanceChannel channel(QStringLiteral("orvane"),
                          resolveAppPlaces(QCoreApplication::applicationDirPath()).settingsFolder);
  // A request for a new instance skips the handover; HandedOver means another instance took the
  // files.
  if (!request.newInstance && channel.claim(request.files()) == InstanceChannel::Role::HandedOver) return 0;

  QApplication::setWindowIcon(
      QIcon::fromTheme(QStringLiteral("org.orvane.Orvane"), QIcon(QStringLiteral(":/icons/orvane-logo.svg"))));
  TForm1 window;
  takeHandedFiles(window, channel);
  // The command line's file is opened after the recovery offer (see attachDesktopHabits).
  attachDesktopHabits(window, request.file);
  onTerminationRequest([&window] { window.close(); });
  window.showMaximized();
  if (!window.Places.settingsWritable)
    QTimer::singleShot(0, &window, [&window] { ui().showWarning(window.Places.unwritableMessage()); });
  return app.exec();
}
