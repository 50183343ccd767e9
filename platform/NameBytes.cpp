/*
 * Converts between raw name bytes and QStrings so that any byte sequence round-trips.
 * nameFromBytes decodes strict UTF-8 through sequenceAt and turns each rejected byte into a held
 * surrogate. nameToBytes re-encodes through appendUtf8 and gives each held unit back as its byte.
 * visibleName and nameFromVisible map held units to and from "\xHH" text for display and typing.
 * The functions keep no state.
 */
#include "platform/NameBytes.h"

namespace platform {

namespace {

constexpr char16_t kHeldBase = 0xDC00;  // a held byte b (0x80..0xFF) is U+DC00 + b

// Only U+DC80..U+DCFF count as held. A byte below 0x80 is always a valid one-byte sequence, so
// nothing lower is ever held.
bool isHeld(char16_t unit) { return unit >= kHeldBase + 0x80 && unit <= kHeldBase + 0xFF; }

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the valid UTF-8 sequence at `at` and its code point; 0 when the bytes there
// are no valid sequence. The ranges of the second byte rule out over-long forms, encoded
// surrogates and code points past U+10FFFF.
int sequenceAt(QByteArrayView bytes, qsizetype at, char32_t* codePoint) {
  // Reads relative to `at`. Bytes past the first are read only after the length check against the
  // view's size.
  const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(bytes[at + i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) {
    *codePoint = lead;
    return 1;
  }
  int length = 0;
  unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // E0 must be followed by A0..BF, which excludes over-long three-byte forms. ED stops at 9F,
    // which excludes encoded surrogates D800..DFFF.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    // F0 must be followed by 90 or above, which excludes over-long four-byte forms. F4 stops at
    // 8F, which ends at U+10FFFF.
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    // 80..C1 (continuation bytes and over-long two-byte leads) and F5..FF start no sequence.
    return 0;
  }
  if (at + length > bytes.size()) return 0;
  if (byte(1) < low || byte(1) > high) return 0;
  // The lead keeps 7 - length payload bits; for length 3, 0x7F >> 3 = 0x0F. Example: E2 82 AC
  // gives 0x2, then 0x82, then 0x20AC.
  char32_t value = lead & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    if (!isContinuation(byte(i))) return 0;
    value = (value << 6) | (byte(i) & 0x3F);
  }
  *codePoint = value;
  return length;
}

// Encodes one code point as UTF-8 in one to four bytes, chosen by its size.
void appendUtf8(QByteArray& out, char32_t c) {
  if (c < 0x80) {
    out.append(char(c));
  } else if (c < 0x800) {
    out.append(char(0xC0 | (c >> 6)));
    out.append(char(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.append(char(0xE0 | (c >> 12)));
    out.append(char(0x80 | ((c >> 6) & 0x3F)));
    out.append(char(0x80 | (c & 0x3F)));
  } else {
    out.append(char(0xF0 | (c >> 18)));
    out.append(char(0x80 | ((c >> 12) & 0x3F)));
    out.append(char(0x80 | ((c >> 6) & 0x3F)));
    out.append(char(0x80 | (c & 0x3F)));
  }
}

int hexValue(QChar c) {
  const char16_t u = c.unicode();
  if (u >= '0' && u <= '9') return u - '0';
  if (u >= 'a' && u <= 'f') return u - 'a' + 10;
  if (u >= 'A' && u <= 'F') return u - 'A' + 10;
  return -1;
}

}  // namespace

QString nameFromBytes(QByteArrayView bytes) {
  QString name;
  name.reserve(bytes.size());
  for (qsizetype at = 0; at < bytes.size();) {
    char32_t codePoint = 0;
    const int length = sequenceAt(bytes, at, &codePoint);
    if (length == 0) {
      // Not UTF-8 here: hold this one byte and look again at the next.
      name.append(QChar(char16_t(kHeldBase + static_cast<unsigned char>(bytes[at]))));
      ++at;
      continue;
    }
    // Code points past U+FFFF become a surrogate pair. Example: U+1F600 gives offset 0xF600, high
    // unit 0xD83D and low unit 0xDE00.
    if (codePoint >= 0x10000) {
      const char32_t offset = codePoint - 0x10000;
      name.append(QChar(char16_t(0xD800 + (offset >> 10))));
      name.append(QChar(char16_t(0xDC00 + (offset & 0x3FF))));
    } else {
      name.append(QChar(char16_t(codePoint)));
    }
    at += length;
  }
  return name;
}

QByteArray nameToBytes(QStringView name) {
  QByteArray bytes;
  bytes.reserve(name.size());
  for (qsizetype i = 0; i < name.size(); ++i) {
    const char16_t unit = name[i].unicode();
    // A valid pair is tested first, so a pair's low half that falls in U+DC80..U+DCFF is never
    // taken for a held byte.
    if (QChar::isHighSurrogate(unit) && i + 1 < name.size() && QChar::isLowSurrogate(name[i + 1].unicode())) {
      appendUtf8(bytes, QChar::surrogateToUcs4(unit, name[i + 1].unicode()));
      ++i;
    } else if (isHeld(unit)) {
      // Example: U+DCE9 gives back byte 0xE9.
      bytes.append(char(unit - kHeldBase));
    } else if (QChar::isSurrogate(unit)) {
      appendUtf8(bytes, 0xFFFD);  // a broken pair that no decoding made: no byte of its own
    } else {
      appendUtf8(bytes, unit);
    }
  }
  return bytes;
}

bool holdsRawBytes(QStringView name) {
  for (qsizetype i = 0; i < name.size(); ++i) {
    const char16_t unit = name[i].unicode();
    // Pairs are skipped whole, for the same reason as in nameToBytes.
    if (QChar::isHighSurrogate(unit) && i + 1 < name.size() && QChar::isLowSurrogate(name[i + 1].unicode()))
      ++i;
    else if (isHeld(unit))
      return true;
  }
  return false;
}

QString visibleName(QStringView name) {
  if (!holdsRawBytes(name)) return name.toString();
  QString shown;
  shown.reserve(name.size() + 8);
  for (qsizetype i = 0; i < name.size(); ++i) {
    const char16_t unit = name[i].unicode();
    if (QChar::isHighSurrogate(unit) && i + 1 < name.size() && QChar::isLowSurrogate(name[i + 1].unicode())) {
      shown.append(name[i]);
      shown.append(name[++i]);
    } else if (isHeld(unit)) {
      static const char kHex[] = "0123456789ABCDEF";
      const int byte = unit - kHeldBase;
      // Example: U+DCE9 shows as \xE9, in uppercase hex.
      shown.append(QLatin1String("\\x"));
      shown.append(QLatin1Char(kHex[byte >> 4]));
      shown.append(QLatin1Char(kHex[byte & 0xF]));
    } else {
      shown.append(name[i]);
    }
  }
  return shown;
}

QString nameFromVisible(QStringView typed) {
  QString name;
  name.reserve(typed.size());
  for (qsizetype i = 0; i < typed.size(); ++i) {
    // The check i + 3 < size ensures both hex digits exist before they are read.
    if (typed[i] == u'\\' && i + 3 < typed.size() && (typed[i + 1] == u'x' || typed[i + 1] == u'X')) {
      const int high = hexValue(typed[i + 2]);
      const int low = hexValue(typed[i + 3]);
      // A high digit of 8 or more accepts only \x80..\xFF, the bytes that can be held. \x41 or
      // non-hex digits stay as typed text.
      if (high >= 8 && low >= 0) {
        name.append(QChar(char16_t(kHeldBase + high * 16 + low)));
        i += 3;
        continue;
      }
    }
    name.append(typed[i]);
  }
  return name;
}

}  // namespace platform
