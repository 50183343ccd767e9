// The list files on random bytes: one entry per line whatever the line ends, none of them
// holding a line end, in the lists' sort order; and what each entry inserts is cut from it.
#include "FuzzSupport.h"
#include "editor/custom/ListFiles.h"

using namespace orvane;

namespace {

// Lines as the files end them: CR LF, LF or a lone CR; a break at the very end starts no
// further line.
qsizetype lineBreaks(const QByteArray& bytes, qsizetype* breakBytes) {
  qsizetype count = 0;
  *breakBytes = 0;
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\r' && bytes[i] != '\n') continue;
    ++count;
    ++*breakBytes;
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
      ++i;
      ++*breakBytes;
    }
  }
  return count;
}

bool inListOrder(const QString& a, const QString& b) {
  QStringList pair{b, a};
  sortListEntries(pair);
  return pair.first() == a;
}

void checkInsertions(const QString& entry) {
  const ListInsertion tag = tagEntryInsertion(entry);
  if (tag.wraps)
    FUZZ_CHECK(tag.open + QStringLiteral("..") + tag.close == entry && !tag.close.contains(QStringLiteral("..")));
  else
    FUZZ_CHECK(tag.open == entry && tag.close.isEmpty() && !entry.contains(QStringLiteral("..")));
  FUZZ_CHECK(attributeEntryInsertion(entry) == QLatin1Char(' ') + entry);
  const QString character = characterEntryInsertion(entry);
  FUZZ_CHECK(!character.contains(u' '));
  FUZZ_CHECK(entry.startsWith(character + QLatin1Char(' ')) || (character.isEmpty() && !entry.contains(u' ')));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const QString path = scratchFile(QStringLiteral("tag.lst"));
  FuzzInput input(data, size);
  const QByteArray bytes = input.rest();
  writeScratch(path, bytes);
  const QStringList entries = readListFile(path);

  qsizetype breakBytes = 0;
  const qsizetype breaks = lineBreaks(bytes, &breakBytes);
  const bool openLastLine = !bytes.isEmpty() && !bytes.endsWith('\r') && !bytes.endsWith('\n');
  FUZZ_CHECK(entries.size() == breaks + (openLastLine ? 1 : 0));
  qsizetype entryBytes = 0;
  for (qsizetype i = 0; i < entries.size(); ++i) {
    FUZZ_CHECK(!entries[i].contains(u'\r') && !entries[i].contains(u'\n'));
    if (i > 0) FUZZ_CHECK(inListOrder(entries[i - 1], entries[i]));
    entryBytes += entries[i].toUtf8().size();
    checkInsertions(entries[i]);
  }
  // Nothing but the line ends is lost, when the file is valid UTF-8 (else bytes get replaced).
  if (QString::fromUtf8(bytes).toUtf8() == bytes) FUZZ_CHECK(entryBytes + breakBytes == bytes.size());
  return 0;
}
