// The texts of the file commands and the rule for names that reach the local disk.
#include <QtTest>

#include "ftp/window/FileCommandTexts.h"

using namespace pelftp;

// Pure text checks. Each row compares the string returned by a free function in FileCommandTexts
// with an exact expected string.
class FileCommandTextsTest : public QObject {
  Q_OBJECT
private slots:
  void texts_data();
  void texts();
  void localNames_data();
  void localNames();
  void joinLocalPath_data();
  void joinLocalPath();
};

void FileCommandTextsTest::texts_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("expected");
  QTest::newRow("delete folder by path") << deleteDirectoryQuestion("/home/u/old site")
                                         << "Delete Directory \"/home/u/old site\"?";
  QTest::newRow("delete folder ..") << deleteDirectoryQuestion("..") << "Delete Directory \"..\"?";
  QTest::newRow("delete file") << deleteFileQuestion("a b.html") << "Delete File \"a b.html\"?";
  QTest::newRow("rename local folder") << localDirectoryRenamePrompt("pics") << "New name for Directory \"pics\"";
  // The leading blank is part of the expected prompt and must be kept.
  QTest::newRow("rename local file keeps leading blank")
      << localFileRenamePrompt("index.htm") << " New name for file \"index.htm\"";
  QTest::newRow("rename remote file") << remoteFileRenamePrompt("x.txt") << "New name for \"x.txt\"?";
  QTest::newRow("uploading") << uploadingLine("page.html") << "Uploading \"page.html\"";
  // An empty name still gets its pair of quotes, so the question never reads as a bare "Delete
  // File ?".
  QTest::newRow("empty name still quoted") << deleteFileQuestion("") << "Delete File \"\"?";
}

void FileCommandTextsTest::texts() {
  QFETCH(QString, text);
  QFETCH(QString, expected);
  QCOMPARE(text, expected);
}

void FileCommandTextsTest::localNames_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<bool>("safe");
  QTest::newRow("plain") << "index.html" << true;
  QTest::newRow("blanks and dots inside") << "my..page .html" << true;
  // Only a name that is exactly "." or ".." is refused. A name that merely starts with dots is
  // allowed.
  QTest::newRow("leading dots only in part") << "..hidden" << true;
  QTest::newRow("parent") << ".." << false;
  QTest::newRow("self") << "." << false;
  QTest::newRow("empty") << "" << false;
  QTest::newRow("climbs out") << "../evil" << false;
  QTest::newRow("sub path") << "a/b" << false;
  QTest::newRow("absolute") << "/etc/passwd" << false;
  QTest::newRow("backslash") << "a\\b" << false;
  // QString plus QChar(0) keeps the NUL inside the string. The check must look at every character,
  // not stop at the first NUL.
  QTest::newRow("NUL") << QString("a") + QChar(0) + "b" << false;
}

void FileCommandTextsTest::localNames() {
  QFETCH(QString, name);
  QFETCH(bool, safe);
  // An empty reason means the name is allowed. Only emptiness is compared, so the wording of a
  // reason can change without failing this test.
  const QString reason = unsafeLocalNameReason(name);
  QCOMPARE(reason.isEmpty(), safe);
}

void FileCommandTextsTest::joinLocalPath_data() {
  QTest::addColumn<QString>("folder");
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("expected");
  QTest::newRow("folder") << "/home/u"
                          << "a.txt"
                          << "/home/u/a.txt";
  // The root already ends in a separator, so the result is "/a.txt", not "//a.txt".
  QTest::newRow("root has its separator") << "/"
                                          << "a.txt"
                                          << "/a.txt";
  QTest::newRow("trailing separator kept single") << "/home/u/"
                                                  << "a.txt"
                                                  << "/home/u/a.txt";
}

void FileCommandTextsTest::joinLocalPath() {
  QFETCH(QString, folder);
  QFETCH(QString, name);
  QFETCH(QString, expected);
  // The slot's own name hides the free function inside the member, so the global :: qualifier is
  // needed to call it.
  QCOMPARE(::joinLocalPath(folder, name), expected);
}

QTEST_MAIN(FileCommandTextsTest)
#include "file_command_texts_test.moc"
