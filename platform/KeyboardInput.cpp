/*
 * Sends synthetic key sequences either through XTest, when built with it and running on the xcb
 * platform, or by posting QKeyEvents to the focused widget. The input that keyboardInput returns
 * is held in a service slot, so another object can be installed in its place.
 * postKeysToFocusWidget tracks which modifiers are held, so that each posted event carries the
 * modifier flags in force at that point in the sequence.
 */
#include "platform/KeyboardInput.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWidget>

#include "platform/ServiceSlot.h"

namespace platform {

#ifdef ORVANE_HAVE_XTEST
// KeyboardInputX11.cpp: true when every key went to the X server.
bool sendKeysThroughXTest(const QList<SyntheticKey>& keys);
#endif

namespace {
// Maps the four modifier keys to their flag. Every other key gives NoModifier, which
// postKeysToFocusWidget takes to mean "not a modifier".
Qt::KeyboardModifier modifierOf(Qt::Key key) {
  switch (key) {
    case Qt::Key_Control:
      return Qt::ControlModifier;
    case Qt::Key_Shift:
      return Qt::ShiftModifier;
    case Qt::Key_Alt:
      return Qt::AltModifier;
    case Qt::Key_Meta:
      return Qt::MetaModifier;
    default:
      return Qt::NoModifier;
  }
}

class SystemKeyboardInput : public KeyboardInput {
public:
  void send(const QList<SyntheticKey>& keys) override {
#ifdef ORVANE_HAVE_XTEST
    // XTest is tried only on xcb. When it returns false it has sent nothing, so the whole sequence
    // is posted instead.
    if (QGuiApplication::platformName() == QLatin1String("xcb") && sendKeysThroughXTest(keys)) return;
#endif
    postKeysToFocusWidget(keys);
  }
};

ServiceSlot<KeyboardInput> g_input;
}  // namespace

void postKeysToFocusWidget(const QList<SyntheticKey>& keys) {
  QWidget* target = QApplication::focusWidget();
  // With no focused widget the keys are dropped.
  if (!target) return;
  Qt::KeyboardModifiers held = Qt::NoModifier;
  for (const SyntheticKey& k : keys) {
    const Qt::KeyboardModifier modifier = modifierOf(k.key);
    // A modifier's own press already carries it; its release no longer does.
    if (modifier != Qt::NoModifier) held.setFlag(modifier, k.down);
    // Example: Ctrl down, C down, C up, Ctrl up posts both C events with ControlModifier and the
    // final Ctrl release with no modifier.
    QCoreApplication::postEvent(target, new QKeyEvent(k.down ? QEvent::KeyPress : QEvent::KeyRelease, k.key, held));
  }
}

KeyboardInput& keyboardInput() {
  // A function-local static, so the system input exists on first call and is handed to the slot as
  // its fallback.
  static SystemKeyboardInput system;
  return g_input.current(system);
}

KeyboardInput* installKeyboardInput(KeyboardInput* input) { return g_input.install(input); }

}  // namespace platform
