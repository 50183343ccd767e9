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
