#include "editor/core/myutils.h"

#include <QStringList>
#include <array>
#include <utility>

namespace orvane {

using namespace ::platform;

namespace {

bool isSeparator(QChar c) { return c == QLatin1Char('\\') || c == QLatin1Char('/'); }

// Position of the last separator or colon ending the folder part, or -1.
qsizetype folderEnd(const QString& path) {
  for (qsizetype i = path.size() - 1; i >= 0; --i)
    if (isSeparator(path[i]) || path[i] == QLatin1Char(':')) return i;
  return -1;
}

// The folder components of `path` behind its drive: "C:\web\site\x.html" gives web, site.
QStringList folderComponents(const QString& path) {
  QString folder = path.left(folderEnd(path) + 1).mid(pathDrive(path).size());
  if (!folder.isEmpty() && isSeparator(folder.front())) folder.remove(0, 1);
  QStringList parts;
  QString part;
  for (const QChar c : folder) {
    if (isSeparator(c)) {
      parts << part;
      part.clear();
    } else {
      part += c;
    }
  }
  return parts;  // the text behind the last separator is empty and no component
}

struct NamedColor {
  TColor value;
  const char* name;
};

// The named colour values: the 16 standard colours, the 25 display colours of the
// desktop theme, and "no colour".
constexpr std::array<NamedColor, 42> kNamedColors{{
    {0x000000, "clBlack"},
    {0x000080, "clMaroon"},
    {0x008000, "clGreen"},
    {0x008080, "clOlive"},
    {0x800000, "clNavy"},
    {0x800080, "clPurple"},
    {0x808000, "clTeal"},
    {0x808080, "clGray"},
    {0xC0C0C0, "clSilver"},
    {0x0000FF, "clRed"},
    {0x00FF00, "clLime"},
    {0x00FFFF, "clYellow"},
    {0xFF0000, "clBlue"},
    {0xFF00FF, "clFuchsia"},
    {0xFFFF00, "clAqua"},
    {0xFFFFFF, "clWhite"},
    {0x80000000, "clScrollBar"},
    {0x80000001, "clBackground"},
    {0x80000002, "clActiveCaption"},
    {0x80000003, "clInactiveCaption"},
    {0x80000004, "clMenu"},
    {0x80000005, "clWindow"},
    {0x80000006, "clWindowFrame"},
    {0x80000007, "clMenuText"},
    {0x80000008, "clWindowText"},
    {0x80000009, "clCaptionText"},
    {0x8000000A, "clActiveBorder"},
    {0x8000000B, "clInactiveBorder"},
    {0x8000000C, "clAppWorkSpace"},
    {0x8000000D, "clHighlight"},
    {0x8000000E, "clHighlightText"},
    {0x8000000F, "clBtnFace"},
    {0x80000010, "clBtnShadow"},
    {0x80000011, "clGrayText"},
    {0x80000012, "clBtnText"},
    {0x80000013, "clInactiveCaptionText"},
    {0x80000014, "clBtnHighlight"},
    {0x80000015, "cl3DDkShadow"},
    {0x80000016, "cl3DLight"},
    {0x80000017, "clInfoText"},
    {0x80000018, "clInfoBk"},
    {0x1FFFFFFF, "clNone"},
}};

}  // namespace

QString BeforeDoubleDot(const QString& entry) {
  const qsizetype at = entry.lastIndexOf(QLatin1String(".."));
  return at < 0 ? entry : entry.left(at);
}

QString AfterDoubleDot(const QString& entry) {
  const qsizetype at = entry.lastIndexOf(QLatin1String(".."));
  return at < 0 ? QString() : entry.mid(at + 2);
}

QString pathDrive(const QString& path) {
  if (path.size() >= 2 && path[1] == QLatin1Char(':') && path[0].isLetter()) return path.left(2);
  if (path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1])) {
    // "\\server\share": up to the separator behind the share name.
    qsizetype i = 2;
    while (i < path.size() && !isSeparator(path[i])) ++i;  // server
    if (i >= path.size()) return path;
    ++i;
    while (i < path.size() && !isSeparator(path[i])) ++i;  // share
    return path.left(i);
  }
  return QString();
}

QString RelativeUrl(const QString& base, const QString& target) {
  QString result;
  // A base without a folder (no document path yet) shares no folder with the target, so
  // the target stays whole; on POSIX, where paths have no drive, that keeps its root "/".
  const bool baseHasFolder = folderEnd(base) >= 0;
  if (!baseHasFolder || QString::compare(pathDrive(base), pathDrive(target), Qt::CaseInsensitive) != 0) {
    result = target;
  } else {
    const QStringList from = folderComponents(base);
    const QStringList to = folderComponents(target);
    qsizetype shared = 0;
    while (shared < from.size() && shared < to.size() &&
           QString::compare(from[shared], to[shared], Qt::CaseInsensitive) == 0)
      ++shared;
    for (qsizetype i = shared; i < from.size(); ++i) result += QLatin1String("../");
    for (qsizetype i = shared; i < to.size(); ++i) result += to[i] + QLatin1Char('/');
    result += target.mid(folderEnd(target) + 1);
  }
  result.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return result;
}

QString ColorToHtml(TColor color) {
  for (const NamedColor& c : kNamedColors)
    if (c.value == color) return QString::fromLatin1(c.name).mid(2).toLower();
  return QStringLiteral("#%1%2%3")
      .arg(color & 0xFF, 2, 16, QLatin1Char('0'))
      .arg((color >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
      .arg((color >> 16) & 0xFF, 2, 16, QLatin1Char('0'))
      .toUpper();
}

}  // namespace orvane
