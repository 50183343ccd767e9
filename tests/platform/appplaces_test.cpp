// Where the programs keep settings and find their data: beside a writable program folder,
// else in the user's config folder with the installed data folder behind it, a user's own
// copy of a data file first; and the case where settings cannot be kept anywhere.
#include "platform/AppPlaces.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include "tests/support/TestFiles.h"

using namespace platform;

class AppPlacesTest : public QObject {
  Q_OBJECT
private slots:
  void init();
  void writableProgramFolderKeepsEverything();
  void installedLayoutUsesConfigFolder();
  void userCopyOverridesInstalledData_data();
  void userCopyOverridesInstalledData();
  void neitherPlaceWritable();

private:
  // "<tmp>/prefix/bin/" beside "<tmp>/prefix/share/orvane/" holding the installed tag.lst.
  QString makeInstalledLayout();
  QString config() const { return m_dir->filePath("config/orvane/"); }
  std::unique_ptr<QTemporaryDir> m_dir;
};

void AppPlacesTest::init() {
  m_dir = std::make_unique<QTemporaryDir>();
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir->filePath("config")));
  qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir->filePath("data")));
  qputenv("XDG_DATA_DIRS", QFile::encodeName(m_dir->filePath("nowhere")));
}

QString AppPlacesTest::makeInstalledLayout() {
  QDir().mkpath(m_dir->filePath("prefix/bin"));
  writeFileBytes(m_dir->filePath("prefix/share/orvane/tag.lst"), "installed");
  return m_dir->filePath("prefix/bin");
}

void AppPlacesTest::writableProgramFolderKeepsEverything() {
  const QString folder = m_dir->filePath("portable/");
  QDir().mkpath(folder);
  const AppPlaces places = resolveAppPlaces(folder);
  QCOMPARE(places.settingsFolder, folder);
  QCOMPARE(places.settingsFile("orvane.ini"), folder + "orvane.ini");
  QCOMPARE(places.dataFile("tag.lst"), folder + "tag.lst");
  QVERIFY(places.settingsWritable);
  QVERIFY(!QDir(config()).exists());  // nothing made in the config folder
}

void AppPlacesTest::installedLayoutUsesConfigFolder() {
  const AppPlaces places = resolveAppPlaces(makeInstalledLayout());
  QCOMPARE(places.settingsFolder, config());
  QCOMPARE(places.settingsFile("pelftp.ini"), config() + "pelftp.ini");
  QVERIFY(places.settingsWritable);
  QVERIFY(QDir(config()).exists());
  QCOMPARE(readFileBytes(places.dataFile("tag.lst")), QByteArray("installed"));
  // A file found nowhere is looked for where the user could put it.
  QCOMPARE(places.dataFile("spc.lst"), config() + "spc.lst");
}

void AppPlacesTest::userCopyOverridesInstalledData_data() {
  QTest::addColumn<QString>("copy");
  QTest::newRow("in the config folder") << "config/orvane/tag.lst";
  QTest::newRow("in the user's data folder") << "data/orvane/tag.lst";
}

void AppPlacesTest::userCopyOverridesInstalledData() {
  QFETCH(QString, copy);
  const QString bin = makeInstalledLayout();
  writeFileBytes(m_dir->filePath(copy), "mine");
  QCOMPARE(readFileBytes(resolveAppPlaces(bin).dataFile("tag.lst")), QByteArray("mine"));
}

void AppPlacesTest::neitherPlaceWritable() {
  // A config "folder" that is a file cannot take settings, whoever runs the test.
  writeFileBytes(m_dir->filePath("config"), "not a folder");
  const QString bin = makeInstalledLayout();
  const AppPlaces places = resolveAppPlaces(bin);
  QVERIFY(!places.settingsWritable);
  QCOMPARE(places.unwritableMessage(),
           QStringLiteral("Settings cannot be saved: neither %1/ nor %2 can be written.").arg(bin, config()));
  QCOMPARE(readFileBytes(places.dataFile("tag.lst")), QByteArray("installed"));
}

QTEST_MAIN(AppPlacesTest)
#include "appplaces_test.moc"
