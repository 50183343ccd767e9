#pragma once

class QString;

namespace platform {

// Hints (tool tips) are shown as the plain text they hold. Qt would read a hint such as
// "<STYLE>..</STYLE>" as mark-up and show it blank or cut; this one filter, installed once on
// the application, shows every widget's hint literally.

// Installs the filter on the running application; calling it again does nothing.
void showHintsAsPlainText();

// The rich text that shows `hint` literally, line breaks kept.
QString plainHintMarkup(const QString& hint);

}  // namespace platform
