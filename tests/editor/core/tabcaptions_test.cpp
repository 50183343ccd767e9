// Tab captions: the file name, and enough of the folder where names collide.
#include "editor/core/TabCaptions.h"

#include <QtTest>

#include "platform/NameBytes.h"

using namespace orvane;

class TabCaptionsTest : public QObject {
  Q_OBJECT
private slots:
  void captions_data();
  void captions();
};

// Each row pairs a list of paths with the captions expected at the same positions. An empty path
// keeps an empty caption and does not count as a name that collides.
void TabCaptionsTest::captions_data() {
  QTest::addColumn<QStringList>("paths");
  QTest::addColumn<QStringList>("expected");
  QTest::newRow("names alone") << QStringList{"/w/a/index.html", "", "/w/b/about.html"}
                               << QStringList{"index.html", "", "about.html"};
  // Only names that occur more than once get a folder. Here about.html shares /w/b/ with one
  // index.html but still shows its name alone.
  QTest::newRow("one folder tells them apart") << QStringList{"/w/a/index.html", "/w/b/index.html", "/w/b/about.html"}
                                               << QStringList{"a/index.html", "b/index.html", "about.html"};
  // The last folder is the same for both, so folders are added until the captions differ: site
  // alone would leave two "site/index.html".
  QTest::newRow("the same last folder") << QStringList{"/x/site/index.html", "/y/site/index.html"}
                                        << QStringList{"x/site/index.html", "y/site/index.html"};
  // The shallower path needs just one folder, like the other two, because "site", "en" and "de"
  // already tell all three apart.
  QTest::newRow("three of a name, one shallower")
      << QStringList{"/site/index.html", "/site/en/index.html", "/site/de/index.html"}
      << QStringList{"site/index.html", "en/index.html", "de/index.html"};
  // Backslashes count as separators, and the caption shows the folder with a forward slash.
  QTest::newRow("Windows separators") << QStringList{"C:\\web\\a\\p.htm", "C:\\web\\b\\p.htm"}
                                      << QStringList{"a/p.htm", "b/p.htm"};
  QTest::newRow("a new page's bare name")
      << QStringList{"Untitled", "/w/Untitled"} << QStringList{"Untitled", "w/Untitled"};
  // The path is held as bytes through nameFromBytes, and the caption shows the held byte as an
  // escape rather than as a character.
  QTest::newRow("held bytes shown") << QStringList{platform::nameFromBytes("/w/caf\xE9.html")}
                                    << QStringList{"caf\\xE9.html"};
}

void TabCaptionsTest::captions() {
  QFETCH(QStringList, paths);
  QFETCH(QStringList, expected);
  QCOMPARE(tabCaptions(paths), expected);
}

QTEST_MAIN(TabCaptionsTest)
#include "tabcaptions_test.moc"
