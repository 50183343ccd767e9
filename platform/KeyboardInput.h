#pragma once
// Synthesised keyboard input: key presses and releases that reach whatever has the
// keyboard focus after the current command returns, as if typed. On X11 they go through
// the XTest extension; elsewhere they are posted to the focused widget. Tests install a
// recording fake.
#include <QList>
#include <Qt>

namespace platform {

struct SyntheticKey {
  Qt::Key key;
  bool down;
  bool operator==(const SyntheticKey&) const = default;
};

class KeyboardInput {
public:
  virtual ~KeyboardInput() = default;
  virtual void send(const QList<SyntheticKey>& keys) = 0;
};

KeyboardInput& keyboardInput();
// Installs another input; returns the previous one. nullptr restores the system's.
KeyboardInput* installKeyboardInput(KeyboardInput* input);

// Queues `keys` as events for the focused widget, keeping track of the modifier keys held.
void postKeysToFocusWidget(const QList<SyntheticKey>& keys);

}  // namespace platform
