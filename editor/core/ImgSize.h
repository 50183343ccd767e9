#pragma once
// Pixel sizes read from the headers of PNG and GIF files, for the width and height
// attributes of image tags.
#include <QString>
#include <QtGlobal>

class QIODevice;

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
