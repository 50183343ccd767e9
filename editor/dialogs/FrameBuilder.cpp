#include "editor/dialogs/FrameBuilder.h"

#include "editor/core/myutils.h"
#include "platform/PathParts.h"

namespace orvane {

using namespace ::platform;

namespace {
QString blanks(int count) { return QString(count, QLatin1Char(' ')); }

QString line(const QString& text) { return text + QStringLiteral("\r\n"); }

QString frameset(const char* kind, const QString& first, bool border, int indent = 0) {
  return line(blanks(indent) + QStringLiteral("<FRAMESET ") + QLatin1String(kind) + QStringLiteral("=\"") + first +
              QStringLiteral(",*\"") + (border ? QStringLiteral(" border=0>") : QStringLiteral(">")));
}

QString endFrameset(int indent = 0) { return line(blanks(indent) + QStringLiteral("</FRAMESET>")); }
}  // namespace

const std::array<FrameLayout, 6>& frameLayouts() {
  static const std::array<FrameLayout, 6> layouts{{
      {QStringLiteral("2 Frame Horizontal"), 2, {}, QStringLiteral("50%"), {}, {}, {}},
      {QStringLiteral("2 Frame Vertical"), 2, QStringLiteral("50%"), {}, {}, {}, {}},
      {QStringLiteral("3 Frame"), 3, {}, QStringLiteral("20%"), QStringLiteral("50%"), {}, {}},
      {QStringLiteral("3 Frame Vert"), 3, QStringLiteral("50%"), {}, {}, QStringLiteral("50%"), {}},
      {QStringLiteral("4 Frame"), 4, {}, QStringLiteral("20%"), QStringLiteral("50%"), QStringLiteral("60%"), {}},
      {QStringLiteral("4 Frame Vert"), 4, QStringLiteral("50%"), QStringLiteral("50%"), {}, {}, QStringLiteral("50%")},
  }};
  return layouts;
}

int frameLayoutIndex(const QString& text) {
  const auto& layouts = frameLayouts();
  for (int i = 0; i < int(layouts.size()); ++i)
    if (layouts[i].name == text) return i;
  return -1;
}

QString frameLine(const FrameSlot& frame, int indent) {
  return line(blanks(indent) + QStringLiteral("<FRAME name=\"") + frame.name + QStringLiteral("\" src=\"") + frame.url +
              QStringLiteral("\" scrolling=\"") + frame.scrolling + QLatin1Char('"') +
              (frame.noResize ? QStringLiteral(" noresize") : QString()) + QLatin1Char('>'));
}

QStringList buildFrameset(const QString& layoutText, const FrameSlots& f) {
  const QString& w1 = f[0].width;
  const QString& h1 = f[0].height;
  const QString& w2 = f[1].width;
  switch (frameLayoutIndex(layoutText)) {
    case 0:
      return {frameset("rows", h1, true), frameLine(f[0], 5), frameLine(f[1], 5), endFrameset()};
    case 1:
      return {frameset("cols", w1, true), frameLine(f[0], 5), frameLine(f[1], 5), endFrameset()};
    case 2:
      return {frameset("rows", h1, true),
              frameLine(f[0], 5),
              frameset("cols", w2, false, 5),
              frameLine(f[1], 10),
              frameLine(f[2], 10),
              endFrameset(5),
              endFrameset()};
    case 3:
      return {frameset("cols", w1, true),
              frameLine(f[0], 5),
              frameset("rows", f[1].height, true, 5),
              frameLine(f[1], 10),
              frameLine(f[2], 10),
              endFrameset(5),
              endFrameset()};
    case 4:
      return {frameset("rows", h1 + QLatin1Char(',') + f[1].height, true),
              frameLine(f[0], 5),
              frameset("cols", w2, false, 5),
              frameLine(f[1], 10),
              frameLine(f[2], 10),
              endFrameset(5),
              frameLine(f[3], 5),
              endFrameset()};
    case 5:
      return {frameset("cols", w1, true),
              frameset("rows", h1, true, 5),
              frameLine(f[0], 10),
              frameLine(f[1], 10),
              endFrameset(5),
              frameset("rows", f[2].height, true, 5),
              frameLine(f[2], 10),
              frameLine(f[3], 10),
              endFrameset(5),
              endFrameset()};
    default:
      return {};
  }
}

QString FrameUrl(const QString& pickedName, const QString& documentPath, const QString& paneFolder) {
  QString target = pickedName;
  if (target.size() >= 2 && target.startsWith(QLatin1Char('"')) && target.endsWith(QLatin1Char('"')))
    target = target.mid(1, target.size() - 2);
  const QString base = documentPath.isEmpty() ? withTrailingSeparator(paneFolder) : documentPath;
  return RelativeUrl(base, target).toLower();
}

}  // namespace orvane
