/*
 * Starts the program. A "publish" first argument takes the windowless path. Otherwise it builds
 * the Qt application and the main window, takes an optional --synchronize folder, installs the
 * keyboard shortcuts and a termination handler, and shows the window.
 */
#include <QApplication>
#include <QFileInfo>
#include <QTimer>
#include <cstring>

#include "ftp/window/FtpWindowKeys.h"
#include "ftp/window/PublishCommand.h"
#include "ftp/window/cftp.h"
#include "platform/PlainTextHints.h"
#include "platform/TerminationRequest.h"
#include "platform/UiServices.h"

using namespace platform;
using namespace pelftp;

int main(int argc, char* argv[]) {
  // "pelftp publish ..." runs without a window (and without a display).
  if (argc >= 2 && std::strcmp(argv[1], "publish") == 0) return publishMain(argc, argv);
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Pelko's FTP"));
  showHintsAsPlainText();
  QGuiApplication::setDesktopFileName(QStringLiteral("org.orvane.PelkosFtp"));
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("org.orvane.PelkosFtp")));
  TForm1 window;
  ui().setDialogParent(&window);
  // `pelftp --synchronize FOLDER` (as the editor's "Publish site..." starts it).
  const QStringList arguments = QCoreApplication::arguments();
  const qsizetype synchronize = arguments.indexOf(QStringLiteral("--synchronize"));
  // Requiring an index above 0 skips the program name, and the folder must follow the option; a
  // relative folder is made absolute.
  if (synchronize > 0 && synchronize + 1 < arguments.size())
    window.synchronizeOnStart(QFileInfo(arguments.at(synchronize + 1)).absoluteFilePath());
  // The window is the shortcuts' QObject parent, so the window owns them.
  new FtpWindowKeys(&window);
  onTerminationRequest([&window] { window.close(); });
  window.show();
  if (!window.Places.settingsWritable)
    QTimer::singleShot(0, &window, [&window] { ui().showWarning(window.Places.unwritableMessage()); });
  return app.exec();
}
