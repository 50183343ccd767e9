#include "editor/dialogs/ListBuilder.h"

#include <array>

namespace orvane {

Pieces buildOrderedList(int type, const QString& count, const QStringList& items) {
  static const std::array<const char*, 5> kTypes = {">", " type=A>", " type=a>", " type=I>", " type=i>"};
  Pieces out;
  out.texts << QStringLiteral("<OL") + QLatin1String(kTypes[qBound(0, type, 4)]) << QStringLiteral("\r\n");
  int n = 0;
  if (!toCount(count, n, out)) return out;
  for (int i = 0; i < n; ++i) out.texts << QStringLiteral("\t<LI>") + items.value(i) << QStringLiteral("\r\n");
  out.texts << QStringLiteral("</OL>\r\n");
  return out;
}

Pieces buildUnorderedList(BulletType type, const QString& count, const QStringList& items) {
  Pieces out;
  switch (type) {
    case BulletType::Disc:
      out.texts << QStringLiteral("<UL>\r\n");
      break;
    case BulletType::Circle:
      out.texts << QStringLiteral("<UL type=circle>\r\n");
      break;
    case BulletType::Square:
      out.texts << QStringLiteral("<UL type=square>\r\n");
      break;
  }
  int n = 0;
  if (!toCount(count, n, out)) return out;
  for (int i = 0; i < n; ++i) out.texts << QStringLiteral("\t<LI>") + items.value(i) + QStringLiteral("\r\n");
  out.texts << QStringLiteral("</UL>\r\n");
  return out;
}

}  // namespace orvane
