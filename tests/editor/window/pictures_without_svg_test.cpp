// Without the SVG plug-in (a system where it is missing) the picture buttons show their
// captions instead of nothing. The test runs with no plug-in folder but the platform's.
#include <QApplication>
#include <QLibraryInfo>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include "editor/window/corvane.h"
#include "tests/support/FakeUi.h"
#include "tests/support/TestFiles.h"

class PicturesWithoutSvgTest : public QObject {
  Q_OBJECT
private slots:
  void buttonsShowTheirCaptions() {
    QVERIFY(QIcon(QStringLiteral(":/icons/sbBold.svg")).pixmap(QSize(16, 16)).isNull());  // no plug-in indeed
    QTemporaryDir dir;
    QVERIFY(copyEditorDataFiles(dir.path()));
    FakeUi ui;
    TForm1 form(dir.path());
    int pictureButtons = 0;
    for (QToolButton* b : form.findChildren<QToolButton*>()) {
      // Ours all have hints; the tab bars' scroll arrows are drawn by the style.
      if (b->toolTip().isEmpty() || b->arrowType() != Qt::NoArrow) continue;
      const bool drawn = !b->icon().isNull() && !b->icon().pixmap(QSize(16, 16)).isNull();
      QVERIFY2(drawn || !b->text().isEmpty(), qPrintable(b->objectName()));
      if (!drawn && !b->text().isEmpty()) ++pictureButtons;
    }
    QVERIFY(pictureButtons > 0);
    QCOMPARE(form.findChild<QToolButton*>("sbBold")->text(), QString("Bold"));
    QCOMPARE(form.findChild<QToolButton*>("sbCut")->text(), QString("Cut to Clipboard"));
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
