#include "platform/TIniFile.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSaveFile>
#include <algorithm>
#include <memory>

#include <sys/stat.h>
#include <time.h>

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

// Names match without regard to case: the folded form is the key of the indexes.
QString folded(const QString& name) { return name.trimmed().toCaseFolded(); }

bool isAsciiBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// A quick look at the bytes: only a line whose first non-blank byte is "[" (or not ASCII,
// which may be a blank of Unicode's) can be a section header.
bool mayBeSectionLine(const QByteArray& raw) {
  for (const char c : raw) {
    if (isAsciiBlank(c)) continue;
    return c == '[' || (c & 0x80);
  }
  return false;
}

// The file parsed once: its lines and where its sections are. The keys of a section are
// indexed when the section is first looked into.
class ParsedIni {
public:
  ParsedIni() = default;
  explicit ParsedIni(TIniFile::Lines lines, bool readable = true) : m_lines(std::move(lines)), m_readable(readable) {
    for (qsizetype i = 0; i < m_lines.text.size(); ++i) {
      if (i > 0 && !mayBeSectionLine(m_lines.text[i])) continue;
      const QString name = sectionName(lineText(m_lines, i));
      if (name.isNull()) continue;
      const QString key = folded(name);
      m_headers << i;
      m_headerNames << key;
      if (!m_firstHeader.contains(key)) {
        m_firstHeader.insert(key, i);
        m_sectionNames << name;
      }
    }
  }

  const TIniFile::Lines& lines() const { return m_lines; }
  bool readable() const { return m_readable; }
  const QStringList& sectionNames() const { return m_sectionNames; }

  // The first header line of `section`, or -1.
  qsizetype findSection(const QString& section) const { return m_firstHeader.value(folded(section), -1); }

  // Every header line of `section`, in file order.
  QList<qsizetype> allHeaders(const QString& section) const {
    QList<qsizetype> found;
    const QString key = folded(section);
    for (qsizetype i = 0; i < m_headers.size(); ++i)
      if (m_headerNames[i] == key) found << m_headers[i];
    return found;
  }

  // One past the last line of the section whose header is at `header`.
  qsizetype sectionEnd(qsizetype header) const {
    const auto next = std::upper_bound(m_headers.begin(), m_headers.end(), header);
    return next == m_headers.end() ? m_lines.text.size() : *next;
  }

  // The first line of `key` in the section at `header`, or -1.
  qsizetype findKey(qsizetype header, const QString& key) const { return keysOf(header).lines.value(folded(key), -1); }

  // Every line of `key` in the section at `header`.
  QList<qsizetype> allKeyLines(qsizetype header, const QString& key) const {
    QList<qsizetype> found;
    const QString wanted = folded(key);
    for (qsizetype i = header + 1; i < sectionEnd(header); ++i) {
      const QString name = keyName(lineText(m_lines, i));
      if (!name.isEmpty() && folded(name) == wanted) found << i;
    }
    return found;
  }

  // The section's key names, first spelling, in file order.
  QStringList keyNames(qsizetype header) const { return keysOf(header).names; }

  // The raw value of section/key, or a null string when it is absent.
  QString rawValue(const QString& section, const QString& key) const {
    const qsizetype header = findSection(section);
    if (header < 0) return QString();
    const qsizetype at = findKey(header, key);
    if (at < 0) return QString();
    QString raw;
    keyName(lineText(m_lines, at), &raw);
    return raw.isNull() ? QStringLiteral("") : raw;
  }

private:
  struct Keys {
    QHash<QString, qsizetype> lines;  // folded name -> first line
    QStringList names;
  };

  const Keys& keysOf(qsizetype header) const {
    const auto known = m_keys.constFind(header);
    if (known != m_keys.cend()) return *known;
    Keys keys;
    for (qsizetype i = header + 1; i < sectionEnd(header); ++i) {
      const QString name = keyName(lineText(m_lines, i));
      if (name.isEmpty()) continue;
      const QString key = folded(name);
      if (keys.lines.contains(key)) continue;
      keys.lines.insert(key, i);
      keys.names << name;
    }
    return *m_keys.insert(header, std::move(keys));
  }

  TIniFile::Lines m_lines;
  bool m_readable = true;
  QList<qsizetype> m_headers;
  QStringList m_headerNames;  // folded, beside m_headers
  QHash<QString, qsizetype> m_firstHeader;
  QStringList m_sectionNames;
  mutable QHash<qsizetype, Keys> m_keys;
};

// What tells that a file changed since it was parsed.
struct FileStamp {
  bool exists = false;
  qint64 size = 0;
  qint64 inode = 0;
  qint64 device = 0;
  qint64 modifiedNs = 0;
  qint64 changedNs = 0;
  bool operator==(const FileStamp&) const = default;
};

FileStamp stampOf(const QString& fileName) {
  struct stat st {};
  FileStamp stamp;
  if (::stat(QFile::encodeName(fileName).constData(), &st) != 0) return stamp;
  stamp.exists = true;
  stamp.size = st.st_size;
  stamp.inode = qint64(st.st_ino);
  stamp.device = qint64(st.st_dev);
  stamp.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  stamp.changedNs = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
  return stamp;
}

// Every settings file read in this process, kept parsed while its stamp stays the same.
struct CachedIni {
  FileStamp stamp;
  std::shared_ptr<const ParsedIni> parsed;
};

QMutex g_cacheLock;
QHash<QString, CachedIni> g_cache;

QString cacheKey(const QString& fileName) { return QFileInfo(fileName).absoluteFilePath(); }

// Reads and splits the file; a missing or unreadable file reads as empty. `readable` tells
// whether the old contents are known (a missing file counts as known and empty).
TIniFile::Lines readLines(const QString& fileName, bool* readable) {
  TIniFile::Lines lines;
  QFile f(fileName);
  if (!f.open(QIODevice::ReadOnly)) {
    *readable = !QFileInfo::exists(fileName);
    return lines;
  }
  const QByteArray all = f.readAll();
  *readable = f.error() == QFileDevice::NoError;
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

qint64 nowNs() {
  timespec now {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// File times advance in clock ticks (and on some file systems in whole seconds): a file
// changed shortly before it was read may change again without a new stamp. Such a read is
// not kept.
bool settledBefore(const FileStamp& stamp, qint64 readStartNs) {
  constexpr qint64 kTimeGranularityNs = 2'000'000'000;
  return stamp.modifiedNs < readStartNs - kTimeGranularityNs && stamp.changedNs < readStartNs - kTimeGranularityNs;
}

// The file as parsed now: from the cache while the file is unchanged, else read again.
std::shared_ptr<const ParsedIni> parsedFile(const QString& fileName) {
  const QString key = cacheKey(fileName);
  const qint64 readStart = nowNs();
  const FileStamp stamp = stampOf(fileName);
  QMutexLocker locker(&g_cacheLock);
  const auto cached = g_cache.constFind(key);
  if (cached != g_cache.cend() && cached->stamp == stamp) return cached->parsed;
  locker.unlock();
  bool readable = true;
  auto parsed = std::make_shared<const ParsedIni>(readLines(fileName, &readable), readable);
  locker.relock();
  // Only a file that did not change while it was read is kept.
  if (stamp.exists && settledBefore(stamp, readStart) && stampOf(fileName) == stamp)
    g_cache.insert(key, {stamp, parsed});
  else
    g_cache.remove(key);
  return parsed;
}

// After our own write the contents are known, whatever the clock says.
void remember(const QString& fileName, TIniFile::Lines lines) {
  auto parsed = std::make_shared<const ParsedIni>(std::move(lines));
  QMutexLocker locker(&g_cacheLock);
  g_cache.insert(cacheKey(fileName), {stampOf(fileName), parsed});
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

void TIniFile::forgetParsedFiles() {
  QMutexLocker locker(&g_cacheLock);
  g_cache.clear();
}

void TIniFile::save(const Lines& lines) const {
  QByteArray all;
  for (qsizetype i = 0; i < lines.text.size(); ++i) all += lines.text[i] + lines.eol[i];
  // Unbuffered, so a short write (a full disk) shows in write()'s count: with a buffer, a
  // small file's failed flush still lets commit() put the cut file in place.
  QSaveFile f(m_fileName);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || f.write(all) != all.size() || !f.commit())
    throw AppError::cannotWrite(m_fileName);
  remember(m_fileName, lines);
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& def) const {
  const QString raw = parsedFile(m_fileName)->rawValue(section, key);
  return raw.isNull() ? def : profileValue(raw);
}

int TIniFile::ReadInteger(const QString& section, const QString& key, int def) const {
  const QString raw = parsedFile(m_fileName)->rawValue(section, key);
  return raw.isNull() ? def : profileInteger(profileValue(raw), def);
}

bool TIniFile::ReadBool(const QString& section, const QString& key, bool def) const {
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void TIniFile::WriteString(const QString& section, const QString& key, const QString& value) {
  const auto parsed = parsedFile(m_fileName);
  if (!parsed->readable()) throw AppError::cannotWrite(m_fileName);
  Lines lines = parsed->lines();
  const QByteArray line = (key.trimmed() + QLatin1Char('=') + value).toUtf8();
  const qsizetype header = parsed->findSection(section);
  if (header < 0) {
    insertLine(lines, lines.text.size(), (QLatin1Char('[') + section.trimmed() + QLatin1Char(']')).toUtf8());
    insertLine(lines, lines.text.size(), line);
  } else if (const qsizetype at = parsed->findKey(header, key); at >= 0) {
    lines.text[at] = line;
  } else {
    // After the section's last key, so blank lines and comments that lead into the next
    // section stay in front of it.
    qsizetype end = parsed->sectionEnd(header);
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

QStringList TIniFile::ReadSections() const { return parsedFile(m_fileName)->sectionNames(); }

QStringList TIniFile::ReadSection(const QString& section) const {
  const auto parsed = parsedFile(m_fileName);
  const qsizetype header = parsed->findSection(section);
  return header < 0 ? QStringList() : parsed->keyNames(header);
}

bool TIniFile::SectionExists(const QString& section) const {
  return parsedFile(m_fileName)->findSection(section) >= 0;
}

bool TIniFile::ValueExists(const QString& section, const QString& key) const {
  return !parsedFile(m_fileName)->rawValue(section, key).isNull();
}

void TIniFile::EraseSection(const QString& section) {
  const auto parsed = parsedFile(m_fileName);
  if (!parsed->readable()) throw AppError::cannotWrite(m_fileName);
  const QList<qsizetype> headers = parsed->allHeaders(section);
  if (headers.isEmpty()) return;
  Lines lines = parsed->lines();
  // From the last one, so the earlier line numbers stay right.
  for (qsizetype i = headers.size() - 1; i >= 0; --i) removeLines(lines, headers[i], parsed->sectionEnd(headers[i]));
  save(lines);
}

void TIniFile::DeleteKey(const QString& section, const QString& key) {
  const auto parsed = parsedFile(m_fileName);
  if (!parsed->readable()) throw AppError::cannotWrite(m_fileName);
  const qsizetype header = parsed->findSection(section);
  if (header < 0) return;
  const QList<qsizetype> found = parsed->allKeyLines(header, key);
  if (found.isEmpty()) return;
  Lines lines = parsed->lines();
  for (qsizetype i = found.size() - 1; i >= 0; --i) removeLines(lines, found[i], found[i] + 1);
  save(lines);
}
