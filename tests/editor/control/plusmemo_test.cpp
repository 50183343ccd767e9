// The editor control: byte-exact loading and saving, the selection model, the modified
// flag and change notification, saving in place (folders we may not write to, hard links)
// and the failure paths of load and save.
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "editor/control/TPlusMemo.h"
#include "platform/AppError.h"
#include "platform/DocumentFile.h"
#include "tests/support/TestFiles.h"

using namespace platform;
using namespace orvane;

// Each slot is one test; all of them share the temporary folder m_dir, so each test picks its own
// file names, and rows of one data-driven test reuse theirs.
class PlusMemoTest : public QObject {
  Q_OBJECT
private slots:
  void initTestCase();
  void roundTripIsByteExact_data();
  void roundTripIsByteExact();
  void selectionModel_data();
  void selectionModel();
  void replaceSelectionKeepsNulAndMovesCaret();
  void modifiedFlagAndNotification();
  void loadingIsNotUndoable();
  void unreadableFileRaisesAndKeepsText();
  void failedSaveKeepsOldFile_data();
  void failedSaveKeepsOldFile();
  void saveKeepsPermissions();
  void saveInPlace_data();
  void saveInPlace();
  void failedSaveInPlacePutsOldBytesBack();
  void saveKeepsOwnerAndGroup();
  void tooLargeFileIsRefused();
  void wrapFollowsDocumentSize();

private:
  // Saves as the user "nobody" in a child process when we are root (root may write into
  // any folder, and the folder's rights would not be tried); returns whether it saved.
  bool saveAsUnprivilegedUser(TPlusMemo& memo, const QString& path);
  QStringList leftBackups() const;

  // Deleted with the test object, so files and folders made here need no cleanup unless a test
  // restricts their rights.
  QTemporaryDir m_dir;
};

void PlusMemoTest::initTestCase() {
  // In-place saves keep their backups in the user's cache folder: one of the test's own.
  QVERIFY(QDir().mkpath(m_dir.filePath("cache")));
  // Lets other users read and enter the test folder, so a save done as another user in
  // saveAsUnprivilegedUser can reach files below it.
  QVERIFY(QFile::setPermissions(m_dir.path(),
                                QFile::permissions(m_dir.path()) | QFileDevice::ExeOther | QFileDevice::ReadOther));
  // 0x7777 sets every read, write and execute flag Qt has, so the other user can also create and
  // remove backups here.
  QVERIFY(QFile::setPermissions(m_dir.filePath("cache"), QFileDevice::Permissions(0x7777)));
  // Set before any test runs, so documentBackupFolder and leftBackups look at this folder rather
  // than the real user's cache.
  qputenv("XDG_CACHE_HOME", QFile::encodeName(m_dir.filePath("cache")));
}

bool PlusMemoTest::saveAsUnprivilegedUser(TPlusMemo& memo, const QString& path) {
  // Without root the process already lacks the rights under test, so it saves directly and turns
  // an AppError into false.
  if (::geteuid() != 0) {
    try {
      memo.saveToFile(path);
      return true;
    } catch (const AppError&) {
      return false;
    }
  }
  // The child works on its own copy of the process, so nothing the save does to the memo reaches
  // the parent; only the file and the exit code come back.
  const pid_t child = ::fork();
  if (child == 0) {
    const uid_t nobody = 65534;
    // Supplementary groups go first and the group before the user, because once the user is
    // changed the process may no longer change its groups; exit code 3 marks a failed switch.
    if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0) ::_exit(3);
    try {
      memo.saveToFile(path);
    } catch (const AppError&) {
      ::_exit(1);
    }
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // Only a normal exit with code 0 counts as saved; codes 1 and 3, or death by a signal, give
  // false.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

QStringList PlusMemoTest::leftBackups() const {
  // Hidden files are listed too, so an empty list means no backup of any kind is left behind.
  return QDir(documentBackupFolder()).entryList(QDir::Files | QDir::Hidden);
}

void PlusMemoTest::roundTripIsByteExact_data() {
  // Each row is a byte sequence that a text decoding or line-end conversion could alter; the test
  // demands it back unchanged.
  QTest::addColumn<QByteArray>("data");
  QTest::newRow("crlf") << QByteArray("<P>one</P>\r\n<P>two</P>\r\n");
  QTest::newRow("lone cr") << QByteArray("a\rb\rc");
  QTest::newRow("lone lf") << QByteArray("a\nb\nc\n");
  QTest::newRow("mixed line ends") << QByteArray("a\r\nb\nc\rd\n\r");
  // The length is passed because the plain char pointer constructor would stop at the NUL and keep
  // only "before".
  QTest::newRow("nul byte") << QByteArray("before\0after", 12);
  QByteArray high;
  // Appends all 128 byte values from 0x80 to 0xFF in order.
  for (int c = 0x80; c <= 0xFF; ++c) high.append(char(c));
  QTest::newRow("bytes 0x80-0xff, not utf-8") << (QByteArray("x") + high + QByteArray("\xC3(\xE2\x82"));
  QTest::newRow("no final line break") << QByteArray("<HTML>\r\n</HTML>");
  QTest::newRow("empty") << QByteArray();
  QTest::newRow("valid utf-8") << QByteArray("caf\xC3\xA9 \xE2\x82\xAC\r\n");
}

void PlusMemoTest::roundTripIsByteExact() {
  QFETCH(QByteArray, data);
  const QString in = m_dir.filePath("in.html");
  const QString out = m_dir.filePath("out.html");
  QVERIFY(writeFileBytes(in, data));
  TPlusMemo memo;
  memo.loadFromFile(in);
  // The length is compared in bytes: for the "valid utf-8" row each two- or three-byte character
  // counts as two or three, not one.
  QCOMPARE(memo.textLength(), int(data.size()));
  QCOMPARE(memo.bytes(), data);
  // Saving to a second file checks what the control writes, not just what it holds.
  memo.saveToFile(out);
  QCOMPARE(readFileBytes(out), data);
}

void PlusMemoTest::selectionModel_data() {
  // Text "abcdef"; set start, then length; expect what the control reports back.
  QTest::addColumn<int>("start");
  QTest::addColumn<int>("length");
  QTest::addColumn<int>("expectStart");
  QTest::addColumn<int>("expectLength");
  QTest::addColumn<QByteArray>("selected");
  // Rows give start and length as set, then what selStart and selLength report and which bytes
  // selectedBytes returns.
  QTest::newRow("forward") << 1 << 2 << 1 << 2 << QByteArray("bc");
  // A negative length selects to the left of the start: start 3, length -2 covers positions 1 and
  // 2, "bc", and both numbers are reported back as set.
  QTest::newRow("backward") << 3 << -2 << 3 << -2 << QByteArray("bc");
  QTest::newRow("caret only") << 4 << 0 << 4 << 0 << QByteArray();
  // Length 10 from 4 is cut to the 6 - 4 = 2 bytes that exist.
  QTest::newRow("past the end is cut") << 4 << 10 << 4 << 2 << QByteArray("ef");
  // Length -10 from 2 is cut to -2, reaching only the start of the text.
  QTest::newRow("before the start is cut") << 2 << -10 << 2 << -2 << QByteArray("ab");
  // A start of 50 is clamped to the text length 6, leaving an empty selection at the end.
  QTest::newRow("start past the end is cut") << 50 << 0 << 6 << 0 << QByteArray();
}

void PlusMemoTest::selectionModel() {
  QFETCH(int, start);
  QFETCH(int, length);
  TPlusMemo memo;
  memo.setBytes("abcdef");
  // Clearing the length first means the following setSelStart moves a bare caret.
  memo.setSelLength(0);
  memo.setSelStart(start);
  memo.setSelLength(length);
  QTEST(memo.selStart(), "expectStart");
  QTEST(memo.selLength(), "expectLength");
  QTEST(memo.selectedBytes(), "selected");
}

void PlusMemoTest::replaceSelectionKeepsNulAndMovesCaret() {
  TPlusMemo memo;
  memo.setBytes("abcdef");
  memo.setSelStart(4);
  // Start 4 with length -3 spans positions 1 to 3.
  memo.setSelLength(-3);  // "bcd", made backwards
  memo.replaceSelection(QByteArray("X\0Y", 3));
  // The three inserted bytes keep their NUL, so the text is still six bytes long.
  QCOMPARE(memo.bytes(), QByteArray("aX\0Yef", 6));
  // The caret ends after the insertion, at 1 + 3 = 4, with nothing selected, whatever the
  // direction the selection was made in.
  QCOMPARE(memo.selStart(), 4);
  QCOMPARE(memo.selLength(), 0);
  // Setting the start keeps a non-zero length.
  memo.setSelLength(2);
  memo.setSelStart(1);
  QCOMPARE(memo.selStart(), 1);
  QCOMPARE(memo.selLength(), 2);
}

void PlusMemoTest::modifiedFlagAndNotification() {
  TPlusMemo memo;
  // The spy counts changed signals, so the test can check that each editing action sends exactly
  // one.
  QSignalSpy changed(&memo, &TPlusMemo::changed);
  QVERIFY(!memo.modifiedFlag());
  memo.replaceSelection(QByteArray("<B>"));
  QVERIFY(memo.modifiedFlag());
  QCOMPARE(changed.count(), 1);
  // Back to the event loop: the next command is another action of the user.
  QCoreApplication::processEvents();
  memo.setModifiedFlag(false);
  memo.setSelStart(0);
  memo.setSelLength(3);
  // Selects and deletes the whole three-byte "<B>", leaving the text empty.
  memo.replaceSelection(QByteArray());  // a deletion is a change too
  QVERIFY(memo.modifiedFlag());
  QCOMPARE(changed.count(), 2);
  memo.setModifiedFlag(false);
  memo.undo();  // undoing is a change of the text as well
  QVERIFY(memo.modifiedFlag());
  // Undo brings back the text from before the deletion.
  QCOMPARE(memo.bytes(), QByteArray("<B>"));
}

void PlusMemoTest::loadingIsNotUndoable() {
  const QString path = m_dir.filePath("undo.txt");
  QVERIFY(writeFileBytes(path, "loaded"));
  TPlusMemo memo;
  memo.setBytes("typed");
  memo.loadFromFile(path);
  // The load must also drop the undo history, so undo cannot bring "typed" back over the loaded
  // file.
  QVERIFY(!memo.isUndoAvailable());
  QCOMPARE(memo.bytes(), QByteArray("loaded"));
}

void PlusMemoTest::unreadableFileRaisesAndKeepsText() {
  TPlusMemo memo;
  memo.setBytes("kept");
  const QString missing = m_dir.filePath("missing.html");
  // The last one opens but fails on the first read.
  for (const QString& path : {missing, m_dir.path(), QStringLiteral("/proc/self/mem")}) {
    try {
      memo.loadFromFile(path);
      QFAIL("no error raised");
    } catch (const AppError& e) {
      QCOMPARE(e.message(), QStringLiteral("Cannot open file %1").arg(path));
    }
    QCOMPARE(memo.bytes(), QByteArray("kept"));
  }
}

void PlusMemoTest::failedSaveKeepsOldFile_data() {
  // Size is the document length in bytes and limit is the byte limit for the save.
  QTest::addColumn<int>("size");
  QTest::addColumn<int>("limit");
  // A small document goes through the file's write buffer and fails only when flushed.
  QTest::newRow("small document, buffered") << 5000 << 10;
  // 100000 bytes against a 1000-byte limit makes the write itself fail.
  QTest::newRow("large document, written at once") << 100000 << 1000;
}

void PlusMemoTest::failedSaveKeepsOldFile() {
  QFETCH(int, size);
  QFETCH(int, limit);
  const QString path = m_dir.filePath("full.html");
  QVERIFY(writeFileBytes(path, "old contents"));
  TPlusMemo memo;
  memo.setBytes(QByteArray(size, 'x'));
  {
    FileSizeLimit diskFull(limit);
    try {
      memo.saveToFile(path);
      QFAIL("no error raised");
    } catch (const AppError& e) {
      // The message names the target path, not any temporary file made during the save.
      QCOMPARE(e.message(), QStringLiteral("Cannot create file %1").arg(path));
    }
  }
  // A failed save must leave the old file as it was.
  QCOMPARE(readFileBytes(path), QByteArray("old contents"));
  // No temporary file is left behind.
  QCOMPARE(QDir(m_dir.path()).entryList({"full.html*"}, QDir::Files | QDir::Hidden), QStringList{"full.html"});
  // A folder that does not exist cannot be written either.
  const QString nowhere = m_dir.filePath("no/such/folder/x.html");
  QVERIFY_THROWS_EXCEPTION(AppError, memo.saveToFile(nowhere));
}

void PlusMemoTest::saveKeepsPermissions() {
  const QString path = m_dir.filePath("perm.sh");
  QVERIFY(writeFileBytes(path, "old"));
  // Read, write and execute for the owner and read for the group.
  const auto perms = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup;
  QVERIFY(QFile::setPermissions(path, perms));
  TPlusMemo memo;
  memo.setBytes("new");
  memo.saveToFile(path);
  QCOMPARE(readFileBytes(path), QByteArray("new"));
  // The User flags describe the rights of whoever runs the test and change with the account, so
  // they are masked off before comparing.
  QCOMPARE(QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser), perms);
}

void PlusMemoTest::saveInPlace_data() {
  // The two rows give the two cases the file must be rewritten where it is: no new file can be
  // made beside it, or another name shares it.
  QTest::addColumn<bool>("readOnlyFolder");
  QTest::addColumn<bool>("hardLink");
  QTest::newRow("folder not writable") << true << false;
  QTest::newRow("file with a second name") << false << true;
}

void PlusMemoTest::saveInPlace() {
  QFETCH(bool, readOnlyFolder);
  QFETCH(bool, hardLink);
  // The data tag is part of the folder name, so each row works in its own folder.
  const QString folder = m_dir.filePath(QStringLiteral("inplace-%1").arg(QTest::currentDataTag()));
  const QString path = folder + "/page.html";
  const QString otherName = m_dir.filePath(QStringLiteral("other-%1.html").arg(readOnlyFolder));
  // The old contents are longer than the new, so a rewrite that did not shorten the file would
  // leave a tail that the check below catches.
  QVERIFY(writeFileBytes(path, "old contents, longer than the new"));
  // 0x6666 gives read and write to every class of user, so the other user may write the file
  // itself.
  QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions(0x6666)));
  // A hard link gives the same file a second name outside its folder.
  if (hardLink) QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(otherName).constData()), 0);
  // 0x5555 keeps read and execute but takes write away, so no new file can be made in the folder.
  if (readOnlyFolder) QVERIFY(QFile::setPermissions(folder, QFileDevice::Permissions(0x5555)));
  TPlusMemo memo;
  memo.setBytes(QByteArray("new\0bytes", 9));
  const bool saved = saveAsUnprivilegedUser(memo, path);
  // Rights are restored before checking the result, so a failed check cannot leave a folder that
  // the temporary folder's cleanup cannot empty.
  QFile::setPermissions(folder, QFileDevice::Permissions(0x7777));
  QVERIFY(saved);
  QCOMPARE(readFileBytes(path), QByteArray("new\0bytes", 9));
  // The second name sees the new bytes only if the very file was rewritten rather than replaced by
  // a new one.
  if (hardLink) QCOMPARE(readFileBytes(otherName), QByteArray("new\0bytes", 9));
  QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"page.html"});
  // An in-place save may keep a backup while it writes; none may remain once it has succeeded.
  QCOMPARE(leftBackups(), QStringList());
}

void PlusMemoTest::failedSaveInPlacePutsOldBytesBack() {
  const QString path = m_dir.filePath("linked.html");
  const QString otherName = m_dir.filePath("linked-too.html");
  QVERIFY(writeFileBytes(path, "old contents"));
  // The hard link makes the save work in place, so a failure must restore the old bytes in the
  // shared file.
  QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(otherName).constData()), 0);
  TPlusMemo memo;
  memo.setBytes(QByteArray(100000, 'x'));
  {
    // With 1000 bytes allowed, the 100000-byte write fails after the file has already been
    // touched.
    FileSizeLimit diskFull(1000);
    QVERIFY_THROWS_EXCEPTION(AppError, memo.saveToFile(path));
  }
  QCOMPARE(readFileBytes(path), QByteArray("old contents"));
  QCOMPARE(readFileBytes(otherName), QByteArray("old contents"));
  // The backup used to put the old bytes back is removed after the failure too.
  QCOMPARE(leftBackups(), QStringList());
}

void PlusMemoTest::saveKeepsOwnerAndGroup() {
  if (::geteuid() != 0) QSKIP("giving a file to another owner needs root");
  const QString path = m_dir.filePath("owned.html");
  QVERIFY(writeFileBytes(path, "old"));
  // The file goes to user and group 65534, the "nobody" account used above, so a save by root can
  // be seen to keep them.
  QCOMPARE(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
  TPlusMemo memo;
  memo.setBytes("new");
  memo.saveToFile(path);
  // The owner and group come from the file's inode, which stat reports directly.
  struct stat st {};
  QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
  QCOMPARE(st.st_uid, uid_t(65534));
  QCOMPARE(st.st_gid, gid_t(65534));
  QCOMPARE(readFileBytes(path), QByteArray("new"));
}

void PlusMemoTest::tooLargeFileIsRefused() {
  // A sparse file: nothing of it is read before it is refused.
  const QString path = m_dir.filePath("huge.html");
  {
    QFile huge(path);
    QVERIFY(huge.open(QIODevice::WriteOnly));
    // One byte over MaxDocumentBytes; resize makes the file that long without writing its bytes.
    QVERIFY(huge.resize(TPlusMemo::MaxDocumentBytes + 1));
  }
  TPlusMemo memo;
  memo.setBytes("kept");
  try {
    memo.loadFromFile(path);
    QFAIL("no error raised");
  } catch (const AppError& e) {
    // Only the start of the message is fixed, so the control may add a reason after the path.
    QVERIFY2(e.message().startsWith(QStringLiteral("Cannot open file %1").arg(path)), qPrintable(e.message()));
  }
  QCOMPARE(memo.bytes(), QByteArray("kept"));
  // The file is removed at once rather than left until the temporary folder is deleted.
  QFile::remove(path);
}

void PlusMemoTest::wrapFollowsDocumentSize() {
  TPlusMemo memo;
  memo.setBytes("small");
  QVERIFY(memo.wrapActive());
  // Ten bytes past WrapLimitBytes must turn wrapping off.
  memo.setBytes(QByteArray(TPlusMemo::WrapLimitBytes + 10, 'a'));
  QVERIFY(!memo.wrapActive());
  // Clearing the text brings the size under the limit again, so wrapping comes back.
  memo.clearText();
  QVERIFY(memo.wrapActive());
}

QTEST_MAIN(PlusMemoTest)
#include "plusmemo_test.moc"
