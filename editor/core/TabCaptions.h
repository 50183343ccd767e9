#pragma once
// The captions of the document tabs.
#include <QStringList>

namespace orvane {

// One caption per path (an empty path gives an empty caption): the file name, shown with
// held bytes as "\xE9"; where two or more paths share a file name, each of them is led by
// as many of its last folders as tell them apart ("a/index.html", "b/index.html").
QStringList tabCaptions(const QStringList& paths);

}  // namespace orvane
