#include "platform/UiServices.h"

#include "platform/QtUiServices.h"
#include "platform/ServiceSlot.h"

namespace platform {

namespace {
ServiceSlot<UiServices> g_services;

UiServices& qtServices() {
  static QtUiServices services;
  return services;
}
}  // namespace

UiServices& ui() { return g_services.current(qtServices()); }

UiServices* installUi(UiServices* services) { return g_services.install(services); }

QStringList filterPatterns(const QString& classicPatterns) {
  QStringList patterns;
  for (const QString& p : classicPatterns.split(QLatin1Char(';'), Qt::SkipEmptyParts))
    patterns << (p.trimmed() == QLatin1String("*.*") ? QStringLiteral("*") : p.trimmed());
  return patterns;
}

namespace {
// The caption without a pattern list of its own at its end ("HTML files (*.html)" gives
// "HTML files"): Qt shows the list it is given, so a second one would show twice.
QString captionWithoutPatterns(const QString& caption) {
  const QString t = caption.trimmed();
  const qsizetype open = t.lastIndexOf(QLatin1Char('('));
  if (open <= 0 || !t.endsWith(QLatin1Char(')'))) return t;
  return t.left(open).trimmed();
}
}  // namespace

QStringList qtFilterList(const QString& classicFilter) {
  QStringList result;
  const QStringList parts = classicFilter.split(QLatin1Char('|'));
  for (int i = 0; i + 1 < parts.size(); i += 2)
    result << QStringLiteral("%1 (%2)").arg(captionWithoutPatterns(parts.at(i)),
                                            filterPatterns(parts.at(i + 1)).join(QLatin1Char(' ')));
  return result;
}

}  // namespace platform
