// Settings files: how values are found and read, how a write changes exactly one line, and
// what happens when the file cannot be read or written.
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/AppError.h"
#include "platform/TIniFile.h"
#include "tests/support/TestFiles.h"

using namespace platform;

class IniFileTest : public QObject {
  Q_OBJECT
private slots:
  void readString_data();
  void readString();
  void readInteger_data();
  void readInteger();
  void readBool();
  void write_data();
  void write();
  void missingFileIsCreatedOnFirstWrite();
  void writeFailureRaisesAndKeepsFile();
  void unreadableFileReadsDefaultsAndIsNotOverwritten();
  void sectionsKeysAndErasing();
  void keptFileFollowsEveryChange();

private:
  QString iniWith(const QByteArray& content);
  QTemporaryDir m_dir;
  int m_count = 0;
};

// Writes the bytes exactly as given to a new file "t<N>.ini" in the shared temporary folder and
// returns its path. If the fixture cannot be written, qFatal stops the whole run, because every
// check after it would be reading the wrong file.
QString IniFileTest::iniWith(const QByteArray& content) {
  // The counter is incremented before use, so the first fixture is t1.ini, the next t2.ini, and so
  // on. The folder lives for the whole test object and is never emptied, so a new name keeps each
  // data row from seeing another row's file.
  const QString path = m_dir.filePath(QStringLiteral("t%1.ini").arg(++m_count));
  if (!writeFileBytes(path, content)) qFatal("cannot write fixture");
  return path;
}

// Each row gives the file's bytes, the section and key asked for, and the expected result. The
// test always passes "def" as the default, so an expected "def" means nothing was found.
void IniFileTest::readString_data() {
  QTest::addColumn<QByteArray>("content");
  QTest::addColumn<QString>("section");
  QTest::addColumn<QString>("key");
  QTest::addColumn<QString>("expected");
  const QByteArray basic = "[Directory]\nDirectoryListBox=/home/web\n";
  QTest::newRow("exact names") << basic << "Directory"
                               << "DirectoryListBox"
                               << "/home/web";
  QTest::newRow("names without case") << basic << "DIRECTORY"
                                      << "directorylistbox"
                                      << "/home/web";
  QTest::newRow("missing key") << basic << "Directory"
                               << "Other"
                               << "def";
  QTest::newRow("missing section") << basic << "Netscape"
                                   << "DirectoryListBox"
                                   << "def";
  // A key is looked up only among the lines of its own section: k belongs to [A], so asking [B]
  // for it gives the default.
  QTest::newRow("key of another section") << QByteArray("[A]\nk=1\n[B]\nx=2\n") << "B"
                                          << "k"
                                          << "def";
  QTest::newRow("key before any section") << QByteArray("k=1\n[A]\n") << "A"
                                          << "k"
                                          << "def";
  // The blanks around the bracketed name and around the key and value are trimmed, including the
  // tab, but the blank inside "v w" is kept. The section is also matched without case, "a" against
  // "A".
  QTest::newRow("blanks around name and value") << QByteArray(" [ A ] \n  k  =  v w \t\n") << "a"
                                                << "K"
                                                << "v w";
  QTest::newRow("text after first equals") << QByteArray("[A]\nk=a=b\n") << "A"
                                           << "k"
                                           << "a=b";
  // Quotes come off only as a matching pair around the trimmed value. Blanks inside the pair
  // survive, so the value " x " keeps its padding.
  QTest::newRow("double quotes dropped") << QByteArray("[A]\nk= \" x \" \n") << "A"
                                         << "k"
                                         << " x ";
  QTest::newRow("single quotes dropped") << QByteArray("[A]\nk='x'\n") << "A"
                                         << "k"
                                         << "x";
  // Unlike quotes, and a single quote (next row), do not form a pair, so the value is returned
  // exactly as written.
  QTest::newRow("unpaired quotes kept") << QByteArray("[A]\nk=\"x'\n") << "A"
                                        << "k"
                                        << "\"x'";
  QTest::newRow("one quote kept") << QByteArray("[A]\nk=\"\n") << "A"
                                  << "k"
                                  << "\"";
  // A key that is present with an empty value gives "" rather than the default, so an empty
  // setting can be told apart from a missing one.
  QTest::newRow("empty value is not the default") << QByteArray("[A]\nk=\n") << "A"
                                                  << "k"
                                                  << "";
  // When two keys differ only in case, the one that comes first in the file wins.
  QTest::newRow("first of two keys") << QByteArray("[A]\nk=1\nK=2\n") << "A"
                                     << "k"
                                     << "1";
  // A line starting with ';' is a comment, so even asking for the key ";k" finds nothing.
  QTest::newRow("comment is no key") << QByteArray("[A]\n;k=1\n") << "A"
                                     << ";k"
                                     << "def";
  QTest::newRow("crlf file") << QByteArray("[A]\r\nk=v\r\n") << "A"
                             << "k"
                             << "v";
  QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF[A]\nk=v\n") << "A"
                                   << "k"
                                   << "v";
  QTest::newRow("utf-8 value") << QByteArray("[A]\nk=caf\xC3\xA9\n") << "A"
                               << "k" << QStringLiteral("caf\u00e9");
  QTest::newRow("last line without line end") << QByteArray("[A]\nk=v") << "A"
                                              << "k"
                                              << "v";
  // With 3000 'x' and a line end, only the first 2047 characters come back. The next row shows
  // that exactly 2047 characters with no line end come back whole, so the cut falls at 2047 and
  // the end of the file drops nothing.
  const QString longValue(3000, QLatin1Char('x'));
  QTest::newRow("cut after 2047") << ("[A]\nk=" + longValue.toUtf8() + "\n") << "A"
                                  << "k" << longValue.left(2047);
  QTest::newRow("2047 kept whole") << ("[A]\nk=" + longValue.left(2047).toUtf8()) << "A"
                                   << "k" << longValue.left(2047);
}

void IniFileTest::readString() {
  QFETCH(QByteArray, content);
  QFETCH(QString, section);
  QFETCH(QString, key);
  QFETCH(QString, expected);
  const TIniFile ini(iniWith(content));
  QCOMPARE(ini.ReadString(section, key, QStringLiteral("def")), expected);
}

// The default is always 1, so every row expecting 1 is text that must fall back to it: no digits,
// trailing letters, empty, "0x" with nothing after it, or a number past the range of int. Hex is
// read with a 0x or 0X prefix (0x1F gives 31) or a '$' prefix ($10 gives 16). Quotes are stripped
// first, as for strings, so "42" in quotes reads 42.
void IniFileTest::readInteger_data() {
  QTest::addColumn<QString>("value");
  QTest::addColumn<int>("expected");
  QTest::newRow("decimal") << "7" << 7;
  QTest::newRow("negative") << "-5" << -5;
  QTest::newRow("not a number") << "x" << 1;
  QTest::newRow("trailing text") << "12abc" << 1;
  QTest::newRow("empty") << "" << 1;
  QTest::newRow("0x") << "0x1F" << 31;
  QTest::newRow("0X") << "0X1f" << 31;
  QTest::newRow("dollar") << "$10" << 16;
  QTest::newRow("bare 0x") << "0x" << 1;
  QTest::newRow("quoted") << "\"42\"" << 42;
  QTest::newRow("out of range") << "99999999999" << 1;
}

void IniFileTest::readInteger() {
  QFETCH(QString, value);
  QFETCH(int, expected);
  const TIniFile ini(iniWith("[DandDAudio]\nItemIndex=" + value.toUtf8() + "\n"));
  QCOMPARE(ini.ReadInteger("DandDAudio", "ItemIndex", 1), expected);
}

// "0" reads false and any other integer, 1 or 5, reads true. A word such as "yes" is not a number,
// so it gives back whichever default is passed, as the two reads of "word" show.
void IniFileTest::readBool() {
  const TIniFile ini(iniWith("[A]\nzero=0\none=1\nother=5\nword=yes\n"));
  QCOMPARE(ini.ReadBool("A", "zero", true), false);
  QCOMPARE(ini.ReadBool("A", "one", false), true);
  QCOMPARE(ini.ReadBool("A", "other", false), true);
  QCOMPARE(ini.ReadBool("A", "word", true), true);
  QCOMPARE(ini.ReadBool("A", "word", false), false);
  QCOMPARE(ini.ReadBool("A", "missing", true), true);
}

// Each row gives the file's bytes before one WriteString, the section, key and value written, and
// the exact bytes the file must hold afterwards.
void IniFileTest::write_data() {
  QTest::addColumn<QByteArray>("before");
  QTest::addColumn<QString>("section");
  QTest::addColumn<QString>("key");
  QTest::addColumn<QString>("value");
  QTest::addColumn<QByteArray>("after");
  // This fixture mixes comments, blank lines, a section the program does not know, a padded key in
  // other letter case and a line without '='. A write must leave all of these byte for byte.
  const QByteArray mixed =
      "; written by hand\n"
      "[Mine]\n"
      "Unknown = keep me \n"
      "\n"
      "[Directory]\n"
      "  directorylistbox = /old \n"
      "odd line without equals\n"
      "\n"
      "; next comes the audio\n"
      "[Other]\n"
      "x=\"1\"\n";
  // Replacing a key rewrites only its own line, now spelled with the caller's key and no blanks: "
  // directorylistbox = /old " becomes "DirectoryListBox=/new".
  QTest::newRow("replace own line, rest untouched")
      << mixed << "Directory"
      << "DirectoryListBox"
      << "/new" << QByteArray(mixed).replace("  directorylistbox = /old \n", "DirectoryListBox=/new\n");
  // A new key goes after the last non-blank line of the section, even a line without '='. It lands
  // before the blank line and the comment that precede the next section, and the section is
  // matched without case.
  QTest::newRow("new key after section's last key")
      << mixed << "DIRECTORY"
      << "Extra"
      << "v" << QByteArray(mixed).replace("odd line without equals\n", "odd line without equals\nExtra=v\n");
  // A section that is not in the file is appended at the end, together with its key.
  QTest::newRow("new section at the end") << mixed << "DandDAudio"
                                          << "ItemIndex"
                                          << "-1" << mixed + "[DandDAudio]\nItemIndex=-1\n";
  QTest::newRow("empty section gets its first key") << QByteArray("[A]\n[B]\n") << "A"
                                                    << "k"
                                                    << "v" << QByteArray("[A]\nk=v\n[B]\n");
  // Lines that are added take the file's CRLF line ends.
  QTest::newRow("crlf file stays crlf") << QByteArray("[A]\r\nk=1\r\n") << "B"
                                        << "k"
                                        << "2" << QByteArray("[A]\r\nk=1\r\n[B]\r\nk=2\r\n");
  // The last line gets a line end before the new key is put after it, so the two never run
  // together.
  QTest::newRow("last line gets a line end") << QByteArray("[A]\nk=1") << "A"
                                             << "j"
                                             << "2" << QByteArray("[A]\nk=1\nj=2\n");
  QTest::newRow("section at the end without line end") << QByteArray("[A]\nk=1") << "B"
                                                       << "j"
                                                       << "2" << QByteArray("[A]\nk=1\n[B]\nj=2\n");
  QTest::newRow("empty value") << QByteArray("[A]\nk=1\n") << "A"
                               << "k"
                               << "" << QByteArray("[A]\nk=\n");
  // A key that begins with U+FEFF, written into an empty file, lands after "[A]\n" as its UTF-8
  // bytes. write() also reads it back, so such a key survives even though a leading byte-order
  // mark is skipped at the start of a file.
  QTest::newRow("key that starts with U+FEFF")
      << QByteArray("") << "A" << QStringLiteral("\uFEFFk") << "v" << QByteArray("[A]\n\xEF\xBB\xBFk=v\n");
  // Bytes that are not valid UTF-8, in a line the write does not touch, are kept as they were.
  QTest::newRow("not utf-8 elsewhere stays") << QByteArray("[A]\nk=\xFF\xFE\n[B]\n") << "B"
                                             << "k"
                                             << "x" << QByteArray("[A]\nk=\xFF\xFE\n[B]\nk=x\n");
}

// After the bytes are checked, reading through the same object must give the new value, so a write
// also updates what that object reads.
void IniFileTest::write() {
  QFETCH(QByteArray, before);
  QFETCH(QString, section);
  QFETCH(QString, key);
  QFETCH(QString, value);
  QFETCH(QByteArray, after);
  const QString path = iniWith(before);
  TIniFile ini(path);
  ini.WriteString(section, key, value);
  QCOMPARE(readFileBytes(path), after);
  QCOMPARE(ini.ReadString(section, key, "def"), value);
}

// Reading a missing file gives defaults and does not create it. The first write creates it, a
// later write adds its own section, and true is stored as "1".
void IniFileTest::missingFileIsCreatedOnFirstWrite() {
  const QString path = m_dir.filePath("fresh.ini");
  TIniFile ini(path);
  QCOMPARE(ini.ReadInteger("DandDAudio", "ItemIndex", 1), 1);
  QVERIFY(!QFile::exists(path));
  ini.WriteInteger("DandDAudio", "ItemIndex", -1);
  ini.WriteBool("TagLists", "Flag", true);
  QCOMPARE(readFileBytes(path), QByteArray("[DandDAudio]\nItemIndex=-1\n[TagLists]\nFlag=1\n"));
  QCOMPARE(ini.FileName(), path);
}

void IniFileTest::writeFailureRaisesAndKeepsFile() {
  // A folder that does not exist.
  const QString nowhere = m_dir.filePath("no/such/folder/orvane.ini");
  // The folder does not exist, so the write must raise an AppError whose message names the full
  // path.
  TIniFile lost(nowhere);
  try {
    lost.WriteString("A", "k", "v");
    QFAIL("no error raised");
  } catch (const AppError& e) {
    QCOMPARE(e.message(), "Unable to write to " + nowhere);
  }

  // A full disk: the old file is replaced only by a complete new one.
  const QByteArray old = "[A]\nk=1\n";
  const QString path = iniWith(old);
  TIniFile ini(path);
  {
    // The 8-byte file gets a limit of 12 bytes, while the new content, "[A]\nk=" plus 100 'y' and
    // a line end, needs 107. The block closes before the checks, so they run without the limit.
    FileSizeLimit limit(old.size() + 4);
    QVERIFY_THROWS_EXCEPTION(AppError, ini.WriteString("A", "k", QString(100, QLatin1Char('y'))));
  }
  QCOMPARE(readFileBytes(path), old);
  // entryList's filter matches part of a name, so a partly written copy named after the file, such
  // as one with an extra ending, would make the count 2. Exactly one means the failed write left
  // no such copy behind.
  QCOMPARE(QDir(m_dir.path()).entryList({"*.ini*"}, QDir::Files).filter(QFileInfo(path).fileName()).size(), 1);
}

// A folder at the settings path gives defaults and no sections on reading. A write raises an error
// and leaves the folder's contents alone.
void IniFileTest::unreadableFileReadsDefaultsAndIsNotOverwritten() {
  // A folder where the file should be: it can be neither read nor replaced.
  const QString path = m_dir.filePath("folder.ini");
  QVERIFY(QDir().mkpath(path));
  writeFileBytes(path + "/inside", "data");
  TIniFile ini(path);
  QCOMPARE(ini.ReadString("A", "k", "def"), "def");
  QVERIFY(ini.ReadSections().isEmpty());
  QVERIFY_THROWS_EXCEPTION(AppError, ini.WriteString("A", "k", "v"));
  QCOMPARE(readFileBytes(path + "/inside"), QByteArray("data"));
}

void IniFileTest::sectionsKeysAndErasing() {
  const QString path = iniWith(
      "[CustomButton]\nCaption1=a\n;C1Open=x\nC1Open=<B>\n[Directory]\nDirectoryListBox=/x\n"
      "[customBUTTON]\nCaption2=b\n");
  TIniFile ini(path);
  // Sections whose names differ only in case are listed once, in the first spelling. ReadSection
  // gives the keys of the first matching section only, so Caption2 from [customBUTTON] is left
  // out, and the commented ";C1Open" is skipped.
  QCOMPARE(ini.ReadSections(), QStringList({"CustomButton", "Directory"}));
  QCOMPARE(ini.ReadSection("custombutton"), QStringList({"Caption1", "C1Open"}));
  QVERIFY(ini.ReadSection("Missing").isEmpty());
  QVERIFY(ini.SectionExists("DIRECTORY"));
  QVERIFY(!ini.SectionExists("Netscape"));
  QVERIFY(ini.ValueExists("CustomButton", "c1open"));
  QVERIFY(!ini.ValueExists("CustomButton", "C1Close"));

  // DeleteKey removes only the key line, matched without case, and keeps the commented
  // ";C1Open=x".
  ini.DeleteKey("CustomButton", "C1OPEN");
  QCOMPARE(readFileBytes(path), QByteArray("[CustomButton]\nCaption1=a\n;C1Open=x\n[Directory]\nDirectoryListBox=/x\n"
                                           "[customBUTTON]\nCaption2=b\n"));
  // EraseSection removes every section whose name matches without case, both [CustomButton] and
  // [customBUTTON], together with their lines.
  ini.EraseSection("CustomButton");
  QCOMPARE(readFileBytes(path), QByteArray("[Directory]\nDirectoryListBox=/x\n"));
  // Deleting from or erasing a section that does not exist leaves the bytes unchanged.
  ini.DeleteKey("Missing", "k");
  ini.EraseSection("Missing");
  QCOMPARE(readFileBytes(path), QByteArray("[Directory]\nDirectoryListBox=/x\n"));
}

namespace {
// Writes over the file's own bytes (same inode) and, when asked, puts its old time back,
// as a program that rewrites a file in place may.
void rewriteInPlace(const QString& path, const QByteArray& data, const QDateTime& modified = {}) {
  QFile f(path);
  // Truncating the open file, instead of removing it, keeps the same inode. QVERIFY inside this
  // helper returns only from the helper.
  QVERIFY(f.open(QIODevice::ReadWrite | QIODevice::Truncate));
  QCOMPARE(f.write(data), data.size());
  f.flush();
  // The time is set after flush, so no pending write can move it afterwards.
  if (modified.isValid()) QVERIFY(f.setFileTime(modified, QFileDevice::FileModificationTime));
}
}  // namespace

// One const TIniFile must see every outside change to its file: a quick rewrite of the same size,
// a rewrite that restores the old time, a new file at the path, a write by another object, and
// removal.
void IniFileTest::keptFileFollowsEveryChange() {
  const QString path = iniWith("[A]\nk=1\n");
  const TIniFile ini(path);
  QCOMPARE(ini.ReadString("A", "k", "def"), "1");
  // Changed again at once, same size and inode, maybe within one tick of the file clock.
  rewriteInPlace(path, "[A]\nk=2\n");
  QCOMPARE(ini.ReadString("A", "k", "def"), "2");

  // Once the file has settled it is kept parsed; a rewrite that even puts the old
  // modification time back is still seen.
  QTest::qSleep(2100);
  QCOMPARE(ini.ReadString("A", "k", "def"), "2");
  const QDateTime modified = QFileInfo(path).lastModified();
  rewriteInPlace(path, "[A]\nk=3\n", modified);
  // The time really is back at its old value, so only the content tells k=3 apart from k=2.
  QCOMPARE(QFileInfo(path).lastModified(), modified);
  QCOMPARE(ini.ReadString("A", "k", "def"), "3");

  // Replaced by another file.
  QVERIFY(QFile::remove(path));
  // Removing the file and writing it again puts a different file at the same path.
  QVERIFY(writeFileBytes(path, "[B]\nk=5\n"));
  QCOMPARE(ini.ReadSections(), QStringList{"B"});
  // Our own write is seen by every reader of the file.
  TIniFile(path).WriteString("B", "k", "6");
  QCOMPARE(ini.ReadString("B", "k", "def"), "6");
  QVERIFY(QFile::remove(path));
  // Once the file is gone, reads give the default and not the last content that was seen.
  QCOMPARE(ini.ReadString("B", "k", "def"), "def");
}

QTEST_MAIN(IniFileTest)
#include "inifile_test.moc"
