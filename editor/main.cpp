#include <QApplication>
#include <QTimer>

#include "editor/window/DesktopHabits.h"
#include "editor/window/corvane.h"
#include "platform/TerminationRequest.h"
#include "platform/UiServices.h"

using namespace platform;
using namespace orvane;

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Orvane HTML Editor"));
  QGuiApplication::setDesktopFileName(QStringLiteral("org.orvane.Orvane"));
  QApplication::setWindowIcon(
      QIcon::fromTheme(QStringLiteral("org.orvane.Orvane"), QIcon(QStringLiteral(":/icons/orvane-logo.svg"))));
  TForm1 window;
  const QStringList args = QApplication::arguments();
  // The command line's file is opened after the recovery offer (see attachDesktopHabits).
  attachDesktopHabits(window, args.size() > 1 ? args.at(1) : QString());
  onTerminationRequest([&window] { window.close(); });
  window.showMaximized();
  if (!window.Places.settingsWritable)
    QTimer::singleShot(0, &window, [&window] { ui().showWarning(window.Places.unwritableMessage()); });
  return app.exec();
}
