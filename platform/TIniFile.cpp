#include "platform/TIniFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "platform/AppError.h"

namespace {

const QByteArray kBom("\xEF\xBB\xBF");

// The line as text, without a byte-order mark on the first line.
QString lineText(const TIniFile::Lines& lines, qsizetype i) {
  const QByteArray& raw = lines.text[i];
  if (i == 0 && raw.startsWith(kBom)) return QString::fromUtf8(raw.mid(kBom.size()));
  return QString::fromUtf8(raw);
}

// "[Name]" gives Name (trimmed); any other line gives a null string.
QString sectionName(const QString& line) {
  const QString t = line.trimmed();
  if (!t.startsWith(QLatin1Char('['))) return QString();
  const qsizetype close = t.indexOf(QLatin1Char(']'));
  const QString name = close < 0 ? t.mid(1) : t.mid(1, close - 1);
  return name.trimmed().isNull() ? QStringLiteral("") : name.trimmed();
}

bool isSectionLine(const QString& line) { return !sectionName(line).isNull(); }

// "Key=Value" gives Key (trimmed) and the raw value; comments and lines without "=" give
// an empty key.
QString keyName(const QString& line, QString* rawValue = nullptr) {
  const QString t = line.trimmed();
  if (t.startsWith(QLatin1Char(';'))) return QString();
  const qsizetype eq = t.indexOf(QLatin1Char('='));
  if (eq < 0) return QString();
  if (rawValue) *rawValue = t.mid(eq + 1);
  return t.left(eq).trimmed();
}

bool sameName(const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) == 0; }

// Index of the first header line of `section`, or -1.
qsizetype findSection(const TIniFile::Lines& lines, const QString& section) {
  for (qsizetype i = 0; i < lines.text.size(); ++i) {
    const QString name = sectionName(lineText(lines, i));
    if (!name.isNull() && sameName(name, section.trimmed())) return i;
  }
  return -1;
}

// One past the last line of the section whose header is at `header`.
qsizetype sectionEnd(const TIniFile::Lines& lines, qsizetype header) {
  qsizetype i = header + 1;
  while (i < lines.text.size() && !isSectionLine(lineText(lines, i))) ++i;
  return i;
}

// Index of the first line of `key` in the section at `header`, or -1.
qsizetype findKey(const TIniFile::Lines& lines, qsizetype header, const QString& key) {
  const qsizetype end = sectionEnd(lines, header);
  for (qsizetype i = header + 1; i < end; ++i) {
    const QString name = keyName(lineText(lines, i));
    if (!name.isEmpty() && sameName(name, key.trimmed())) return i;
  }
  return -1;
}

// The raw value of section/key, or a null string when it is absent.
QString rawValueOf(const TIniFile::Lines& lines, const QString& section, const QString& key) {
  const qsizetype header = findSection(lines, section);
  if (header < 0) return QString();
  const qsizetype at = findKey(lines, header, key);
  if (at < 0) return QString();
  QString raw;
  keyName(lineText(lines, at), &raw);
  return raw.isNull() ? QStringLiteral("") : raw;
}

// New lines follow the file's own line ends; a new file gets the platform's.
QByteArray lineEnd(const TIniFile::Lines& lines) {
  for (const QByteArray& e : lines.eol)
    if (!e.isEmpty()) return e;
  return QByteArrayLiteral("\n");
}

void insertLine(TIniFile::Lines& lines, qsizetype at, const QByteArray& text) {
  const QByteArray eol = lineEnd(lines);
  // A last line without a line end gets one before anything follows it.
  if (at == lines.text.size() && at > 0 && lines.eol[at - 1].isEmpty()) lines.eol[at - 1] = eol;
  lines.text.insert(at, text);
  lines.eol.insert(at, eol);
}

void removeLines(TIniFile::Lines& lines, qsizetype from, qsizetype to) {
  lines.text.remove(from, to - from);
  lines.eol.remove(from, to - from);
}

bool isBlankOrComment(const QString& line) {
  const QString t = line.trimmed();
  return t.isEmpty() || t.startsWith(QLatin1Char(';'));
}

}  // namespace

int profileInteger(const QString& value, int def) {
  const QString t = value.trimmed();
  if (t.isEmpty()) return def;
  try {
    return strToInt(t);
  } catch (const AppError&) {
    return def;
  }
}

QString profileValue(const QString& rawValue) {
  QString v = rawValue.trimmed();
  if (v.size() >= 2 && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\'')) && v.back() == v.front())
    v = v.mid(1, v.size() - 2);
  return v.left(TIniFile::MaxValueLength);
}

TIniFile::TIniFile(const QString& fileName) : m_fileName(fileName) {}

TIniFile::Lines TIniFile::load(bool* readable) const {
  Lines lines;
  QFile f(m_fileName);
  if (!f.open(QIODevice::ReadOnly)) {
    if (readable) *readable = !QFileInfo::exists(m_fileName);
    return lines;
  }
  const QByteArray all = f.readAll();
  if (readable) *readable = f.error() == QFileDevice::NoError;
  qsizetype start = 0;
  while (start < all.size()) {
    qsizetype nl = all.indexOf('\n', start);
    if (nl < 0) {
      lines.text << all.mid(start);
      lines.eol << QByteArray();
      break;
    }
    const bool cr = nl > start && all[nl - 1] == '\r';
    lines.text << all.mid(start, nl - start - (cr ? 1 : 0));
    lines.eol << (cr ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\n"));
    start = nl + 1;
  }
  return lines;
}

TIniFile::Lines TIniFile::loadForWrite() const {
  bool readable = false;
  Lines lines = load(&readable);
  if (!readable) throw AppError::cannotWrite(m_fileName);
  return lines;
}

void TIniFile::save(const Lines& lines) const {
  QByteArray all;
  for (qsizetype i = 0; i < lines.text.size(); ++i) all += lines.text[i] + lines.eol[i];
  // Unbuffered, so a short write (a full disk) shows in write()'s count: with a buffer, a
  // small file's failed flush still lets commit() put the cut file in place.
  QSaveFile f(m_fileName);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || f.write(all) != all.size() || !f.commit())
    throw AppError::cannotWrite(m_fileName);
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& def) const {
  const QString raw = rawValueOf(load(), section, key);
  return raw.isNull() ? def : profileValue(raw);
}

int TIniFile::ReadInteger(const QString& section, const QString& key, int def) const {
  const QString raw = rawValueOf(load(), section, key);
  return raw.isNull() ? def : profileInteger(profileValue(raw), def);
}

bool TIniFile::ReadBool(const QString& section, const QString& key, bool def) const {
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void TIniFile::WriteString(const QString& section, const QString& key, const QString& value) {
  Lines lines = loadForWrite();
  const QByteArray line = (key.trimmed() + QLatin1Char('=') + value).toUtf8();
  const qsizetype header = findSection(lines, section);
  if (header < 0) {
    insertLine(lines, lines.text.size(), (QLatin1Char('[') + section.trimmed() + QLatin1Char(']')).toUtf8());
    insertLine(lines, lines.text.size(), line);
  } else if (const qsizetype at = findKey(lines, header, key); at >= 0) {
    lines.text[at] = line;
  } else {
    // After the section's last key, so blank lines and comments that lead into the next
    // section stay in front of it.
    qsizetype end = sectionEnd(lines, header);
    while (end > header + 1 && isBlankOrComment(lineText(lines, end - 1))) --end;
    insertLine(lines, end, line);
  }
  save(lines);
}

void TIniFile::WriteInteger(const QString& section, const QString& key, int value) {
  WriteString(section, key, QString::number(value));
}

void TIniFile::WriteBool(const QString& section, const QString& key, bool value) {
  WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

QStringList TIniFile::ReadSections() const {
  const Lines lines = load();
  QStringList names;
  for (qsizetype i = 0; i < lines.text.size(); ++i) {
    const QString name = sectionName(lineText(lines, i));
    if (!name.isNull() && !names.contains(name, Qt::CaseInsensitive)) names << name;
  }
  return names;
}

QStringList TIniFile::ReadSection(const QString& section) const {
  const Lines lines = load();
  QStringList keys;
  const qsizetype header = findSection(lines, section);
  if (header < 0) return keys;
  const qsizetype end = sectionEnd(lines, header);
  for (qsizetype i = header + 1; i < end; ++i) {
    const QString name = keyName(lineText(lines, i));
    if (!name.isEmpty() && !keys.contains(name, Qt::CaseInsensitive)) keys << name;
  }
  return keys;
}

bool TIniFile::SectionExists(const QString& section) const { return findSection(load(), section) >= 0; }

bool TIniFile::ValueExists(const QString& section, const QString& key) const {
  return !rawValueOf(load(), section, key).isNull();
}

void TIniFile::EraseSection(const QString& section) {
  Lines lines = loadForWrite();
  bool changed = false;
  for (qsizetype header = findSection(lines, section); header >= 0; header = findSection(lines, section)) {
    removeLines(lines, header, sectionEnd(lines, header));
    changed = true;
  }
  if (changed) save(lines);
}

void TIniFile::DeleteKey(const QString& section, const QString& key) {
  Lines lines = loadForWrite();
  const qsizetype header = findSection(lines, section);
  if (header < 0) return;
  bool changed = false;
  for (qsizetype at = findKey(lines, header, key); at >= 0; at = findKey(lines, header, key)) {
    removeLines(lines, at, at + 1);
    changed = true;
  }
  if (changed) save(lines);
}
