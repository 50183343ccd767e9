#include "platform/UiServices.h"

#include "platform/QtUiServices.h"
#include "platform/ServiceSlot.h"

namespace {
ServiceSlot<UiServices> g_services;

UiServices& qtServices() {
  static QtUiServices services;
  return services;
}
}  // namespace

UiServices& ui() { return g_services.current(qtServices()); }

UiServices* installUi(UiServices* services) { return g_services.install(services); }

QStringList qtFilterList(const QString& classicFilter) {
  QStringList result;
  const QStringList parts = classicFilter.split(QLatin1Char('|'));
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts.at(i + 1);
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    result << QStringLiteral("%1 (%2)").arg(parts.at(i), patterns);
  }
  return result;
}
