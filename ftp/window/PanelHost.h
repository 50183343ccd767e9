#pragma once
// What the FTP window's panels and transfers see of the window that composes them: the
// status area, the session of the moment (as a remote folder, never as a protocol) and the
// one way commands run, so that every error reaches the user the same way.
#include <QAbstractButton>
#include <QGuiApplication>
#include <QListWidget>
#include <QString>
#include <functional>

namespace pelftp {

namespace engine {
class RemoteFolder;
}  // namespace engine

class PanelHost {
public:
  virtual ~PanelHost() = default;

  // Appends one line to the status area; clearStatus() empties it.
  virtual void appendStatus(const QString& text) = 0;
  virtual void clearStatus() = 0;
  // The session made by the last Connect (null before one).
  virtual engine::RemoteFolder* session() const = 0;
  virtual bool isConnected() const = 0;
  // When the session still waits for the server, writes a status line and returns true: the
  // caller must not start another exchange.
  virtual bool refuseWhileBusy() = 0;
  // Runs one command: errors go to the error box, a cancelled operation shows none, a refused
  // one (busy) its status line. False when it stopped on an error.
  virtual bool runCommand(const std::function<void()>& command) = 0;
  // Whether uploads go to a temporary name first (the Connect dialog's choice).
  virtual bool uploadsViaTemporaryName() const = 0;
};

// Wires a button to a handler of `owner`, run through the host's command handling.
template <class Owner>
void connectClick(PanelHost& host, QAbstractButton* button, Owner* owner, void (Owner::*handler)()) {
  QObject::connect(button, &QAbstractButton::clicked, owner,
                   [&host, owner, handler] { host.runCommand([owner, handler] { (owner->*handler)(); }); });
}

// Runs `handler` when the user chooses in `list`, by mouse or by keyboard (not when the
// program changes the list's choice itself).
template <class Owner>
void connectChoice(PanelHost& host, QListWidget* list, Owner* owner, void (Owner::*handler)()) {
  auto run = [&host, owner, handler] { host.runCommand([owner, handler] { (owner->*handler)(); }); };
  QObject::connect(list, &QListWidget::itemClicked, owner, run);
  // Keyboard choices: the list has the focus and no mouse button is down (a mouse choice
  // arrives through itemClicked). The handlers are idempotent, so an overlap does no harm.
  QObject::connect(list, &QListWidget::itemSelectionChanged, owner, [list, run] {
    if (list->hasFocus() && QGuiApplication::mouseButtons() == Qt::NoButton) run();
  });
}

}  // namespace pelftp
