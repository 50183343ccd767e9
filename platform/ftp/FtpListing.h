#pragma once
// The parsed answer of "LIST": attribute texts and names, in the order the server sent them.
#include <QString>
#include <QStringList>
#include <optional>

struct FtpListEntry {
  QString attributes;  // the first field ("drwxr-xr-x")
  QString name;
  bool isDirectory() const { return attributes.startsWith(u'd'); }
};

struct FtpListing {
  QStringList attributes;
  QStringList names;
};

// One line of a Unix-style listing (its line end already removed). Lines of seven fields or
// fewer ("total 12", short or garbage lines) give nothing. The name is everything after the
// time-or-year field, inner blanks kept; a symbolic link "a -> b" is named "a".
std::optional<FtpListEntry> parseListLine(const QString& line);
// Every line of a listing (CR LF or LF line ends).
FtpListing parseListing(const QByteArray& text);
