#include "platform/ForeignClipboard.h"

#ifdef ORVANE_HAVE_XTEST
// The X headers' macros (None, Bool ...) clash with Qt's names: they come last.
#include <QtGui/qguiapplication_platform.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <QGuiApplication>
#include <climits>
#include <functional>
#include <memory>

namespace platform {

namespace {

// A connection of our own: Qt's event thread would take the replies meant for us.
using DisplayHandle = std::unique_ptr<Display, int (*)(Display*)>;

DisplayHandle openOwnDisplay() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  Display* shared = x11 ? x11->display() : nullptr;
  if (!shared) return {nullptr, XCloseDisplay};
  return {XOpenDisplay(DisplayString(shared)), XCloseDisplay};
}

// The next event that `wanted` accepts; false when none comes within `quietMs`.
bool waitForEvent(Display* display, const std::function<bool(const XEvent&)>& wanted, int quietMs, XEvent& event) {
  for (;;) {
    while (XPending(display) > 0) {
      XNextEvent(display, &event);
      if (wanted(event)) return true;
    }
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    if (poll(&connection, 1, quietMs) <= 0) return false;
  }
}

struct PropertyValue {
  Atom type = 0;
  int format = 0;
  QByteArray bytes;
};

// Reads the whole property and deletes it (which tells an incremental owner to go on).
std::optional<PropertyValue> takeProperty(Display* display, Window window, Atom property) {
  Atom type = 0;
  int format = 0;
  unsigned long items = 0;
  unsigned long bytesAfter = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, property, 0, LONG_MAX / 4, True, AnyPropertyType, &type, &format, &items,
                         &bytesAfter, &data) != Success)
    return std::nullopt;
  PropertyValue value{type, format, {}};
  if (data && format == 8) value.bytes = QByteArray(reinterpret_cast<const char*>(data), qsizetype(items));
  if (data) XFree(data);
  return value;
}

// The pieces of an incremental transfer, until the owner's empty piece.
std::optional<QByteArray> takeIncrementally(Display* display, Window window, Atom property, int quietMs) {
  QByteArray whole;
  for (;;) {
    XEvent event;
    const bool arrived = waitForEvent(
        display,
        [&](const XEvent& e) {
          return e.type == PropertyNotify && e.xproperty.window == window && e.xproperty.atom == property &&
                 e.xproperty.state == PropertyNewValue;
        },
        quietMs, event);
    if (!arrived) return std::nullopt;
    const std::optional<PropertyValue> piece = takeProperty(display, window, property);
    if (!piece || piece->format != 8) return std::nullopt;
    if (piece->bytes.isEmpty()) return whole;
    whole += piece->bytes;
  }
}

}  // namespace

std::optional<QByteArray> foreignSelectionUtf8(QClipboard::Mode mode, int quietMs) {
  if (mode == QClipboard::FindBuffer) return std::nullopt;
  DisplayHandle display = openOwnDisplay();
  if (!display) return std::nullopt;
  Display* d = display.get();
  const Atom selection = mode == QClipboard::Selection ? XA_PRIMARY : XInternAtom(d, "CLIPBOARD", False);
  if (XGetSelectionOwner(d, selection) == 0) return std::nullopt;
  const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
  const Atom incr = XInternAtom(d, "INCR", False);
  const Atom property = XInternAtom(d, "ORVANE_PASTE", False);
  // Property changes are asked for before the request, so no piece can come unseen.
  const Window window = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
  XSelectInput(d, window, PropertyChangeMask);
  XConvertSelection(d, selection, utf8, property, window, CurrentTime);
  XFlush(d);

  XEvent event;
  const bool answered = waitForEvent(
      d, [&](const XEvent& e) { return e.type == SelectionNotify && e.xselection.requestor == window; }, quietMs,
      event);
  if (!answered || event.xselection.property == 0) return std::nullopt;
  const std::optional<PropertyValue> first = takeProperty(d, window, property);
  if (!first) return std::nullopt;
  if (first->type == incr) return takeIncrementally(d, window, property, quietMs);
  if (first->type != utf8 || first->format != 8) return std::nullopt;
  return first->bytes;
}

}  // namespace platform

#else

namespace platform {
std::optional<QByteArray> foreignSelectionUtf8(QClipboard::Mode, int) { return std::nullopt; }
}  // namespace platform

#endif
