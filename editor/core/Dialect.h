#pragma once
// Which HTML the builders and tag buttons write: the classic mark-up (capital tags, bare
// values, FONT, CENTER and align attributes) or HTML5 (lower-case tags, quoted values, and
// CSS where HTML5 dropped a presentational element or attribute). Every builder takes the
// dialect as a parameter; the classic one is the default, so its output never changes.
#include <QString>
#include <QStringList>

namespace orvane {

enum class Dialect { Html32, Html5 };

// A CSS length from a size box: a bare whole number counts as pixels ("80" gives "80px"),
// anything else is written as typed ("50%", "2em").
QString cssLength(const QString& text);
// " style=\"a;b\"" from the declarations, or nothing when there are none.
QString styleAttribute(const QStringList& declarations);

}  // namespace orvane
