// The password key when it cannot be trusted or read: a key or folder open to other users
// is refused with the way to fix it, and values it cannot open are reported as unreadable
// (so the dialog can keep them) instead of reading as an empty password.
#include <sys/stat.h>

#include <QtTest>

#include "platform/AppError.h"
#include "platform/PasswordStore.h"
#include "tests/support/TestFiles.h"

using namespace platform;

class PasswordKeySafetyTest : public QObject {
  Q_OBJECT
private slots:
  void keyOpenToOthersIsRefused_data();
  void keyOpenToOthersIsRefused();
  void damagedKeyIsUnreadable();
};

void PasswordKeySafetyTest::keyOpenToOthersIsRefused_data() {
  QTest::addColumn<int>("keyMode");
  QTest::addColumn<int>("folderMode");
  QTest::addColumn<bool>("refused");
  QTest::newRow("private") << 0600 << 0700 << false;
  QTest::newRow("key readable by all") << 0644 << 0700 << true;
  QTest::newRow("key readable by the group") << 0640 << 0700 << true;
  QTest::newRow("folder readable by all") << 0600 << 0755 << true;
  QTest::newRow("folder writable by all") << 0600 << 0777 << true;
}

void PasswordKeySafetyTest::keyOpenToOthersIsRefused() {
  QFETCH(int, keyMode);
  QFETCH(int, folderMode);
  QFETCH(bool, refused);
  QTemporaryDir dir;
  const QString folder = dir.filePath("pelkoftp");
  const QString key = folder + "/password.key";
  const PasswordStore store(key);
  const QString stored = store.protect("secret");
  QCOMPARE(::chmod(QFile::encodeName(key).constData(), mode_t(keyMode)), 0);
  QCOMPARE(::chmod(QFile::encodeName(folder).constData(), mode_t(folderMode)), 0);

  const PasswordStore::Reading reading = store.read(stored);
  QCOMPARE(reading.readable, !refused);
  QCOMPARE(reading.password, refused ? QString() : QStringLiteral("secret"));
  const QString problem = store.keyProblem();
  if (!refused) {
    QCOMPARE(problem, QString());
    return;
  }
  QVERIFY2(problem.contains(key) && problem.contains("chmod 600") && problem.contains("chmod 700"),
           qPrintable(problem));
  // Nothing new is sealed with it either.
  QString error;
  try {
    store.protect("another");
  } catch (const AppError& e) {
    error = e.message();
  }
  QCOMPARE(error, problem);
  // Made private as the message says, the same key opens the value again.
  ::chmod(QFile::encodeName(key).constData(), 0600);
  ::chmod(QFile::encodeName(folder).constData(), 0700);
  QCOMPARE(store.read(stored).password, QStringLiteral("secret"));
}

void PasswordKeySafetyTest::damagedKeyIsUnreadable() {
  QTemporaryDir dir;
  const QString key = dir.filePath("k/password.key");
  const PasswordStore store(key);
  const QString stored = store.protect("secret");
  QVERIFY(writeFileBytes(key, "not a key\n"));
  const PasswordStore::Reading reading = store.read(stored);
  QVERIFY(!reading.readable);
  QCOMPARE(store.keyProblem(), "The password key " + key + " cannot be read (it is damaged)");
  // Values that need no key stay readable.
  QVERIFY(store.read("tercesdlo").readable);
  QVERIFY(store.read(QString()).readable);
}

QTEST_MAIN(PasswordKeySafetyTest)
#include "password_key_safety_test.moc"
