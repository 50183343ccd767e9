#pragma once
// Settings in the classic INI layout ("[Section]" lines and "Key=Value" lines), read and
// written the way the Windows profile functions do it:
// - section and key names match without regard to case;
// - a value is the text after the first "=", trimmed, with one enclosing pair of double
//   or single quotes dropped, and cut after 2047 characters;
// - whole numbers are decimal, or hexadecimal after "0x"/"0X"/"$"; anything else gives
//   the default;
// - a write replaces the key's own line or adds it to its section (the section at the end
//   of the file when missing); every other line stays byte for byte as it was; a missing
//   file is created on the first write; a write that would leave the key's line as it is
//   does not touch the file.
// A file is read and parsed once per process and kept, with a hash of its section names,
// while its size, times and inode stay the same; a change by anyone else is read again at
// the next call (a file changed in the last two seconds is read on every call, since its
// times may not have moved yet). Writes go through a temporary file that replaces the old one only when
// complete, so a failed write never leaves a half-written file; a failure raises
// AppError::cannotWrite(fileName). A file whose contents cannot be read is never written,
// since that would lose its other lines.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace platform {

class TIniFile {
public:
  explicit TIniFile(const QString& fileName);

  QString FileName() const { return m_fileName; }

  QString ReadString(const QString& section, const QString& key, const QString& def) const;
  int ReadInteger(const QString& section, const QString& key, int def) const;
  bool ReadBool(const QString& section, const QString& key, bool def) const;
  void WriteString(const QString& section, const QString& key, const QString& value);
  void WriteInteger(const QString& section, const QString& key, int value);
  void WriteBool(const QString& section, const QString& key, bool value);

  QStringList ReadSections() const;
  QStringList ReadSection(const QString& section) const;  // the keys of the section, in file order
  bool SectionExists(const QString& section) const;
  bool ValueExists(const QString& section, const QString& key) const;
  void EraseSection(const QString& section);
  void DeleteKey(const QString& section, const QString& key);

  static constexpr int MaxValueLength = 2047;

  // Drops every kept parse, so the next call reads its file again (benchmarks time the
  // first read of a file this way).
  static void forgetParsedFiles();

private:
  QString m_fileName;
};

// Parses a profile value as a whole number: optional sign, then decimal digits or
// hexadecimal digits after "0x"/"0X"/"$". Returns `def` for any other text or a number out
// of range.
int profileInteger(const QString& value, int def);
// The value part of a key line: trimmed, one pair of enclosing quotes dropped, cut at
// TIniFile::MaxValueLength characters.
QString profileValue(const QString& rawValue);

}  // namespace platform
