#include "platform/TIniFile.h"

#include <sys/stat.h>
#include <time.h>

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSaveFile>
#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "platform/AppError.h"

namespace platform {

namespace {

const QByteArray kBom("\xEF\xBB\xBF");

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
bool mayBeSectionLine(QByteArrayView raw) {
  for (const char c : raw) {
    if (isAsciiBlank(c)) continue;
    return c == '[' || (c & 0x80);
  }
  return false;
}

enum class AsciiHeader { NotHeader, Header, NotAscii };

// The name of a header line read straight from its bytes, as sectionName() reads the text,
// for the usual line of ASCII only; any other line is left to sectionName().
AsciiHeader asciiHeaderName(QByteArrayView raw, QByteArrayView* name) {
  for (const char c : raw)
    if (c & 0x80) return AsciiHeader::NotAscii;
  qsizetype begin = 0;
  qsizetype end = raw.size();
  const auto trim = [&] {
    while (begin < end && isAsciiBlank(raw[begin])) ++begin;
    while (end > begin && isAsciiBlank(raw[end - 1])) --end;
  };
  trim();
  if (begin == end || raw[begin] != '[') return AsciiHeader::NotHeader;
  ++begin;
  for (qsizetype close = begin; close < end; ++close)
    if (raw[close] == ']') {
      end = close;
      break;
    }
  trim();
  *name = raw.sliced(begin, end - begin);
  return AsciiHeader::Header;
}

bool isBlankOrComment(const QString& line) {
  const QString t = line.trimmed();
  return t.isEmpty() || t.startsWith(QLatin1Char(';'));
}

// FNV-1a over bytes, each passed through `fold` first.
template <typename Fold>
quint64 fnv1a(QByteArrayView bytes, Fold fold) {
  quint64 hash = 14695981039346656037ULL;
  for (const char c : bytes) hash = (hash ^ quint8(fold(c))) * 1099511628211ULL;
  return hash;
}

// The hash of a folded section name, over its UTF-8 bytes.
quint64 nameHash(QByteArrayView foldedUtf8) {
  return fnv1a(foldedUtf8, [](char c) { return c; });
}

// The file parsed once: its bytes in one buffer, the offsets of its section headers, and an
// index of the first header of each name sorted by the name's hash. Lines are named by the
// offset where they start. A 50 MB file with half a million sections is read this way
// without a string or a hash node per line or per section; the section names are made
// when they are first asked for, and the keys of a section when it is first looked into.
// A write makes a new parse from the old one by splicing the changed lines in.
class ParsedIni {
public:
  ParsedIni() = default;
  ParsedIni(QByteArray bytes, bool readable) : m_bytes(std::move(bytes)), m_readable(readable) {
    for (qsizetype at = 0; at < size(); at = nextLine(at))
      if (isHeader(at)) m_headers.push_back(at);
    indexFirstHeaders();
  }

  const QByteArray& bytes() const { return m_bytes; }
  bool readable() const { return m_readable; }
  qsizetype size() const { return m_bytes.size(); }

  // Where the line after the one at `at` starts (the file's size after the last line).
  qsizetype nextLine(qsizetype at) const {
    const void* nl = std::memchr(m_bytes.constData() + at, '\n', size_t(size() - at));
    return nl ? static_cast<const char*>(nl) - m_bytes.constData() + 1 : size();
  }

  // Where the line before the one at `at` starts.
  qsizetype previousLine(qsizetype at) const {
    qsizetype start = at - 1;
    while (start > 0 && m_bytes[start - 1] != '\n') --start;
    return start;
  }

  // The line's bytes without its line end.
  QByteArrayView rawLine(qsizetype at) const {
    const qsizetype next = nextLine(at);
    qsizetype end = next;
    if (end > at && m_bytes[end - 1] == '\n') {
      --end;
      if (end > at && m_bytes[end - 1] == '\r') --end;
    }
    return QByteArrayView(m_bytes.constData() + at, end - at);
  }

  // "\n", "\r\n" or "" (a last line without one).
  QByteArrayView lineEnd(qsizetype at) const {
    const qsizetype end = at + rawLine(at).size();
    return QByteArrayView(m_bytes.constData() + end, nextLine(at) - end);
  }

  // The line as text, without a byte-order mark on the first line. QString::fromUtf8 drops a
  // byte-order mark that starts its input; on any other line it is text (a key may start
  // with U+FEFF), so it is put back.
  QString lineText(qsizetype at) const {
    const QByteArrayView raw = headerBytes(at);
    QString text = QString::fromUtf8(raw);
    if (raw.startsWith(kBom) && !text.startsWith(QChar(0xFEFF))) text.prepend(QChar(0xFEFF));
    return text;
  }

  // The line end new lines get: the file's own, or "\n" for a file that has none.
  QByteArray newLineEnd() const {
    const qsizetype nl = m_bytes.indexOf('\n');
    if (nl < 0) return QByteArrayLiteral("\n");
    return nl > 0 && m_bytes[nl - 1] == '\r' ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\n");
  }

  // The first header line of `section`, or -1.
  qsizetype findSection(const QString& section) const {
    const QString key = folded(section);
    const quint64 hash = nameHash(key.toUtf8());
    auto it = std::lower_bound(m_index.begin(), m_index.end(), IndexEntry{hash, -1});
    for (; it != m_index.end() && it->hash == hash; ++it)
      if (foldedHeaderName(it->header) == key) return it->header;
    return -1;
  }

  // Every header line of `section`, in file order.
  QList<qsizetype> allHeaders(const QString& section) const {
    QList<qsizetype> found;
    const QString key = folded(section);
    for (const qsizetype header : m_headers)
      if (foldedHeaderName(header) == key) found << header;
    return found;
  }

  // Where the section whose header is at `header` ends: the next header, or the file's end.
  qsizetype sectionEnd(qsizetype header) const {
    const auto next = std::upper_bound(m_headers.begin(), m_headers.end(), header);
    return next == m_headers.end() ? size() : *next;
  }

  // The names of the sections, first spelling, in file order.
  const QStringList& sectionNames() const {
    if (m_sectionNames) return *m_sectionNames;
    std::vector<qsizetype> firsts;
    firsts.reserve(m_index.size());
    for (const IndexEntry& entry : m_index) firsts.push_back(entry.header);
    std::sort(firsts.begin(), firsts.end());
    QStringList names;
    names.reserve(qsizetype(firsts.size()));
    for (const qsizetype header : firsts) names << headerName(header);
    m_sectionNames = std::move(names);
    return *m_sectionNames;
  }

  // The first line of `key` in the section at `header`, or -1.
  qsizetype findKey(qsizetype header, const QString& key) const { return keysOf(header).lines.value(folded(key), -1); }

  // Every line of `key` in the section at `header`.
  QList<qsizetype> allKeyLines(qsizetype header, const QString& key) const {
    QList<qsizetype> found;
    const QString wanted = folded(key);
    for (qsizetype at = nextLine(header); at < sectionEnd(header); at = nextLine(at)) {
      const QString name = keyName(lineText(at));
      if (!name.isEmpty() && folded(name) == wanted) found << at;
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
    keyName(lineText(at), &raw);
    return raw.isNull() ? QStringLiteral("") : raw;
  }

  // A copy with the whole lines in [begin, end) replaced by `lines` (whole lines with their
  // line ends).
  std::shared_ptr<ParsedIni> spliced(qsizetype begin, qsizetype end, const QByteArray& lines) const {
    auto result = std::make_shared<ParsedIni>();
    result->m_bytes.reserve(size() - (end - begin) + lines.size());
    result->m_bytes.append(QByteArrayView(m_bytes.constData(), begin));
    result->m_bytes.append(lines);
    result->m_bytes.append(QByteArrayView(m_bytes.constData() + end, size() - end));

    const qsizetype shift = lines.size() - (end - begin);
    const auto first = std::lower_bound(m_headers.begin(), m_headers.end(), begin);
    const auto last = std::lower_bound(first, m_headers.end(), end);
    auto& headers = result->m_headers;
    headers.reserve(m_headers.size() + 2);
    headers.assign(m_headers.begin(), first);
    const size_t kept = headers.size();
    for (qsizetype at = begin; at < begin + lines.size(); at = result->nextLine(at))
      if (result->isHeader(at)) headers.push_back(at);
    const bool sameHeaders = first == last && headers.size() == kept;
    for (auto it = last; it != m_headers.end(); ++it) headers.push_back(*it + shift);

    if (!sameHeaders) {
      result->indexFirstHeaders();
    } else {
      // No header came or went: the index stays in its order, its offsets move.
      result->m_index = m_index;
      if (shift != 0)
        for (IndexEntry& entry : result->m_index)
          if (entry.header >= end) entry.header += shift;
      result->m_sectionNames = m_sectionNames;
    }
    return result;
  }

private:
  struct IndexEntry {
    quint64 hash;
    qsizetype header;
    bool operator<(const IndexEntry& other) const {
      return hash != other.hash ? hash < other.hash : header < other.header;
    }
  };
  struct Keys {
    QHash<QString, qsizetype> lines;  // folded name -> first line
    QStringList names;
  };

  // The line at `at` without its line end and, on the first line, without a byte-order mark.
  QByteArrayView headerBytes(qsizetype at) const {
    const QByteArrayView raw = rawLine(at);
    return at == 0 && raw.startsWith(kBom) ? raw.sliced(kBom.size()) : raw;
  }

  bool isHeader(qsizetype at) const {
    if (at > 0 && !mayBeSectionLine(rawLine(at))) return false;
    QByteArrayView ascii;
    switch (asciiHeaderName(headerBytes(at), &ascii)) {
      case AsciiHeader::NotHeader:
        return false;
      case AsciiHeader::Header:
        return true;
      case AsciiHeader::NotAscii:
        break;
    }
    return !sectionName(lineText(at)).isNull();
  }

  // The section name of the header at `at`, as written.
  QString headerName(qsizetype at) const {
    QByteArrayView ascii;
    if (asciiHeaderName(headerBytes(at), &ascii) == AsciiHeader::Header) return QString::fromLatin1(ascii);
    return sectionName(lineText(at));
  }

  QString foldedHeaderName(qsizetype at) const { return folded(headerName(at)); }

  // The hash of the header's folded name; an ASCII name is folded and hashed in place.
  quint64 headerHash(qsizetype at) const {
    QByteArrayView ascii;
    if (asciiHeaderName(headerBytes(at), &ascii) != AsciiHeader::Header) return nameHash(foldedHeaderName(at).toUtf8());
    return fnv1a(ascii, [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; });
  }

  // The first header of each name, by hash. Headers of one hash are in file order, so the
  // first of each name among them is kept; names only meet where hashes do.
  void indexFirstHeaders() {
    std::vector<IndexEntry> all;
    all.reserve(m_headers.size());
    for (const qsizetype header : m_headers) all.push_back({headerHash(header), header});
    std::sort(all.begin(), all.end());
    m_index.clear();
    m_index.reserve(all.size());
    for (size_t i = 0; i < all.size(); ++i) {
      size_t sameHash = i + 1;
      while (sameHash < all.size() && all[sameHash].hash == all[i].hash) ++sameHash;
      if (sameHash == i + 1) {
        m_index.push_back(all[i]);
        continue;
      }
      QStringList seen;
      for (size_t j = i; j < sameHash; ++j) {
        const QString key = foldedHeaderName(all[j].header);
        if (seen.contains(key)) continue;
        seen << key;
        m_index.push_back(all[j]);
      }
      i = sameHash - 1;
    }
    m_sectionNames.reset();
  }

  const Keys& keysOf(qsizetype header) const {
    const auto known = m_keys.constFind(header);
    if (known != m_keys.cend()) return *known;
    Keys keys;
    for (qsizetype at = nextLine(header); at < sectionEnd(header); at = nextLine(at)) {
      const QString name = keyName(lineText(at));
      if (name.isEmpty()) continue;
      const QString key = folded(name);
      if (keys.lines.contains(key)) continue;
      keys.lines.insert(key, at);
      keys.names << name;
    }
    return *m_keys.insert(header, std::move(keys));
  }

  QByteArray m_bytes;
  bool m_readable = true;
  std::vector<qsizetype> m_headers;  // offsets of every header line
  std::vector<IndexEntry> m_index;   // the first header of each name, by hash
  mutable std::optional<QStringList> m_sectionNames;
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

// Reads the file; a missing or unreadable file reads as empty. The parse tells whether the
// old contents are known (a missing file counts as known and empty).
std::shared_ptr<const ParsedIni> readParsed(const QString& fileName) {
  QFile f(fileName);
  if (!f.open(QIODevice::ReadOnly))
    return std::make_shared<const ParsedIni>(QByteArray(), !QFileInfo::exists(fileName));
  QByteArray all = f.readAll();
  const bool readable = f.error() == QFileDevice::NoError;
  return std::make_shared<const ParsedIni>(std::move(all), readable);
}

qint64 nowNs() {
  timespec now{};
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
  auto parsed = readParsed(fileName);
  locker.relock();
  // Only a file that did not change while it was read is kept.
  if (stamp.exists && settledBefore(stamp, readStart) && stampOf(fileName) == stamp)
    g_cache.insert(key, {stamp, parsed});
  else
    g_cache.remove(key);
  return parsed;
}

// After our own write the contents are known, whatever the clock says.
void remember(const QString& fileName, std::shared_ptr<const ParsedIni> parsed) {
  QMutexLocker locker(&g_cacheLock);
  g_cache.insert(cacheKey(fileName), {stampOf(fileName), std::move(parsed)});
}

// Lines put in at the end of the file: a last line without a line end gets one first.
std::shared_ptr<ParsedIni> appended(const ParsedIni& parsed, const QByteArray& newLines) {
  const qsizetype end = parsed.size();
  if (end > 0 && parsed.bytes().back() != '\n') {
    const qsizetype last = parsed.previousLine(end);
    return parsed.spliced(last, end, parsed.rawLine(last).toByteArray() + parsed.newLineEnd() + newLines);
  }
  return parsed.spliced(end, end, newLines);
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

namespace {

// Writes the changed file through a temporary file and keeps its parse.
void save(const QString& fileName, const std::shared_ptr<const ParsedIni>& parsed) {
  const QByteArray& all = parsed->bytes();
  // Unbuffered, so a short write (a full disk) shows in write()'s count: with a buffer, a
  // small file's failed flush still lets commit() put the cut file in place.
  QSaveFile f(fileName);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || f.write(all) != all.size() || !f.commit())
    throw AppError::cannotWrite(fileName);
  remember(fileName, parsed);
}

}  // namespace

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
  const QByteArray line = (key.trimmed() + QLatin1Char('=') + value).toUtf8();
  const QByteArray eol = parsed->newLineEnd();
  const qsizetype header = parsed->findSection(section);
  if (header < 0) {
    const QByteArray sectionLine = (QLatin1Char('[') + section.trimmed() + QLatin1Char(']')).toUtf8();
    save(m_fileName, appended(*parsed, sectionLine + eol + line + eol));
  } else if (const qsizetype at = parsed->findKey(header, key); at >= 0) {
    // The key's line already reads so: the file stays as it is, unwritten.
    if (parsed->rawLine(at) == line) return;
    save(m_fileName, parsed->spliced(at, parsed->nextLine(at), line + parsed->lineEnd(at).toByteArray()));
  } else {
    // After the section's last key, so blank lines and comments that lead into the next
    // section stay in front of it.
    qsizetype end = parsed->sectionEnd(header);
    while (parsed->previousLine(end) > header && isBlankOrComment(parsed->lineText(parsed->previousLine(end))))
      end = parsed->previousLine(end);
    save(m_fileName, end == parsed->size() ? appended(*parsed, line + eol) : parsed->spliced(end, end, line + eol));
  }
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

bool TIniFile::SectionExists(const QString& section) const { return parsedFile(m_fileName)->findSection(section) >= 0; }

bool TIniFile::ValueExists(const QString& section, const QString& key) const {
  return !parsedFile(m_fileName)->rawValue(section, key).isNull();
}

void TIniFile::EraseSection(const QString& section) {
  const auto parsed = parsedFile(m_fileName);
  if (!parsed->readable()) throw AppError::cannotWrite(m_fileName);
  const QList<qsizetype> headers = parsed->allHeaders(section);
  if (headers.isEmpty()) return;
  // From the last one, so the earlier line numbers stay right.
  std::shared_ptr<const ParsedIni> changed = parsed;
  for (qsizetype i = headers.size() - 1; i >= 0; --i)
    changed = changed->spliced(headers[i], changed->sectionEnd(headers[i]), QByteArray());
  save(m_fileName, changed);
}

void TIniFile::DeleteKey(const QString& section, const QString& key) {
  const auto parsed = parsedFile(m_fileName);
  if (!parsed->readable()) throw AppError::cannotWrite(m_fileName);
  const qsizetype header = parsed->findSection(section);
  if (header < 0) return;
  const QList<qsizetype> found = parsed->allKeyLines(header, key);
  if (found.isEmpty()) return;
  std::shared_ptr<const ParsedIni> changed = parsed;
  for (qsizetype i = found.size() - 1; i >= 0; --i)
    changed = changed->spliced(found[i], changed->nextLine(found[i]), QByteArray());
  save(m_fileName, changed);
}

}  // namespace platform
