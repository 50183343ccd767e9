#pragma once
// What a call raised, as the user would be told: the message of the AppError it raised,
// "<cancelled>" for an FTP operation the user cancelled, or an empty text when it raised none.
#include <QString>
#include <functional>

#include "ftp/engine/FtpClient.h"
#include "platform/AppError.h"

using namespace platform;
using namespace pelftp::engine;

inline QString errorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const FtpCancelled&) {
    return QStringLiteral("<cancelled>");
  } catch (const AppError& e) {
    return e.message();
  }
  return QString();
}
