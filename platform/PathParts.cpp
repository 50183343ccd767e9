#include "platform/PathParts.h"

#include <QDir>
#include <QUrl>

namespace platform {

namespace {
qsizetype lastSeparator(const QString& path) {
  return qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
}
}  // namespace

QString fileNamePart(const QString& path) { return path.mid(lastSeparator(path) + 1); }

QString folderPart(const QString& path) { return path.left(lastSeparator(path) + 1); }

QString extensionPart(const QString& path) {
  const QString name = fileNamePart(path);
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  return dot < 0 ? QString() : name.mid(dot);
}

QString withTrailingSeparator(const QString& folder) {
  if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))) return folder;
  return folder + QDir::separator();
}

QString fileUrl(const QString& path) {
  QString p = path;
  p.replace(QLatin1Char('\\'), QLatin1Char('/'));
  // "file://" + "/abs" gives the three-slash form; a drive path "C:/x" needs the third.
  if (!p.startsWith(QLatin1Char('/'))) p.prepend(QLatin1Char('/'));
  // Encoded, so that "%", "#" and "?" in a name stay part of the path.
  return QUrl::fromLocalFile(p).toString(QUrl::FullyEncoded);
}

}  // namespace platform
