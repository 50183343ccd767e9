/*
 * An application-wide event filter takes the tool-tip event of each widget that has a hint and
 * shows that hint through plainHintMarkup, so Qt never guesses it to be rich text.
 */
#include "platform/PlainTextHints.h"

#include <QApplication>
#include <QHelpEvent>
#include <QPointer>
#include <QToolTip>
#include <QWidget>

namespace platform {

namespace {
class PlainTextHintFilter : public QObject {
public:
  using QObject::QObject;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::ToolTip || !watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    // Widgets that show hints of their own parts (menus, item views) answer the event themselves.
    if (widget->toolTip().isEmpty()) return false;
    const auto* help = static_cast<QHelpEvent*>(event);
    QToolTip::showText(help->globalPos(), plainHintMarkup(widget->toolTip()), widget, widget->rect(),
                       widget->toolTipDuration());
    // True ends the event here, so Qt does not also show the hint in its own way.
    return true;
  }
};
}  // namespace

QString plainHintMarkup(const QString& hint) {
  // "white-space:pre" keeps line breaks and runs of spaces, and the escaping turns "<" and "&"
  // into entities, so "<b>" shows as typed.
  return QStringLiteral("<p style=\"white-space:pre\">") + hint.toHtmlEscaped() + QStringLiteral("</p>");
}

void showHintsAsPlainText() {
  // The QPointer turns null if the application deletes the filter, so a later call installs a new
  // one.
  static QPointer<PlainTextHintFilter> installed;
  if (installed || !qApp) return;
  installed = new PlainTextHintFilter(qApp);
  qApp->installEventFilter(installed);
}

}  // namespace platform
