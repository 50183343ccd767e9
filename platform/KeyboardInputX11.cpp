// The X11 side of the synthesised keyboard input, apart because the X headers' macros
// (KeyPress, None, Bool ...) clash with Qt's names.
#ifdef ORVANE_HAVE_XTEST
#include <QtGui/qguiapplication_platform.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <QGuiApplication>

#include "platform/KeyboardInput.h"

namespace platform {

namespace {
// Keysyms for the keys the synthetic input uses: left-hand modifiers, Home, End, F1 to F35,
// digits, and letters as their lowercase keysyms (Key_C gives XK_a + 2, XK_c). Any other key gives
// 0.
unsigned long keysymOf(Qt::Key key) {
  switch (key) {
    case Qt::Key_Control:
      return XK_Control_L;
    case Qt::Key_Shift:
      return XK_Shift_L;
    case Qt::Key_Alt:
      return XK_Alt_L;
    case Qt::Key_Meta:
      return XK_Super_L;
    case Qt::Key_Home:
      return XK_Home;
    case Qt::Key_End:
      return XK_End;
    default:
      if (key >= Qt::Key_F1 && key <= Qt::Key_F35) return XK_F1 + (key - Qt::Key_F1);
      if (key >= Qt::Key_A && key <= Qt::Key_Z) return XK_a + (key - Qt::Key_A);
      if (key >= Qt::Key_0 && key <= Qt::Key_9) return XK_0 + (key - Qt::Key_0);
      return 0;
  }
}

}  // namespace

bool sendKeysThroughXTest(const QList<SyntheticKey>& keys) {
  // Without a Qt application or an X11 connection there is no display. Returning false sends the
  // caller on to posted events.
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  Display* display = x11 ? x11->display() : nullptr;
  if (!display) return false;
  int event = 0, error = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(display, &event, &error, &major, &minor)) return false;
  for (const SyntheticKey& k : keys) {
    const KeyCode code = XKeysymToKeycode(display, keysymOf(k.key));
    // Every key is checked before any is sent, so a refusal never leaves part of a sequence, such
    // as a held modifier, at the X server.
    if (code == 0) return false;
  }
  for (const SyntheticKey& k : keys)
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, keysymOf(k.key)), k.down ? True : False, CurrentTime);
  // A single flush at the end pushes the whole sequence to the server now rather than at the next
  // request.
  XFlush(display);
  return true;
}
#endif

}  // namespace platform
