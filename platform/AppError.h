#pragma once
// Errors raised by the platform layer (a file that cannot be opened or created, a
// settings file that cannot be written, a text that is not a whole number ...).
// Commands let them through; the handler guard shows their text in the standard
// error box, as the application's general error handler would.
#include <QObject>
#include <QString>
#include <functional>
#include <stdexcept>
#include <type_traits>

class AppError : public std::runtime_error {
public:
  explicit AppError(const QString& message);
  QString message() const { return m_message; }

  static AppError cannotOpen(const QString& path);    // "Cannot open file %s"
  static AppError cannotCreate(const QString& path);  // "Cannot create file %s"
  static AppError cannotWrite(const QString& path);   // "Unable to write to %s"
  static AppError notAnInteger(const QString& text);  // "'%s' is not a valid integer value"

private:
  QString m_message;
};

// Runs one command; an AppError (or any std::exception) it raises stops it there and is
// shown in the error box. Returns false when the command stopped on an error.
bool runGuarded(const std::function<void()>& command);

// connect() whose slot runs under runGuarded, so an error it raises shows in the error box
// instead of escaping the event loop. `slot` is a member function of `context` or a callable;
// it takes the signal's leading arguments, as many as it declares, as with connect().
template <class Sender, class Signal, class Context, class Slot>
QMetaObject::Connection connectGuarded(Sender* sender, Signal signal, Context* context, Slot slot) {
  auto guarded = [context, slot](auto&&... args)
    requires(std::is_member_function_pointer_v<Slot> ? std::is_invocable_v<const Slot&, Context*, decltype(args)...>
                                                      : std::is_invocable_v<const Slot&, decltype(args)...>)
  {
    runGuarded([&] {
      if constexpr (std::is_member_function_pointer_v<Slot>)
        std::invoke(slot, context, std::forward<decltype(args)>(args)...);
      else
        std::invoke(slot, std::forward<decltype(args)>(args)...);
    });
  };
  return QObject::connect(sender, signal, context, std::move(guarded));
}

// Whole-number conversion of a dialog text, with the standard error on anything else.
int strToInt(const QString& text);
