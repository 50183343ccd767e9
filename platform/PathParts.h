#pragma once
// Parts of a path. Both "\" and "/" count as separators, so a Windows path and a POSIX
// path give the same answers.
#include <QString>

namespace platform {

// The text after the last separator.
QString fileNamePart(const QString& path);
// The text up to and including the last separator ("" when there is none).
QString folderPart(const QString& path);
// The extension of the file-name part from its last "." ("" when there is none).
QString extensionPart(const QString& path);
// `folder` with exactly one separator at its end (the native one when it had none).
QString withTrailingSeparator(const QString& folder);
// A "file://" URL for an absolute path, percent-encoded: "/home/a b#1.html" gives
// "file:///home/a%20b%231.html" (three slashes, and the name stays one path).
QString fileUrl(const QString& path);

}  // namespace platform
