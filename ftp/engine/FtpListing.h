#pragma once
// The parsed answer of "LIST": attribute texts and names, in the order the server sent them.
// Names keep the server's bytes: what is not UTF-8 is held (platform/NameBytes.h) and goes
// back unchanged in the commands that use the name.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

#include "ftp/engine/RemoteFolder.h"

namespace pelftp::engine {

struct FtpListEntry {
  QString attributes;  // the first field ("drwxr-xr-x")
  QString name;
  QString size;  // the byte count as listed ("" when the line has no date pattern to find it by)
  QString date;  // "Jan 1 12:00" or "Jan 1 2024", single blanks
  bool isDirectory() const { return attributes.startsWith(u'd'); }
};

struct FtpListing {
  QStringList attributes;
  QStringList names;
  QStringList sizes;  // parallel to names, as listed
  QStringList dates;
};

// One line of a Unix-style listing (its line end already removed). Lines of seven fields or
// fewer ("total 12", short or garbage lines) give nothing. The name is everything after the
// blank that follows the time-or-year field, leading and inner blanks kept; a symbolic link "a -> b" is named "a".
std::optional<FtpListEntry> parseListLine(const QString& line);
// Every line of a listing (CR LF or LF line ends).
FtpListing parseListing(const QByteArray& text);

// A time as MDTM, MFMT and MLSD's "modify" fact give it: "YYYYMMDDHHMMSS", optionally with
// a fraction, always UTC (RFC 3659). The fraction is dropped; invalid for anything else.
QDateTime parseMachineTime(QStringView text);
// The same form for sending.
QString machineTime(const QDateTime& utc);

// One line of an "MLSD" answer ("type=file;size=12;modify=20240101120000; name"), its line end
// removed: the entry with an exact time where "modify" is given; nothing for the folder
// itself and its parent ("cdir", "pdir") or a line without a name.
std::optional<RemoteEntry> parseMachineListLine(const QByteArray& line);
// Every line of an MLSD answer.
RemoteListing parseMachineListing(const QByteArray& text);

}  // namespace pelftp::engine
