// The picture size probes on random files, each read from the file's header. A probe either
// gives a size or says it found none (0 x 0 for PNG and GIF, the "Invalid picture" error for
// JPEG and BMP); a file without the format's signature has none; nothing is read outside the
// file.
#include "FuzzSupport.h"
#include "editor/core/ImgSize.h"
#include "editor/integration/FileDrop.h"
#include "platform/AppError.h"

using namespace platform;
using namespace orvane;

namespace {

const QByteArray kPngSignature("\x89PNG\r\n\x1A\n", 8);

quint16 bigEndianAt(const QByteArray& bytes, qsizetype at) {
  const auto byteAt = [&](qsizetype i) { return i < bytes.size() ? quint8(bytes[i]) : quint8(0); };
  return quint16(byteAt(at) << 8 | byteAt(at + 1));
}

void checkPng(const QString& path, const QByteArray& bytes) {
  const ImageSize size = GetPngSize(path);
  if (!bytes.startsWith(kPngSignature)) {
    FUZZ_CHECK(size == ImageSize{});
    return;
  }
  // The low halves of the header chunk's width and height; bytes past the end read as 0.
  FUZZ_CHECK(size.width == bigEndianAt(bytes, 18));
  FUZZ_CHECK(size.height == bigEndianAt(bytes, 22));
  FUZZ_CHECK(QSize(size.width, size.height) == pictureSizeOf(path, QStringLiteral(".png")));
}

void checkGif(const QString& path, const QByteArray& bytes) {
  const ImageSize size = GetGifSize(path);
  if (!bytes.startsWith("GIF")) FUZZ_CHECK(size == ImageSize{});
  FUZZ_CHECK(QSize(size.width, size.height) == pictureSizeOf(path, QStringLiteral(".gif")));
}

void checkHeaderRead(const QString& path, const QString& extension, bool hasSignature) {
  try {
    const QSize size = pictureSizeOf(path, extension);
    FUZZ_CHECK(hasSignature);
    FUZZ_CHECK(size.width() > 0 && size.height() > 0);
  } catch (const AppError& e) {
    FUZZ_CHECK(e.message().startsWith(QStringLiteral("Invalid picture ") + path + QStringLiteral(": ")));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ensureApplication();
  static const QString path = scratchFile(QStringLiteral("picture"));
  FuzzInput input(data, size);
  const QByteArray bytes = input.rest();
  writeScratch(path, bytes);
  checkPng(path, bytes);
  checkGif(path, bytes);
  checkHeaderRead(path, QStringLiteral(".jpg"), bytes.startsWith(QByteArray("\xFF\xD8", 2)));
  checkHeaderRead(path, QStringLiteral(".bmp"), bytes.startsWith("BM"));
  return 0;
}
