// Protected passwords: round trips, the old reversed form, other users' keys, the key file.
#include <sys/stat.h>

#include <QtTest>

#include "platform/PasswordStore.h"
#include "tests/support/TestFiles.h"

using namespace platform;

// All keys live in subfolders of one temporary folder kept for the whole run. keyPath picks the
// subfolder, so stores built with different names use different keys.
class PasswordStoreTest : public QObject {
  Q_OBJECT
private slots:
  void roundTrip_data();
  void roundTrip();
  void storedForms_data();
  void storedForms();
  void anotherUsersKeyReadsEmpty();
  void damagedValuesReadEmpty_data();
  void damagedValuesReadEmpty();
  void keyFileIsOwnerOnlyAndKept();
  void defaultKeyLivesInTheConfigFolder();

private:
  QTemporaryDir m_dir;
  QString keyPath(const QString& name = "key") const { return m_dir.filePath(name + "/password.key"); }
};

void PasswordStoreTest::roundTrip_data() {
  QTest::addColumn<QString>("password");
  QTest::newRow("plain") << "secret";
  QTest::newRow("blanks and quotes") << " a \"b\" 'c' = ";
  QTest::newRow("non-ASCII") << QStringLiteral("p\u00E4ss\u20AC");
  QTest::newRow("long") << QString(500, u'x');
}

void PasswordStoreTest::roundTrip() {
  QFETCH(QString, password);
  const PasswordStore store(keyPath());
  const QString stored = store.protect(password);
  QVERIFY(PasswordStore::isProtected(stored));
  QVERIFY(!stored.contains(password));
  // Printable, one line, nothing an INI value would trim or unquote.
  for (QChar c : stored) QVERIFY2(c.unicode() > 32 && c.unicode() < 127 && c != u'"' && c != u'\'', qPrintable(stored));
  QCOMPARE(store.unprotect(stored), password);
  // A fresh nonce each time: equal passwords do not give equal texts.
  QVERIFY(store.protect(password) != stored);
}

// Values without the protected marker are the old reversed form, so reversing them gives the
// password. One character and an empty value read as themselves.
void PasswordStoreTest::storedForms_data() {
  QTest::addColumn<QString>("stored");
  QTest::addColumn<QString>("password");
  QTest::newRow("empty") << ""
                         << "";
  QTest::newRow("reversed") << "terces"
                            << "secret";
  QTest::newRow("reversed with blank") << "b a"
                                       << "a b";
  QTest::newRow("one character") << "x"
                                 << "x";
}

void PasswordStoreTest::storedForms() {
  QFETCH(QString, stored);
  QFETCH(QString, password);
  const PasswordStore store(keyPath());
  QCOMPARE(store.unprotect(stored), password);
  // An empty password is protected as an empty string.
  QCOMPARE(store.protect(QString()), QString());
}

void PasswordStoreTest::anotherUsersKeyReadsEmpty() {
  const QString stored = PasswordStore(keyPath("mine")).protect("secret");
  // A value sealed with one key reads as empty under another key, both before that key exists and
  // after it is created by protect.
  QCOMPARE(PasswordStore(keyPath("theirs")).unprotect(stored), QString());
  // Reading never creates a key.
  QVERIFY(!QFileInfo::exists(keyPath("theirs")));
  PasswordStore(keyPath("theirs")).protect("other");
  QCOMPARE(PasswordStore(keyPath("theirs")).unprotect(stored), QString());
}

void PasswordStoreTest::damagedValuesReadEmpty_data() {
  QTest::addColumn<QString>("tail");
  QTest::newRow("marker only") << "";
  QTest::newRow("not base64") << "!!!";
  QTest::newRow("too short") << "AAAA";
}

void PasswordStoreTest::damagedValuesReadEmpty() {
  QFETCH(QString, tail);
  const PasswordStore store(keyPath());
  // The marker alone, a tail that is not base64, and a tail too short to decode all read as empty.
  QCOMPARE(store.unprotect(QLatin1String(PasswordStore::Marker) + tail), QString());
  // One changed character inside a good value (not at the end, whose low bits base64 ignores).
  QString good = store.protect("secret");
  const qsizetype middle = good.size() / 2;
  // The middle character becomes 'A', or 'z' if it already is 'A', so the value always changes.
  good[middle] = good[middle] == u'A' ? u'z' : u'A';
  QCOMPARE(store.unprotect(good), QString());
}

void PasswordStoreTest::keyFileIsOwnerOnlyAndKept() {
  const QString path = keyPath("perm");
  const QString stored = PasswordStore(path).protect("secret");
  // The key file must have mode 0600 and its folder must give no rights to group or others (mask
  // 0077). A second protect leaves the key's bytes unchanged, and the first value still opens.
  struct stat info {};
  QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
  QCOMPARE(info.st_mode & 0777, mode_t(0600));
  QCOMPARE(::stat(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), &info), 0);
  QCOMPARE(info.st_mode & 0077, mode_t(0));
  const QByteArray key = readFileBytes(path);
  PasswordStore(path).protect("again");
  QCOMPARE(readFileBytes(path), key);
  QCOMPARE(PasswordStore(path).unprotect(stored), QStringLiteral("secret"));
}

void PasswordStoreTest::defaultKeyLivesInTheConfigFolder() {
  // With XDG_CONFIG_HOME set, the default key is "pelkoftp/password.key" under that folder.
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.filePath("config")));
  QCOMPARE(PasswordStore().keyFile(), m_dir.filePath("config/pelkoftp/password.key"));
}

QTEST_MAIN(PasswordStoreTest)
#include "password_store_test.moc"
