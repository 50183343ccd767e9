#include <QApplication>

#include "ftp/cftp.h"
#include "platform/PlainTextHints.h"
#include "platform/UiServices.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Pelko's FTP"));
  showHintsAsPlainText();
  TForm1 window;
  ui().setDialogParent(&window);
  window.show();
  return app.exec();
}
