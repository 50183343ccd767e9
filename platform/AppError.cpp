#include "platform/AppError.h"

#include <climits>

#include "platform/NameBytes.h"
#include "platform/UiServices.h"

namespace platform {

AppError::AppError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}

// A name's bytes that are not UTF-8 are shown as "\xE9", never as broken characters.
AppError AppError::cannotOpen(const QString& path) {
  return AppError(QStringLiteral("Cannot open file %1").arg(visibleName(path)));
}
AppError AppError::cannotCreate(const QString& path) {
  return AppError(QStringLiteral("Cannot create file %1").arg(visibleName(path)));
}
AppError AppError::cannotWrite(const QString& path) {
  return AppError(QStringLiteral("Unable to write to %1").arg(visibleName(path)));
}
AppError AppError::notAnInteger(const QString& text) {
  return AppError(QStringLiteral("'%1' is not a valid integer value").arg(text));
}

bool runGuarded(const std::function<void()>& command) {
  try {
    command();
    return true;
  } catch (const AppError& e) {
    ui().showError(e.message());
  } catch (const std::exception& e) {
    ui().showError(QString::fromLocal8Bit(e.what()));
  }
  return false;
}

int strToInt(const QString& text) {
  // Like the classic conversion: leading blanks, an optional sign, then decimal digits or
  // a hexadecimal number written with "$" or "0x". Anything else is an error.
  QString t = text;
  while (t.startsWith(QLatin1Char(' '))) t.remove(0, 1);
  bool negative = false;
  if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
    negative = t.startsWith(QLatin1Char('-'));
    t.remove(0, 1);
  }
  int base = 10;
  if (t.startsWith(QLatin1Char('$'))) {
    base = 16;
    t.remove(0, 1);
  } else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
    base = 16;
    t.remove(0, 2);
  }
  bool ok = !t.isEmpty() && !t.startsWith(QLatin1Char('+')) && !t.startsWith(QLatin1Char('-'));
  for (const QChar c : t)
    if (c.isSpace()) ok = false;
  const qlonglong value = ok ? t.toLongLong(&ok, base) : 0;
  const qlonglong signedValue = negative ? -value : value;
  if (!ok || signedValue < INT_MIN || signedValue > INT_MAX) throw AppError::notAnInteger(text);
  return int(signedValue);
}

}  // namespace platform
