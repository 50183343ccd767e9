// The connection dialog: profiles in "ftpcon.ini", the last connection in "pelftp.ini", and
// passwords that never reach either file in clear.
#include <sys/stat.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QtTest>
#include <memory>

#include "ftp/window/cdlgConnect.h"
#include "platform/TIniFile.h"
#include "tests/support/FakeUi.h"
#include "tests/support/TestFiles.h"

using namespace platform;
using namespace pelftp;

class ConnectDialogTest : public QObject {
  Q_OBJECT
private slots:
  // init and cleanup give each test its own temporary application folder and FakeUi, so ini files
  // and queued answers never carry over between tests.
  void init();
  void cleanup();
  void startsFromTheLastConnection();
  void savingTwiceKeepsOneProfile();
  void choosingAProfileFillsTheFields();
  void deleteRemovesTheSectionAndEmptiesTheFields_data();
  void deleteRemovesTheSectionAndEmptiesTheFields();
  void newThenCancelStartsEmptyNextTime();
  void reversedPasswordsAreReadAndRewrittenProtected();
  void noPasswordInClearAfterAnyCommand();
  void folderHintFollowsTheText();
  void refusedWriteShowsTheFileName();
  void veryLongProfileNameStaysOnTheScreen();

private:
  // Held through unique_ptr so init can make fresh ones and cleanup drops the FakeUi before the
  // folder goes.
  std::unique_ptr<QTemporaryDir> m_dir;
  std::unique_ptr<FakeUi> m_ui;
  QString app() const { return m_dir->path() + "/"; }
  // Each call makes a new store on the same key file, so a store built after the dialog can
  // unprotect what the dialog wrote.
  PasswordStore store() const { return PasswordStore(m_dir->filePath("config/password.key")); }
  // The caller's scope decides when the dialog is destroyed, and destruction is what writes the
  // last connection to pelftp.ini.
  std::unique_ptr<TDlgConnect> dialog() const { return std::make_unique<TDlgConnect>(app(), nullptr, store()); }
  QString profiles() const { return app() + "ftpcon.ini"; }
  QString last() const { return app() + "pelftp.ini"; }
  static void fill(TDlgConnect& d, const QString& profile, const QString& host, const QString& user,
                   const QString& password, const QString& folder) {
    d.CBProfile->setEditText(profile);
    d.EditHostName->setText(host);
    d.EditUserID->setText(user);
    d.EditPassword->setText(password);
    d.DirectoryEdit1->setText(folder);
  }
  // Profile, host, user, password and folder, in the order of fill's arguments, so tests compare
  // five-item lists.
  static QStringList fields(const TDlgConnect& d) {
    return {d.CBProfile->currentText(), d.EditHostName->text(), d.EditUserID->text(), d.EditPassword->text(),
            d.DirectoryEdit1->text()};
  }
  // Lists the combo box items as shown, which is sorted by name rather than in file order.
  static QStringList listed(const TDlgConnect& d) {
    QStringList names;
    for (int i = 0; i < d.CBProfile->count(); ++i) names << d.CBProfile->itemText(i);
    return names;
  }
};

void ConnectDialogTest::init() {
  m_dir = std::make_unique<QTemporaryDir>();
  m_ui = std::make_unique<FakeUi>();
}

void ConnectDialogTest::cleanup() {
  m_ui.reset();
  m_dir.reset();
}

void ConnectDialogTest::startsFromTheLastConnection() {
  {
    auto d = dialog();
    // With neither ini file present every field starts empty.
    QCOMPARE(fields(*d), QStringList(5, QString()));  // no files yet
    QCOMPARE(d->windowTitle(), QStringLiteral("Connect"));
    QCOMPARE(d->EditPassword->echoMode(), QLineEdit::Password);
    fill(*d, "home", "127.0.0.1:2121", "me", "pw", "/tmp");
  }  // destroyed: writes the last connection
  TIniFile ini(last());
  // The documented keys in their order; a new profile's passive mode follows them.
  QCOMPARE(ini.ReadSection("Connect"), (QStringList{"Profile", "Host", "UserID", "Password", "Directory", "Passive"}));
  // A second dialog restores all five fields from that section, the password included.
  auto again = dialog();
  QCOMPARE(fields(*again), (QStringList{"home", "127.0.0.1:2121", "me", "pw", "/tmp"}));
}

void ConnectDialogTest::savingTwiceKeepsOneProfile() {
  auto d = dialog();
  fill(*d, "work", "h1", "u1", "p1", "/a");
  // Saving a name that already exists rewrites its section in place: "work" stays first in the
  // file with the second values, while the combo box lists names sorted, Alpha first.
  QTest::mouseClick(d->btnSave, Qt::LeftButton);
  fill(*d, "work", "h2", "u2", "p2", "/b");
  QTest::mouseClick(d->btnSave, Qt::LeftButton);
  fill(*d, "Alpha", "h3", "u3", "", "/c");
  QTest::mouseClick(d->btnSave, Qt::LeftButton);
  QCOMPARE(listed(*d), (QStringList{"Alpha", "work"}));
  TIniFile ini(profiles());
  QCOMPARE(ini.ReadSections(), (QStringList{"work", "Alpha"}));
  QCOMPARE(ini.ReadSection("work"), (QStringList{"Host", "UserID", "Password", "Directory", "Passive"}));
  QCOMPARE(ini.ReadString("work", "Host", ""), QStringLiteral("h2"));
  // The stored password is protected; only unprotect gives p2 back.
  QCOMPARE(store().unprotect(ini.ReadString("work", "Password", "")), QStringLiteral("p2"));
  // Reading with "?" as the default shows the key is present with an empty value.
  QCOMPARE(ini.ReadString("Alpha", "Password", "?"), QString());  // an empty password stays empty
  // A profile without a name is not saved.
  fill(*d, "", "h4", "u4", "p4", "/d");
  QTest::mouseClick(d->btnSave, Qt::LeftButton);
  // The file keeps its two sections and nothing is added for the nameless profile.
  QCOMPARE(TIniFile(profiles()).ReadSections(), (QStringList{"work", "Alpha"}));
}

void ConnectDialogTest::choosingAProfileFillsTheFields() {
  // The file lists b before a, and b's password is in the reversed form the dialog still reads, so
  // "bp" shows as "pb".
  QVERIFY(writeFileBytes(profiles(),
                         "[b]\r\nHost=hb\r\nUserID=ub\r\nPassword=bp\r\nDirectory=/b\r\n"
                         "[a]\r\nHost=ha\r\n"));
  auto d = dialog();
  QCOMPARE(listed(*d), (QStringList{"a", "b"}));
  d->CBProfile->setCurrentIndex(1);
  // setCurrentIndex alone emits no activated signal, so the test emits it to make the dialog load
  // the chosen profile.
  emit d->CBProfile->activated(1);
  QCOMPARE(fields(*d), (QStringList{"b", "hb", "ub", "pb", "/b"}));
  // Missing keys, and then a section that vanished from the file, empty their fields.
  d->CBProfile->setCurrentIndex(0);
  emit d->CBProfile->activated(0);
  QCOMPARE(fields(*d), (QStringList{"a", "ha", "", "", ""}));
  QVERIFY(writeFileBytes(profiles(), "[b]\r\nHost=hb\r\n"));
  // The list still shows a, but its section is gone from the file, so activation rereads the file
  // and even the host is cleared.
  emit d->CBProfile->activated(0);
  QCOMPARE(fields(*d), (QStringList{"a", "", "", "", ""}));
}

void ConnectDialogTest::deleteRemovesTheSectionAndEmptiesTheFields_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QByteArray>("after");
  // The leading "; kept" comment line must survive a delete.
  const QByteArray file = "; kept\r\n[one]\r\nHost=h1\r\n[two]\r\nHost=h2\r\n";
  QTest::newRow("known") << "one" << QByteArray("; kept\r\n[two]\r\nHost=h2\r\n");
  // An unknown name leaves the file byte for byte the same, yet the fields below are still
  // cleared.
  QTest::newRow("unknown") << "three" << file;
}

void ConnectDialogTest::deleteRemovesTheSectionAndEmptiesTheFields() {
  QFETCH(QString, name);
  QFETCH(QByteArray, after);
  QVERIFY(writeFileBytes(profiles(), "; kept\r\n[one]\r\nHost=h1\r\n[two]\r\nHost=h2\r\n"));
  auto d = dialog();
  fill(*d, name, "h", "u", "p", "/x");
  QTest::mouseClick(d->btnDelete, Qt::LeftButton);
  QCOMPARE(readFileBytes(profiles()), after);
  QCOMPARE(fields(*d), QStringList(5, QString()));
  QStringList expected{"one", "two"};
  if (name == "one") expected.removeFirst();
  // The combo box loses an item only when the name was in the file.
  QCOMPARE(listed(*d), expected);
}

void ConnectDialogTest::newThenCancelStartsEmptyNextTime() {
  {
    auto d = dialog();
    // The end of this scope stores these fields as the last connection.
    fill(*d, "p", "h", "u", "pw", "/x");
  }
  {
    auto d = dialog();
    QCOMPARE(fields(*d).at(1), QStringLiteral("h"));
    QTest::mouseClick(d->btnNew, Qt::LeftButton);
    QCOMPARE(fields(*d), QStringList(5, QString()));
    // Though the dialog is cancelled, the empty fields replace the stored connection, as the next
    // dialog shows.
    d->reject();
  }
  auto d = dialog();
  QCOMPARE(fields(*d), QStringList(5, QString()));
}

void ConnectDialogTest::reversedPasswordsAreReadAndRewrittenProtected() {
  // Both files hold passwords in the reversed form, "terces" and "tsal".
  QVERIFY(writeFileBytes(profiles(), "[old]\r\nHost=h\r\nUserID=u\r\nPassword=terces\r\nDirectory=/d\r\n"));
  QVERIFY(
      writeFileBytes(last(), "[Connect]\r\nProfile=old\r\nHost=h\r\nUserID=u\r\nPassword=tsal\r\nDirectory=/d\r\n"));
  {
    auto d = dialog();
    // On opening, the last connection's password is shown unreversed.
    QCOMPARE(d->EditPassword->text(), QStringLiteral("last"));
    // Index 0 is the only profile, "old"; activating it loads its password over the one from
    // pelftp.ini.
    emit d->CBProfile->activated(0);
    QCOMPARE(d->EditPassword->text(), QStringLiteral("secret"));
    // Save rewrites the profile; the end of the scope writes the last connection with the password
    // then shown, so both now hold "secret" in protected form.
    QTest::mouseClick(d->btnSave, Qt::LeftButton);
  }
  const QString inProfile = TIniFile(profiles()).ReadString("old", "Password", "");
  const QString inLast = TIniFile(last()).ReadString("Connect", "Password", "");
  // isProtected tells the new form from the reversed one, so a password left reversed would fail
  // here.
  QVERIFY(PasswordStore::isProtected(inProfile));
  QVERIFY(PasswordStore::isProtected(inLast));
  QCOMPARE(store().unprotect(inProfile), QStringLiteral("secret"));
  QCOMPARE(store().unprotect(inLast), QStringLiteral("secret"));
}

void ConnectDialogTest::noPasswordInClearAfterAnyCommand() {
  const QString password = "Clear-Text-Pw";
  // Looks for the password both as plain UTF-8 and reversed, in both files, since either form can
  // be read back directly.
  auto noClearText = [&] {
    for (const QString& file : {profiles(), last()}) {
      const QByteArray bytes = readFileBytes(file);
      if (bytes.contains(password.toUtf8())) return false;
      std::string reversed = password.toStdString();
      std::reverse(reversed.begin(), reversed.end());
      if (bytes.contains(QByteArray::fromStdString(reversed))) return false;
    }
    return true;
  };
  auto d = dialog();
  fill(*d, "p1", "h", "u", password, "/x");
  QTest::mouseClick(d->btnSave, Qt::LeftButton);
  QVERIFY(noClearText());
  fill(*d, "p2", "h", "u", password, "/x");
  QTest::mouseClick(d->btnSave, Qt::LeftButton);
  QVERIFY(noClearText());
  // The list is sorted, so index 0 is p1, which the delete then removes.
  emit d->CBProfile->activated(0);
  QTest::mouseClick(d->btnDelete, Qt::LeftButton);
  QVERIFY(noClearText());
  fill(*d, "p3", "h", "u", password, "/x");
  // Destroying the dialog writes p3's fields to pelftp.ini, the last write checked.
  d.reset();
  QVERIFY(noClearText());
  // The marker shows the password was written in protected form, not merely left out.
  QVERIFY(readFileBytes(last()).contains(PasswordStore::Marker));
  // The key that protects them is the user's own.
  struct stat info {};
  // Masking st_mode with 0777 keeps the permission bits; 0600 means only the owner may read or
  // write the key.
  QCOMPARE(::stat(QFile::encodeName(m_dir->filePath("config/password.key")).constData(), &info), 0);
  QCOMPARE(info.st_mode & 0777, mode_t(0600));
}

void ConnectDialogTest::folderHintFollowsTheText() {
  auto d = dialog();
  d->DirectoryEdit1->setText("/srv/site");
  QCOMPARE(d->DirectoryEdit1->toolTip(), QStringLiteral("/srv/site"));
  // FakeUi answers the next folder chooser with this path, so clicking the browse button opens no
  // real dialog.
  m_ui->directories.enqueue(QStringLiteral("/home/web"));
  QTest::mouseClick(d->DirectoryEdit1->browseButton(), Qt::LeftButton);
  QCOMPARE(d->DirectoryEdit1->text(), QStringLiteral("/home/web"));
  QCOMPARE(d->DirectoryEdit1->toolTip(), QStringLiteral("/home/web"));
}

void ConnectDialogTest::refusedWriteShowsTheFileName() {
  // A folder where the files should be refuses every write, also for the superuser.
  QVERIFY(QDir().mkpath(profiles()));
  QVERIFY(QDir().mkpath(last()));
  auto d = dialog();
  fill(*d, "p", "h", "u", "pw", "/x");
  QTest::mouseClick(d->btnSave, Qt::LeftButton);
  // Destruction tries to write pelftp.ini, giving the second error after the one from Save.
  d.reset();
  // Each failure is reported through FakeUi's error texts, naming the file, in the order of the
  // writes.
  QCOMPARE(m_ui->texts("error"), (QStringList{"Unable to write to " + profiles(), "Unable to write to " + last()}));
}

void ConnectDialogTest::veryLongProfileNameStaysOnTheScreen() {
  // A 3000-character name, far wider than a screen, both as a profile and as the last profile, so
  // the dialog opens with it in the field.
  const QByteArray name(3000, 'L');
  QVERIFY(writeFileBytes(profiles(), "[" + name + "]\r\nHost=long\r\n[short]\r\nHost=s\r\n"));
  QVERIFY(writeFileBytes(last(), "[Connect]\r\nProfile=" + name + "\r\n"));
  auto d = dialog();
  d->show();
  QVERIFY(QTest::qWaitForWindowExposed(d.get()));
  // availableGeometry leaves out the desktop's panels, and frameGeometry includes the window
  // frame, so the whole window must fit the usable area.
  const QRect screen = d->screen()->availableGeometry();
  QVERIFY2(screen.contains(d->frameGeometry()),
           qPrintable(QStringLiteral("%1 x %2 at %3,%4").arg(d->width()).arg(d->height()).arg(d->x()).arg(d->y())));
  for (QWidget* button :
       {static_cast<QWidget*>(d->OKBtn), static_cast<QWidget*>(d->CancelBtn), static_cast<QWidget*>(d->btnSave)})
    QVERIFY(screen.contains(QRect(button->mapToGlobal(QPoint(0, 0)), button->size())));
  // The list opened from the keyboard fits on the screen too, the long name shortened.
  QTest::keyClick(d->CBProfile, Qt::Key_Down, Qt::AltModifier);
  // QTRY_VERIFY polls, since the popup is shown after the key event is handled.
  QTRY_VERIFY(d->CBProfile->view()->isVisible());
  QVERIFY(screen.contains(d->CBProfile->view()->window()->frameGeometry()));
  // Row 0 holds the long name, which sorts before "short"; its drawn width must not exceed the
  // screen.
  QVERIFY(d->CBProfile->view()->visualRect(d->CBProfile->model()->index(0, 0)).width() <= screen.width());
  // Escape closes the popup before the dialog is destroyed.
  QTest::keyClick(d->CBProfile->view(), Qt::Key_Escape);
}

QTEST_MAIN(ConnectDialogTest)
#include "connect_dialog_test.moc"
