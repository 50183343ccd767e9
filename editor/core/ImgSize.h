#pragma once
// Pixel sizes read from the headers of PNG, GIF, JPEG and BMP files, for the width and
// height attributes of image tags. Nothing is decoded, so a picture of any size is measured
// at the cost of reading a few bytes.
#include <QSize>
#include <QString>
#include <QtGlobal>
#include <optional>

class QIODevice;

namespace orvane {

// Width and height in pixels; 0 and 0 means "not found".
struct ImageSize {
  quint16 width = 0;
  quint16 height = 0;
  bool operator==(const ImageSize&) const = default;
};

// Two bytes, the first the high one. A byte the stream no longer has counts as 0.
quint16 ReadWordBE(QIODevice& stream);

// The size in the first chunk of a PNG (the low 16 bits of width and height); 0 and 0 for
// a file that is not a PNG. A file that cannot be opened raises AppError::cannotOpen.
ImageSize GetPngSize(const QString& fileName);

// The size of the first image of a GIF, found behind the first "," byte after the header
// and its colour table; 0 and 0 for any failure. Never raises.
ImageSize GetGifSize(const QString& fileName);

// The size in a JPEG's frame header (the first SOF marker); nullopt when the file is no JPEG
// or its markers end before one. A file that cannot be opened raises AppError::cannotOpen.
std::optional<QSize> GetJpegSize(const QString& fileName);

// The size in a BMP's header (the older 12-byte form as well; a top-down picture's negative
// height counts as its height); nullopt when the file is no BMP. A file that cannot be opened
// raises AppError::cannotOpen.
std::optional<QSize> GetBmpSize(const QString& fileName);

}  // namespace orvane
