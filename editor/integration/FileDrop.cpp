#include "editor/integration/FileDrop.h"

#include <QFile>

#include "editor/core/Crescendo.h"
#include "editor/core/ImgSize.h"
#include "editor/core/myutils.h"
#include "platform/AppError.h"
#include "platform/PathParts.h"

namespace orvane {

using namespace ::platform;

DropKind dropKindOf(const QString& e) {
  if (e == QLatin1String(".html") || e == QLatin1String(".htm") || e == QLatin1String(".shtml")) return DropKind::Link;
  if (e == QLatin1String(".jpg") || e == QLatin1String(".bmp") || e == QLatin1String(".gif") ||
      e == QLatin1String(".png"))
    return DropKind::Picture;
  if (e == QLatin1String(".au") || e == QLatin1String(".wav") || e == QLatin1String(".mid") ||
      e == QLatin1String(".aif"))
    return DropKind::Audio;
  return DropKind::Nothing;
}

QString dropRelativePath(const QString& documentPath, const QString& file) {
  if (file.isEmpty()) return QString();  // nothing chosen in the file list
  const QString base = documentPath.isEmpty() ? folderPart(file) : folderPart(documentPath);
  if (base.isEmpty()) {
    // A bare document name has no folder to count from: the whole path goes in.
    QString whole = file;
    return whole.replace(QLatin1Char('\\'), QLatin1Char('/'));
  }
  return RelativeUrl(base, file);
}

QString dropLinkOpen(const QString& path) { return QStringLiteral("<A href=\"%1\">").arg(path); }

QString dropLinkClose() { return QStringLiteral("</A>"); }

QString dropPictureTag(const QString& path, QSize size) {
  return QStringLiteral("<IMG src=\"%1\" width=%2 height=%3 border=0>").arg(path).arg(size.width()).arg(size.height());
}

QString dropAudioTag(const QString& path, int form) {
  switch (form) {
    case 0:
      return QStringLiteral("<EMBED src=\"%1\" width=0 height=0 autostart=true loop=1>").arg(path);
    case 2:
      return QStringLiteral("<EMBED type=\"music/crescendo\" song=\"%1\" pluginspage=\"%2\" width=200 height=55>")
          .arg(path, CrescendoPluginsPage);
    case 3:
      return dropLinkOpen(path);
    default:
      return QStringLiteral("<BGSOUND src=\"%1\">").arg(path);
  }
}

QString fileListLinkOpen(const QString& path) { return QStringLiteral("<A HREF=\"%1\">").arg(path); }

QSize pictureSizeOf(const QString& file, const QString& lowerExtension) {
  if (lowerExtension == QLatin1String(".gif")) {
    const ImageSize s = GetGifSize(file);
    return {s.width, s.height};
  }
  if (lowerExtension == QLatin1String(".png")) {
    const ImageSize s = GetPngSize(file);
    return {s.width, s.height};
  }
  // Read as what its extension says, from the header only: a photo of many megapixels is
  // measured without decoding it.
  const bool bitmap = lowerExtension == QLatin1String(".bmp");
  const std::optional<QSize> size = bitmap ? GetBmpSize(file) : GetJpegSize(file);
  if (!size)
    throw AppError(
        QStringLiteral("Invalid picture %1: %2")
            .arg(file, bitmap ? QStringLiteral("no bitmap header") : QStringLiteral("no JPEG frame header")));
  return *size;
}

QString browserUrl(const QString& path, bool twoSlashes) {
  // A POSIX path becomes a URL through its encoded form, so "%", "#" and "?" in a name
  // name that file instead of an escape, a fragment or a query.
  if (path.startsWith(QLatin1Char('/'))) return fileUrl(path);
  if (twoSlashes) return QStringLiteral("file://") + path;
  return QStringLiteral("file:///") + path;
}

QString openUrlRequestItem(const QString& url) { return url + QStringLiteral(",,0xFFFFFFFF,0x3,,,"); }

}  // namespace orvane
