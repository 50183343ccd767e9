#pragma once
// Text that another program offers on the X11 clipboard or primary selection, read straight
// from the X server as UTF-8 bytes. Qt's own reader waits 50 ms between the pieces of a large
// transfer (a 50 MB page comes in about fifty pieces), so a big paste spent seconds idle;
// this reader waits only for the owner.
#include <QByteArray>
#include <QClipboard>
#include <optional>

namespace platform {

// The owner's text as UTF-8 (UTF8_STRING), or nothing when this is no X11 session, nobody
// owns the selection, the owner offers no UTF-8 text, or it stops answering for `quietMs`
// milliseconds. Callers fall back to Qt's clipboard then. Never use it for what this process
// owns itself: its own event loop would have to answer, and it is blocked here.
std::optional<QByteArray> foreignSelectionUtf8(QClipboard::Mode mode, int quietMs = 5000);

}  // namespace platform
