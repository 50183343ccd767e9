#pragma once
// File names as a disk or an FTP server holds them: bytes, nearly always UTF-8 but not
// always (a Latin-1 server lists "caf\xE9.txt"). A name is kept as a QString in which valid
// UTF-8 is decoded as usual and every other byte is held as a lone surrogate
// U+DC80..U+DCFF (U+DC00 + the byte), so the exact bytes come back on the way out. Strict
// UTF-8 never yields such a surrogate, so the two cannot be confused.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace platform {

// Decodes strict UTF-8 (no over-long forms, no encoded surrogates, nothing past U+10FFFF);
// each byte outside that is held.
QString nameFromBytes(QByteArrayView bytes);
// The bytes of a name: UTF-8, with each held byte given back as it was.
QByteArray nameToBytes(QStringView name);
// True when the name holds a byte that is not UTF-8.
bool holdsRawBytes(QStringView name);
// The name as shown in lists, questions and status lines: held bytes as "\xE9".
QString visibleName(QStringView name);
// A typed name back from its visible form: each "\x80".."\xFF" becomes the held byte, so a
// name offered in its visible form and left as it was is the same name.
QString nameFromVisible(QStringView typed);

}  // namespace platform
