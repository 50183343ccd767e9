#include "editor/core/ImgSize.h"

#include <QFile>
#include <array>

#include "platform/AppError.h"

quint16 ReadWordBE(QIODevice& stream) {
  char high = 0;
  char low = 0;
  if (!stream.getChar(&high)) high = 0;
  if (!stream.getChar(&low)) low = 0;
  return quint16((quint8(high) << 8) | quint8(low));
}

ImageSize GetPngSize(const QString& fileName) {
  static const QByteArray signature("\x89PNG\r\n\x1A\n", 8);
  QFile f(fileName);
  if (!f.open(QIODevice::ReadOnly)) throw AppError::cannotOpen(fileName);
  if (f.read(8) != signature) return {};
  ImageSize size;
  // The low halves of the 32-bit width and height of the header chunk.
  if (f.seek(18)) size.width = ReadWordBE(f);
  if (f.seek(22)) size.height = ReadWordBE(f);
  return size;
}

namespace {

// Reads on from the current position to the first byte `wanted`, with a buffer of fixed
// size, so a long file without one costs time in proportion to its length and no memory.
bool skipPast(QIODevice& stream, char wanted) {
  std::array<char, 64 * 1024> buffer;
  for (;;) {
    const qint64 got = stream.read(buffer.data(), qint64(buffer.size()));
    if (got <= 0) return false;
    for (qint64 i = 0; i < got; ++i) {
      if (buffer[size_t(i)] == wanted) {
        // Step back to just behind the byte found.
        return stream.seek(stream.pos() - got + i + 1);
      }
    }
  }
}

}  // namespace

ImageSize GetGifSize(const QString& fileName) {
  if (fileName.isEmpty()) return {};
  QFile f(fileName);
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray header = f.read(14);
  if (header.size() < 14 || !header.startsWith("GIF")) return {};
  const quint8 flags = quint8(header[10]);
  qint64 scanStart = 13;
  if (flags & 0x80) scanStart += 3 * (qint64(1) << ((flags & 7) + 1));  // global colour table
  if (!f.seek(scanStart) || !skipPast(f, ',')) return {};
  const QByteArray descriptor = f.read(10);
  if (descriptor.size() < 10) return {};
  const auto le16 = [&](int at) { return quint16(quint8(descriptor[at]) | (quint8(descriptor[at + 1]) << 8)); };
  return {le16(4), le16(6)};
}
