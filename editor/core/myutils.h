#pragma once
// Small conversions from what a dialog, a list entry or the file pane offers into the
// values the HTML builders write into attributes. Stateless; they show nothing.
#include <QString>

#include "platform/TColor.h"

namespace orvane {

// A list entry "<OL>..</OL>" stands for a pair of tags split at its last "..".
// The text in front of the last ".." (the whole entry when it holds none).
QString BeforeDoubleDot(const QString& entry);
// The text behind the last ".." ("" when the entry holds none).
QString AfterDoubleDot(const QString& entry);

// The drive of a path: "C:" or "\\server\share" (either separator); "" for a POSIX path.
QString pathDrive(const QString& path);

// `target` relative to the folder of the file `base`, with "/" separators. A base that is
// a folder must end with a separator. On another drive the whole target comes back.
QString RelativeUrl(const QString& base, const QString& target);

// "red", "btnface", "none" ... for the named colour values, otherwise "#RRGGBB".
QString ColorToHtml(platform::TColor color);

}  // namespace orvane
