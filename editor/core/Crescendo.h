#pragma once
#include <QString>

namespace orvane {

// Where the Crescendo sound plug-in is offered for download; written into the Crescendo
// sound tags of the Advanced page and of file drops.
inline const QString CrescendoPluginsPage = QStringLiteral("http://www.liveupdate.com/dl.html");

}  // namespace orvane
