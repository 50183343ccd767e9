/*
 * Reads the three list files into sorted entry lists and turns a picked entry into the text to
 * insert. readListFile splits the raw bytes into UTF-8 lines and orders them with sortListEntries.
 * The insertion helpers then map one entry of the tag, attribute or character list to a
 * ListInsertion or a plain string.
 */
#include "editor/custom/ListFiles.h"

#include <QFile>
#include <algorithm>

#include "editor/core/myutils.h"
#include "platform/AppError.h"

namespace orvane {

using namespace ::platform;

QStringList readListFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw AppError::cannotOpen(path);
  const QByteArray data = file.readAll();
  // A read that fails after the file opened is reported as the same "cannot open" error.
  if (file.error() != QFileDevice::NoError) throw AppError::cannotOpen(path);

  QStringList entries;
  qsizetype start = 0;
  const qsizetype size = data.size();
  for (qsizetype i = 0; i < size; ++i) {
    const char c = data.at(i);
    // Trace of "a\r\nb\n": at the '\r' the entry "a" is taken and the '\n' skipped, then "b" at
    // the last '\n', and start reaches size, so no empty entry follows. "a\n\nb" gives "a", "" and
    // "b".
    if (c != '\r' && c != '\n') continue;
    entries << QString::fromUtf8(data.mid(start, i - start));
    if (c == '\r' && i + 1 < size && data.at(i + 1) == '\n') ++i;
    start = i + 1;
  }
  // Text behind the last break, when the file does not end with one.
  if (start < size) entries << QString::fromUtf8(data.mid(start));
  sortListEntries(entries);
  return entries;
}

void sortListEntries(QStringList& entries) {
  // Case-blind first, so "<b>" and "<B>" stand together; ties broken by the exact text so
  // the order never depends on the file's order.
  std::sort(entries.begin(), entries.end(), [](const QString& a, const QString& b) {
    const int blind = a.compare(b, Qt::CaseInsensitive);
    // "<B>" and "<b>" tie case-blind, so the exact comparison puts "<B>" first because 'B' sorts
    // before 'b' by code unit.
    return blind != 0 ? blind < 0 : a < b;
  });
}

ListInsertion tagEntryInsertion(const QString& entry) {
  // "<B>..</B>" gives open "<B>" and close "</B>". With two "..", as in "a..b..c", the split is at
  // the last one: "a..b" and "c".
  if (!entry.contains(QLatin1String(".."))) return {false, entry, QString()};
  return {true, BeforeDoubleDot(entry), AfterDoubleDot(entry)};
}

QString attributeEntryInsertion(const QString& entry) { return QLatin1Char(' ') + entry; }

QString characterEntryInsertion(const QString& entry) {
  const qsizetype blank = entry.indexOf(QLatin1Char(' '));
  // Cut at the first blank, so "&amp; ampersand sign" still gives "&amp;".
  return blank < 0 ? QString() : entry.left(blank);
}

}  // namespace orvane
