#include "platform/PaletteIcon.h"

#include <QFile>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <cmath>

namespace platform {

namespace {

double relativeLuminance(const QColor& c) {
  auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// Graphics need 3:1 against what is behind them to be made out.
constexpr double kLeastContrast = 3.0;

// The pictures are drawn for light buttons; only on a dark palette (light text on dark
// buttons) is their ink changed.
bool isDark(const QPalette& palette) {
  return relativeLuminance(palette.color(QPalette::ButtonText)) > relativeLuminance(palette.color(QPalette::Button));
}

QByteArray recoloured(QByteArray svg, const QPalette& palette) {
  if (!isDark(palette)) return svg;
  const QColor background = palette.color(QPalette::Button);
  const QByteArray ink = palette.color(QPalette::ButtonText).name().toLatin1();
  static const QRegularExpression colour(QStringLiteral("#[0-9a-fA-F]{6}\\b"));
  const QString text = QString::fromUtf8(svg);
  QString out;
  qsizetype from = 0;
  for (auto it = colour.globalMatch(text); it.hasNext();) {
    const auto match = it.next();
    out += text.mid(from, match.capturedStart() - from);
    const QColor found(match.captured());
    out += contrastRatio(found, background) < kLeastContrast ? QString::fromLatin1(ink) : match.captured();
    from = match.capturedEnd();
  }
  out += text.mid(from);
  return out.toUtf8();
}

}  // namespace

double contrastRatio(const QColor& a, const QColor& b) {
  const double la = relativeLuminance(a) + 0.05;
  const double lb = relativeLuminance(b) + 0.05;
  return la > lb ? la / lb : lb / la;
}

QIcon paletteIcon(const QString& path, const QPalette& palette) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QIcon();
  QSvgRenderer renderer(recoloured(file.readAll(), palette));
  if (!renderer.isValid()) return QIcon();
  QIcon icon;
  // Drawn at the sizes a toolbar asks for on normal and doubled screens.
  for (int size : {16, 24, 32, 48}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

}  // namespace platform
