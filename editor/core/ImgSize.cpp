#include "editor/core/ImgSize.h"

#include <QFile>
#include <array>
#include <climits>

#include "platform/AppError.h"

namespace orvane {

using namespace ::platform;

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

namespace {

bool readByte(QIODevice& stream, quint8& byte) {
  char c = 0;
  if (!stream.getChar(&c)) return false;
  byte = quint8(c);
  return true;
}

// The frame headers: SOF0 to SOF15 but for DHT (C4), JPG (C8) and DAC (CC).
bool isFrameMarker(quint8 marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Markers that stand alone, without a length: TEM and RST0 to RST7.
bool isStandaloneMarker(quint8 marker) { return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7); }

qint32 readLe32(const QByteArray& bytes, int at) {
  return qint32(quint32(quint8(bytes[at])) | (quint32(quint8(bytes[at + 1])) << 8) |
                (quint32(quint8(bytes[at + 2])) << 16) | (quint32(quint8(bytes[at + 3])) << 24));
}

quint16 readLe16(const QByteArray& bytes, int at) { return quint16(quint8(bytes[at]) | (quint8(bytes[at + 1]) << 8)); }

}  // namespace

std::optional<QSize> GetJpegSize(const QString& fileName) {
  QFile f(fileName);
  if (!f.open(QIODevice::ReadOnly)) throw AppError::cannotOpen(fileName);
  if (f.read(2) != QByteArray("\xFF\xD8", 2)) return std::nullopt;
  for (;;) {
    quint8 byte = 0;
    if (!readByte(f, byte) || byte != 0xFF) return std::nullopt;
    quint8 marker = 0xFF;
    while (marker == 0xFF)  // fill bytes may stand before a marker
      if (!readByte(f, marker)) return std::nullopt;
    if (isStandaloneMarker(marker)) continue;
    // The picture data (SOS) or its end (EOI) before any frame header: no size to be had.
    if (marker == 0xDA || marker == 0xD9) return std::nullopt;
    const quint16 length = ReadWordBE(f);
    if (length < 2) return std::nullopt;
    if (isFrameMarker(marker)) {
      quint8 precision = 0;
      if (!readByte(f, precision)) return std::nullopt;
      const quint16 height = ReadWordBE(f);
      const quint16 width = ReadWordBE(f);
      if (width == 0 || height == 0) return std::nullopt;
      return QSize(width, height);
    }
    if (!f.seek(f.pos() + length - 2)) return std::nullopt;
  }
}

std::optional<QSize> GetBmpSize(const QString& fileName) {
  QFile f(fileName);
  if (!f.open(QIODevice::ReadOnly)) throw AppError::cannotOpen(fileName);
  const QByteArray header = f.read(26);
  if (header.size() < 26 || !header.startsWith("BM")) return std::nullopt;
  const qint32 infoSize = readLe32(header, 14);
  qint64 width = 0;
  qint64 height = 0;
  if (infoSize == 12) {  // the older core header: 16-bit sizes
    width = readLe16(header, 18);
    height = readLe16(header, 20);
  } else if (infoSize >= 40) {
    width = readLe32(header, 18);
    height = qAbs(qint64(readLe32(header, 22)));  // negative: rows stored top-down
  }
  if (width <= 0 || height <= 0 || width > INT_MAX || height > INT_MAX) return std::nullopt;
  return QSize(int(width), int(height));
}

}  // namespace orvane
