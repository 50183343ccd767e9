#include "ftp/engine/FtpListing.h"

#include <QList>
#include <QRegularExpression>

#include "platform/NameBytes.h"

namespace pelftp::engine {

using namespace ::platform;

namespace {

struct Field {
  qsizetype start;
  qsizetype end;  // one past the last character
};

QList<Field> splitFields(const QString& line) {
  QList<Field> fields;
  qsizetype i = 0;
  const qsizetype n = line.size();
  while (i < n) {
    while (i < n && line[i] == u' ') ++i;
    if (i >= n) break;
    const qsizetype start = i;
    while (i < n && line[i] != u' ') ++i;
    fields.append({start, i});
  }
  return fields;
}

bool isMonth(const QString& text) {
  static const QStringList months{"jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"};
  return months.contains(text.toLower());
}

bool isDay(const QString& text) {
  bool ok = false;
  const int day = text.toInt(&ok);
  return ok && day >= 1 && day <= 31;
}

bool isTimeOrYear(const QString& text) {
  static const QRegularExpression pattern(QStringLiteral("^(\\d{1,2}:\\d{2}(:\\d{2})?|\\d{4})$"));
  return pattern.match(text).hasMatch();
}

// Index of the time-or-year field: the first one after a month name and a day number.
// Without that pattern the field before the name is the eighth, as in the common layout.
qsizetype timeFieldIndex(const QString& line, const QList<Field>& fields) {
  auto text = [&](qsizetype i) { return line.mid(fields[i].start, fields[i].end - fields[i].start); };
  for (qsizetype i = 3; i + 1 < fields.size(); ++i) {
    if (isMonth(text(i - 2)) && isDay(text(i - 1)) && isTimeOrYear(text(i))) return i;
  }
  return 7 < fields.size() - 1 ? 7 : fields.size() - 2;
}

}  // namespace

std::optional<FtpListEntry> parseListLine(const QString& rawLine) {
  QString line = rawLine;
  while (line.endsWith(u'\r') || line.endsWith(u'\n')) line.chop(1);
  const QList<Field> fields = splitFields(line);
  if (fields.size() <= 7) return std::nullopt;
  FtpListEntry entry;
  auto text = [&](qsizetype i) { return line.mid(fields[i].start, fields[i].end - fields[i].start); };
  entry.attributes = text(0);
  const qsizetype timeField = timeFieldIndex(line, fields);
  // The name starts one blank after the time: leading blanks belong to the name.
  entry.name = line.mid(fields[timeField].end + 1);
  if (timeField >= 3) {
    entry.size = text(timeField - 3);
    entry.date = text(timeField - 2) + u' ' + text(timeField - 1) + u' ' + text(timeField);
  }
  if (entry.attributes.startsWith(u'l')) {
    const qsizetype arrow = entry.name.indexOf(QStringLiteral(" -> "));
    if (arrow > 0) entry.name.truncate(arrow);
  }
  return entry;
}

FtpListing parseListing(const QByteArray& text) {
  FtpListing listing;
  for (const QByteArray& raw : text.split('\n')) {
    const auto entry = parseListLine(nameFromBytes(raw));
    if (!entry) continue;
    listing.attributes.append(entry->attributes);
    listing.names.append(entry->name);
    listing.sizes.append(entry->size);
    listing.dates.append(entry->date);
  }
  return listing;
}

}  // namespace pelftp::engine

namespace pelftp::engine {

using namespace ::platform;

QDateTime parseMachineTime(QStringView text) {
  // RFC 3659's time-val: fourteen digits, then an optional "." and a fraction.
  if (text.size() < 14) return {};
  for (qsizetype i = 0; i < 14; ++i)
    if (!text[i].isDigit()) return {};
  if (text.size() > 14 && text[14] != u'.') return {};
  // Read as UTC straight away: parsed as a local time first, an hour that the local clock
  // skips in spring would not exist, and every parse would consult the time zone.
  const auto number = [&](qsizetype at, qsizetype digits) { return text.mid(at, digits).toInt(); };
  const QDate date(number(0, 4), number(4, 2), number(6, 2));
  const QTime time(number(8, 2), number(10, 2), number(12, 2));
  if (!date.isValid() || !time.isValid()) return {};
  return QDateTime(date, time, Qt::UTC);
}

QString machineTime(const QDateTime& utc) { return utc.toUTC().toString(QStringLiteral("yyyyMMddHHmmss")); }

namespace {

// "drwxr-xr-x" from the kind and a "UNIX.mode" fact ("0755"); "" when there is no mode.
QString attributesOf(RemoteKind kind, const QString& octalMode) {
  bool ok = false;
  const uint mode = octalMode.toUInt(&ok, 8);
  if (!ok) return {};
  QString text(kind == RemoteKind::Folder ? u'd' : kind == RemoteKind::Link ? u'l' : u'-');
  static const char kLetters[] = "rwxrwxrwx";
  for (int bit = 0; bit < 9; ++bit) text += (mode & (0400u >> bit)) ? QChar(kLetters[bit]) : QChar(u'-');
  return text;
}

}  // namespace

std::optional<RemoteEntry> parseMachineListLine(const QByteArray& rawLine) {
  QByteArray line = rawLine;
  while (line.endsWith('\r') || line.endsWith('\n')) line.chop(1);
  // The facts end at the first blank; everything after it is the name, blanks and all.
  const qsizetype blank = line.indexOf(' ');
  if (blank < 0 || blank + 1 >= line.size()) return std::nullopt;
  RemoteEntry entry;
  entry.name = nameFromBytes(line.mid(blank + 1));
  QString mode;
  for (const QByteArray& fact : line.left(blank).split(';')) {
    const qsizetype equals = fact.indexOf('=');
    if (equals <= 0) continue;
    const QByteArray key = fact.left(equals).toLower();
    const QByteArray value = fact.mid(equals + 1);
    const QByteArray lowerValue = value.toLower();
    if (key == "type") {
      if (lowerValue == "cdir" || lowerValue == "pdir") return std::nullopt;
      if (lowerValue == "dir")
        entry.kind = RemoteKind::Folder;
      else if (lowerValue == "file")
        entry.kind = RemoteKind::File;
      else if (lowerValue.startsWith("os.unix=slink") || lowerValue == "os.unix=symlink") {
        entry.kind = RemoteKind::Link;
        const qsizetype colon = value.indexOf(':');
        if (colon > 0) entry.linkTarget = nameFromBytes(value.mid(colon + 1));
      } else {
        entry.kind = RemoteKind::Other;
      }
    } else if (key == "size") {
      bool ok = false;
      const qint64 size = value.toLongLong(&ok);
      if (ok && size >= 0) entry.size = size;
    } else if (key == "modify") {
      entry.modified = parseMachineTime(QString::fromLatin1(value));
      entry.exactTime = entry.modified.isValid();
    } else if (key == "unix.mode") {
      mode = QString::fromLatin1(value);
    }
  }
  if (entry.kind == RemoteKind::Folder) entry.size = -1;
  entry.attributes = attributesOf(entry.kind, mode);
  return entry;
}

RemoteListing parseMachineListing(const QByteArray& text) {
  RemoteListing listing;
  for (const QByteArray& line : text.split('\n'))
    if (auto entry = parseMachineListLine(line)) listing.append(*entry);
  return listing;
}

}  // namespace pelftp::engine
