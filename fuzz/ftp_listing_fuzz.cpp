// The listing parser on random lines: an entry comes only from a line of eight fields or
// more, its attributes are the first field, and its name is the end of the line from one
// blank after a field, leading blanks included.
#include <algorithm>

#include "FuzzSupport.h"
#include "ftp/engine/FtpListing.h"
#include "platform/NameBytes.h"

using namespace platform;
using namespace pelftp::engine;

namespace {

qsizetype fieldCount(const QString& line) { return line.split(u' ', Qt::SkipEmptyParts).size(); }

// The name begins right after the one blank that ends the field before it.
bool startsOneBlankAfterField(const QString& line, qsizetype at) {
  return at >= 2 && line[at - 1] == u' ' && line[at - 2] != u' ';
}

void checkLine(const QString& raw) {
  QString line = raw;
  while (line.endsWith(u'\r') || line.endsWith(u'\n')) line.chop(1);
  const auto entry = parseListLine(raw);
  if (!entry) return;
  FUZZ_CHECK(fieldCount(line) >= 8);
  FUZZ_CHECK(entry->attributes == line.split(u' ', Qt::SkipEmptyParts).first());
  // Blanks a name starts with are part of it, but it holds more than blanks.
  FUZZ_CHECK(std::any_of(entry->name.cbegin(), entry->name.cend(), [](QChar c) { return c != u' '; }));
  if (entry->attributes.startsWith(u'l')) {
    // A link's name is what stands before its " -> target", or the end of the line.
    FUZZ_CHECK(line.contains(entry->name + QStringLiteral(" -> ")) || line.endsWith(entry->name));
  } else {
    FUZZ_CHECK(line.endsWith(entry->name));
    FUZZ_CHECK(startsOneBlankAfterField(line, line.size() - entry->name.size()));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput input(data, size);
  const QByteArray text = input.rest();
  QStringList names;
  for (const QByteArray& raw : text.split('\n')) {
    // Lines are read as names are: bytes that are not UTF-8 are held, not replaced.
    const QString line = nameFromBytes(raw);
    checkLine(line);
    if (const auto entry = parseListLine(line)) names << entry->name;
  }
  // The whole listing holds the lines' entries, in the server's order.
  const FtpListing listing = parseListing(text);
  FUZZ_CHECK(listing.names == names);
  FUZZ_CHECK(listing.attributes.size() == listing.names.size());
  return 0;
}
