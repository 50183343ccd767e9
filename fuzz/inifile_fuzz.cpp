// Settings files: a random file, then one key written into it. The value reads back as
// written, and the file changes only where the key's own line was: every other line comes
// back byte for byte, in its order.
#include <QRegularExpression>

#include "FuzzSupport.h"
#include "platform/TIniFile.h"

namespace {

// The file as lines with their line ends, the way the bytes stand.
QList<QByteArray> splitLines(const QByteArray& bytes) {
  QList<QByteArray> lines;
  qsizetype start = 0;
  while (start < bytes.size()) {
    const qsizetype nl = bytes.indexOf('\n', start);
    const qsizetype end = nl < 0 ? bytes.size() : nl + 1;
    lines << bytes.mid(start, end - start);
    start = end;
  }
  return lines;
}

QByteArray withoutLineEnd(QByteArray line) {
  if (line.endsWith('\n')) line.chop(1);
  if (line.endsWith('\r')) line.chop(1);
  return line;
}

// A name the layout can hold: no line break, no "=", "[", "]" or ";" and no outer blanks.
QString nameFrom(FuzzInput& input) {
  QString name = input.text(24);
  static const QRegularExpression unfit(QStringLiteral("[\\r\\n=\\[\\];]"));
  name.remove(unfit);
  name = name.trimmed();
  return name.isEmpty() ? QStringLiteral("k") : name;
}

// A value the layout can hold as it is: one line, no outer blanks, not in quotes.
QString valueFrom(FuzzInput& input) {
  QString value = input.text(3000);
  static const QRegularExpression lineBreaks(QStringLiteral("[\\r\\n]"));
  value.remove(lineBreaks);
  for (;;) {
    value = value.trimmed();
    if (value.size() < 2 || (value.front() != u'"' && value.front() != u'\'') || value.back() != value.front())
      return value;
    value.chop(1);
  }
}

bool sameName(const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) == 0; }

// The untouched lines of `before` must stand in `after` unchanged and in order: `after` is
// `before` with at most one line (a line of the written key) taken out and new lines put in
// at one place. The old last line may gain a line end when lines go in behind it.
void checkUntouchedLines(const QByteArray& before, const QByteArray& after, const QString& key) {
  const QList<QByteArray> old = splitLines(before);
  const QList<QByteArray> now = splitLines(after);
  qsizetype head = 0;
  while (head < old.size() && head < now.size() && old[head] == now[head]) ++head;
  // A last line without a line end that got one counts as kept.
  if (head == old.size() - 1 && head < now.size() && !old[head].endsWith('\n') && now[head].startsWith(old[head])) {
    const QByteArray added = now[head].mid(old[head].size());
    if (added == "\n" || added == "\r\n") ++head;
  }
  qsizetype tail = 0;
  while (tail < old.size() - head && tail < now.size() - head &&
         old[old.size() - 1 - tail] == now[now.size() - 1 - tail])
    ++tail;
  const qsizetype removed = old.size() - head - tail;
  FUZZ_CHECK(removed <= 1);
  if (removed == 1) {
    const QString line = QString::fromUtf8(withoutLineEnd(old[head])).trimmed();
    const qsizetype eq = line.indexOf(u'=');
    FUZZ_CHECK(eq > 0 && sameName(line.left(eq).trimmed(), key));
  }
  FUZZ_CHECK(now.size() - head - tail <= 2);  // the key's line, and its section's when new
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const QString path = scratchFile(QStringLiteral("settings.ini"));
  FuzzInput input(data, size);
  const QString section = nameFrom(input);
  const QString key = nameFrom(input);
  const QString value = valueFrom(input);
  const QByteArray before = input.rest();
  writeScratch(path, before);

  TIniFile ini(path);
  ini.WriteString(section, key, value);
  QFile f(path);
  FUZZ_CHECK(f.open(QIODevice::ReadOnly));
  const QByteArray after = f.readAll();

  FUZZ_CHECK(ini.ReadString(section, key, QStringLiteral("\x01 none")) == value.left(TIniFile::MaxValueLength));
  FUZZ_CHECK(ini.ValueExists(section, key));
  FUZZ_CHECK(ini.ReadSection(section).contains(key, Qt::CaseInsensitive));
  checkUntouchedLines(before, after, key);
  return 0;
}
