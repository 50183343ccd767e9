#include <QApplication>
#include <QTimer>

#include "editor/window/DesktopHabits.h"
#include "editor/window/corvane.h"
#include "platform/TerminationRequest.h"
#include "platform/UiServices.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Orvane HTML Editor"));
  QGuiApplication::setDesktopFileName(QStringLiteral("org.orvane.Orvane"));
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("org.orvane.Orvane"), QIcon(QStringLiteral(":/icons/orvane-logo.svg"))));
  TForm1 window;
  const QStringList args = QApplication::arguments();
  if (args.size() > 1) window.setCommandLineFile(args.at(1));
  attachDesktopHabits(window);
  onTerminationRequest([&window] { window.close(); });
  window.showMaximized();
  if (!window.Places.settingsWritable)
    QTimer::singleShot(0, &window, [&window] { ui().showWarning(window.Places.unwritableMessage()); });
  return app.exec();
}
