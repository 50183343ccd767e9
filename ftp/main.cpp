#include <QApplication>
#include <QTimer>

#include "ftp/window/FtpWindowKeys.h"
#include "ftp/window/cftp.h"
#include "platform/PlainTextHints.h"
#include "platform/TerminationRequest.h"
#include "platform/UiServices.h"

using namespace platform;
using namespace pelftp;

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Pelko's FTP"));
  showHintsAsPlainText();
  QGuiApplication::setDesktopFileName(QStringLiteral("org.orvane.PelkosFtp"));
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("org.orvane.PelkosFtp")));
  TForm1 window;
  ui().setDialogParent(&window);
  new FtpWindowKeys(&window);
  onTerminationRequest([&window] { window.close(); });
  window.show();
  if (!window.Places.settingsWritable)
    QTimer::singleShot(0, &window, [&window] { ui().showWarning(window.Places.unwritableMessage()); });
  return app.exec();
}
