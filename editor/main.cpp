#include <QApplication>

#include "editor/workspace/corvane.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Orvane HTML Editor"));
  TForm1 window;
  const QStringList args = QApplication::arguments();
  if (args.size() > 1) window.setCommandLineFile(args.at(1));
  window.showMaximized();
  return app.exec();
}
