#pragma once
// What every fuzz target shares: a checked condition that stops the run in every build type,
// a reader that cuts the fuzzer's bytes into the values a target needs, and the
// application object and scratch folder some targets need.
#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Unlike assert(), also active in Release builds: a broken promise is a finding.
#define FUZZ_CHECK(condition)                                                            \
  do {                                                                                   \
    if (!(condition)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                      \
    }                                                                                    \
  } while (0)

// Takes values off the front of the input; once it is used up every value is 0 or empty,
// so any input is a valid one.
class FuzzInput {
public:
  FuzzInput(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

  bool empty() const { return m_size == 0; }
  uint8_t byte() {
    if (m_size == 0) return 0;
    --m_size;
    return *m_data++;
  }
  bool flag() { return byte() & 1; }
  // A number in [low, high].
  int inRange(int low, int high) {
    const uint32_t span = uint32_t(high - low) + 1;
    const uint32_t raw = uint32_t(byte()) << 8 | byte();
    return low + int(raw % span);
  }
  // Bytes up to the next 0 byte (dropped) or the end, at most `limit` of them.
  QByteArray chunk(int limit = 256) {
    QByteArray out;
    while (m_size > 0 && out.size() < limit) {
      const uint8_t b = byte();
      if (b == 0) break;
      out.append(char(b));
    }
    return out;
  }
  QString text(int limit = 256) { return QString::fromUtf8(chunk(limit)); }
  QByteArray rest() {
    QByteArray out(reinterpret_cast<const char*>(m_data), qsizetype(m_size));
    m_size = 0;
    return out;
  }

private:
  const uint8_t* m_data;
  size_t m_size;
};

// One application object for the whole run, on the offscreen platform.
inline void ensureApplication() {
  static int argc = 1;
  static char name[] = "fuzz";
  static char* argv[] = {name, nullptr};
  if (QCoreApplication::instance()) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication app(argc, argv);
}

// A file path in a folder of this run's own, on a RAM disk when there is one.
inline QString scratchFile(const QString& name) {
  static QTemporaryDir folder(QStringLiteral("/dev/shm/orvane-fuzz-XXXXXX"));
  static QTemporaryDir fallback;
  return (folder.isValid() ? folder.path() : fallback.path()) + QLatin1Char('/') + name;
}

// Writes the bytes to the file, replacing it; a scratch file that cannot be written stops
// the run, since every later check would be about the wrong bytes.
inline void writeScratch(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size());
}
