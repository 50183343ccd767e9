// The connection options of a profile (passive mode, encryption) and the transfer bar's
// figures.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "ftp/window/TransferMeter.h"
#include "ftp/window/cdlgConnect.h"
#include "platform/TIniFile.h"
#include "tests/support/FakeUi.h"
#include "tests/support/TestFiles.h"

using namespace platform;
using namespace pelftp;
using namespace pelftp::engine;

// Every slot but optionsOfSavedAndNewProfiles works in the one m_dir, which lives as long as the
// test object. The ftpcon.ini written by one slot is therefore still there for the slots that run
// after it.
class ConnectionOptionsTest : public QObject {
  Q_OBJECT
private slots:
  void optionsTravelWithProfilesAndTheLastConnection();
  void profileWithoutTheKeysIsActiveAndPlain();
  void optionsOfSavedAndNewProfiles_data();
  void optionsOfSavedAndNewProfiles();
  void meterFigures_data();
  void meterFigures();

private:
  QTemporaryDir m_dir;
  FakeUi m_ui;
  // The trailing slash lets callers append a file name directly, for example app() + "ftpcon.ini".
  QString app() const { return m_dir.path() + "/"; }
  // Each call builds a new dialog on the same folder, so a later dialog reads whatever an earlier
  // one left on disk. The unique_ptr lets a test end one dialog inside a scope before it makes the
  // next.
  std::unique_ptr<TDlgConnect> dialog() const {
    return std::make_unique<TDlgConnect>(app(), nullptr, PasswordStore(m_dir.filePath("config/password.key")));
  }
};

// Two things are checked here. The passive and encryption choices are stored with a saved profile
// and restored when it is loaded. A change made after loading, and never saved, reaches the next
// dialog through the last connection instead.
void ConnectionOptionsTest::optionsTravelWithProfilesAndTheLastConnection() {
  {
    auto d = dialog();
    d->CBProfile->setEditText("secure");
    d->EditHostName->setText("[::1]:2121");
    d->cbPassive->setChecked(true);
    // The test expects index 2 to be written to the file as "Required" and read back as
    // FtpEncryption::Required.
    d->cbEncryption->setCurrentIndex(2);
    d->btnSaveClick();
    QCOMPARE(TIniFile(app() + "ftpcon.ini").ReadString("secure", "Encryption", ""), QString("Required"));
    // New resets encryption to None. Loading "secure" afterwards can then only show Required if it
    // came from the file.
    d->btnNewClick();
    QCOMPARE(d->encryption(), FtpEncryption::None);
    d->CBProfile->setEditText("secure");
    d->CBProfileClick();
    QVERIFY(d->passive());
    QCOMPARE(d->encryption(), FtpEncryption::Required);
    // Index 1 is chosen but never saved to "secure". The next dialog still reads IfOffered, so the
    // choice travels only through the last connection.
    d->cbEncryption->setCurrentIndex(1);
  }  // destroyed: the last connection is written
  auto next = dialog();
  QVERIFY(next->passive());
  QCOMPARE(next->encryption(), FtpEncryption::IfOffered);
}

// A profile that lacks both keys ("old"), or whose Encryption value is not recognised ("odd"),
// loads as active mode with no encryption. This holds even though the dialog showed passive and
// Required just before the load.
void ConnectionOptionsTest::profileWithoutTheKeysIsActiveAndPlain() {
  TIniFile(app() + "ftpcon.ini").WriteString("old", "Host", "h");
  TIniFile(app() + "ftpcon.ini").WriteString("odd", "Encryption", "Sometimes");
  auto d = dialog();
  d->cbPassive->setChecked(true);
  d->cbEncryption->setCurrentIndex(2);
  // Loading "old" must also undo the passive and Required settings, not just leave them as they
  // were. The second pass through the loop checks the same for "odd".
  for (const char* name : {"old", "odd"}) {
    d->CBProfile->setEditText(name);
    d->CBProfileClick();
    QVERIFY(!d->passive());
    QCOMPARE(d->encryption(), FtpEncryption::None);
  }
}

// Each row's keys are written under a "[p]\r\n" header. An empty value means the slot presses New
// instead of loading p.
void ConnectionOptionsTest::optionsOfSavedAndNewProfiles_data() {
  QTest::addColumn<QByteArray>("keys");  // profile "p" in ftpcon.ini; empty: a new profile (New)
  QTest::addColumn<bool>("passive");
  QTest::addColumn<bool>("temporaryName");
  // With only Host stored, passive comes out off but the temporary upload name comes out on. The
  // two options therefore default in opposite ways for profiles saved before they existed.
  QTest::newRow("saved before the options") << QByteArray("Host=h\r\n") << false << true;
  QTest::newRow("stored the old choices") << QByteArray("Host=h\r\nPassive=0\r\nTempUpload=0\r\n") << false << false;
  QTest::newRow("stored passive, no temporary name")
      << QByteArray("Host=h\r\nPassive=1\r\nTempUpload=0\r\n") << true << false;
  // New turns both passive and the temporary name on, unlike an old profile that stored neither
  // key.
  QTest::newRow("new profile") << QByteArray() << true << true;
}

void ConnectionOptionsTest::optionsOfSavedAndNewProfiles() {
  QFETCH(QByteArray, keys);
  QFETCH(bool, passive);
  QFETCH(bool, temporaryName);
  // A private folder holds only profile p and no last connection. The dialog therefore starts as a
  // new profile, as the checks below expect.
  QTemporaryDir dir;
  const QString folder = dir.path() + "/";
  QVERIFY(writeFileBytes(folder + "ftpcon.ini", "[p]\r\n" + keys));
  TDlgConnect d(folder, nullptr, PasswordStore(dir.filePath("config/password.key")));
  // The first start (no last connection) shows a new profile.
  QVERIFY(d.passive());
  QVERIFY(d.CheckTempUpload->isChecked());
  if (keys.isEmpty()) {
    d.btnNewClick();
  } else {
    d.CBProfile->setEditText("p");
    d.CBProfileClick();
  }
  QCOMPARE(d.passive(), passive);
  QCOMPARE(d.CheckTempUpload->isChecked(), temporaryName);
  // Saved under another name and read back, the choices are the same.
  d.CBProfile->setEditText("copy");
  // Saving under "copy", flipping both boxes, then loading "copy" again must give back the fetched
  // values. This proves both options are written and read, not just left on screen.
  d.btnSaveClick();
  d.cbPassive->setChecked(!passive);
  d.CheckTempUpload->setChecked(!temporaryName);
  // The edit text is still "copy", so this loads the profile that was just saved.
  d.CBProfileClick();
  QCOMPARE(d.passive(), passive);
  QCOMPARE(d.CheckTempUpload->isChecked(), temporaryName);
}

void ConnectionOptionsTest::meterFigures_data() {
  // The test expects percent() to give -1 when the total is 0, and text() to give the percent,
  // speed and time left, each only when it can be worked out.
  QTest::addColumn<QList<qint64>>("counts");  // done, total, ms, done, total, ms ...
  QTest::addColumn<int>("percent");
  QTest::addColumn<QString>("text");
  // A single update has no earlier count to measure a pace from. Only the percent is shown: 100 of
  // 1000 gives 10%.
  QTest::newRow("first count: no speed yet") << QList<qint64>{100, 1000, 0} << 10 << "10%";
  // The second update is 1,000,000 of 4,000,000 bytes at 1000 ms, after 0 bytes at 0 ms. That is
  // 25% at 1,000,000 bytes per second, shown as 1.0 MB/s. The remaining 3,000,000 bytes take 3 s,
  // shown as "0:03 left".
  QTest::newRow("steady 1 MB/s") << QList<qint64>{0, 4000000, 0, 1000000, 4000000, 1000} << 25
                                 << "25%  1.0 MB/s  0:03 left";
  // 10,000 bytes in one second gives 10.0 kB/s and 1% of 1,000,000. The remaining 990,000 bytes
  // take 99 s, shown as 1:39.
  QTest::newRow("slow, minutes left") << QList<qint64>{0, 1000000, 0, 10000, 1000000, 1000} << 1
                                      << "1%  10.0 kB/s  1:39 left";
  // A total of 0 makes the percent -1, and the text drops both the percent and the time left.
  // 2,000,000 bytes in a second still shows as 2.0 MB/s.
  QTest::newRow("unknown size") << QList<qint64>{0, 0, 0, 2000000, 0, 1000} << -1 << "2.0 MB/s";
  // A lower count (the next file) starts afresh: no speed from the old file's pace.
  QTest::newRow("next file") << QList<qint64>{0, 100, 0, 90, 100, 1000, 5, 100, 2000} << 5 << "5%";
}

void ConnectionOptionsTest::meterFigures() {
  QFETCH(QList<qint64>, counts);
  QFETCH(int, percent);
  QFETCH(QString, text);
  TransferMeter meter;
  // The loop reads whole triples only. The i + 2 guard skips a trailing group of fewer than three
  // numbers.
  for (qsizetype i = 0; i + 2 < counts.size(); i += 3) meter.update(counts[i], counts[i + 1], counts[i + 2]);
  QCOMPARE(meter.percent(), percent);
  QCOMPARE(meter.text(), text);
}

QTEST_MAIN(ConnectionOptionsTest)
#include "connection_options_test.moc"
