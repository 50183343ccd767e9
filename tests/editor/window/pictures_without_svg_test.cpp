// Without the SVG plug-in (a system where it is missing) no button is blank: the toolbar
// pictures are drawn by the program itself, and a button whose picture cannot be drawn
// shows its caption. The test runs with no plug-in folder but the platform's.
#include <QApplication>
#include <QLibraryInfo>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include "editor/window/corvane.h"
#include "tests/support/FakeUi.h"
#include "tests/support/TestFiles.h"

using namespace platform;
using namespace orvane;

class PicturesWithoutSvgTest : public QObject {
  Q_OBJECT
private slots:
  void noButtonIsBlank() {
    QVERIFY(QIcon(QStringLiteral(":/icons/sbBold.svg")).pixmap(QSize(16, 16)).isNull());  // no plug-in indeed
    QTemporaryDir dir;
    QVERIFY(copyEditorDataFiles(dir.path()));
    FakeUi ui;
    TForm1 form(dir.path());
    for (QToolButton* b : form.findChildren<QToolButton*>()) {
      // Ours all have hints; the tab bars' scroll arrows are drawn by the style.
      if (b->toolTip().isEmpty() || b->arrowType() != Qt::NoArrow) continue;
      const bool drawn = !b->icon().isNull() && !b->icon().pixmap(QSize(16, 16)).isNull();
      QVERIFY2(drawn || !b->text().isEmpty(), qPrintable(b->objectName()));
    }
    for (const char* name : {"sbBold", "sbCut", "sbTableWiz"}) {
      auto* button = form.findChild<QToolButton*>(name);
      QVERIFY2(!button->icon().pixmap(QSize(16, 16)).isNull(), name);
      QVERIFY2(button->text().isEmpty(), name);
    }
  }
};

int main(int argc, char* argv[]) {
  // Only the platform plug-in is found: no icon engine, no image format plug-ins.
  qputenv("QT_QPA_PLATFORM_PLUGIN_PATH", QLibraryInfo::path(QLibraryInfo::PluginsPath).toLocal8Bit() + "/platforms");
  QCoreApplication::setLibraryPaths({});
  QApplication app(argc, argv);
  QCoreApplication::setLibraryPaths({});
  PicturesWithoutSvgTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "pictures_without_svg_test.moc"
