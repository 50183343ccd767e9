// Runs a fuzz target once on every file of the folders (or files) named on the command line,
// as libFuzzer would, so the seeds and the kept crash inputs are replayed in every test run.
// A missing folder counts as empty: a target may have no crash input kept.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {
bool replay(const QString& file) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "cannot read %s\n", qPrintable(file));
    return false;
  }
  const QByteArray bytes = f.readAll();
  std::fprintf(stderr, "replaying %s (%lld bytes)\n", qPrintable(file), static_cast<long long>(bytes.size()));
  LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  int replayed = 0;
  bool ok = true;
  for (int i = 1; i < argc; ++i) {
    const QString path = QString::fromLocal8Bit(argv[i]);
    if (QFileInfo(path).isFile()) {
      ok = replay(path) && ok;
      ++replayed;
      continue;
    }
    QDirIterator it(path, QDir::Files);
    while (it.hasNext()) {
      ok = replay(it.next()) && ok;
      ++replayed;
    }
  }
  std::fprintf(stderr, "%d inputs replayed\n", replayed);
  // A replay that finds no input at all tests nothing.
  return ok && replayed > 0 ? 0 : 1;
}
