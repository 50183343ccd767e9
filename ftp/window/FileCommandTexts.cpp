/*
 * Builds the texts that the file commands show, with each name quoted in its visible form. Also
 * joins local paths and checks whether a name from the server may become a local file name.
 */
#include "ftp/window/FileCommandTexts.h"

#include <QDir>

#include "platform/NameBytes.h"
#include "platform/PathParts.h"

namespace pelftp {

using namespace ::platform;

namespace {
// Names are quoted in their visible form: bytes that are not UTF-8 show as "\xE9".
QString quoted(const QString& text) { return QLatin1Char('"') + visibleName(text) + QLatin1Char('"'); }
}  // namespace

QString deleteDirectoryQuestion(const QString& what) {
  return QStringLiteral("Delete Directory ") + quoted(what) + QLatin1Char('?');
}

QString deleteFileQuestion(const QString& name) { return QStringLiteral("Delete File ") + quoted(name) + '?'; }

QString localDirectoryRenamePrompt(const QString& name) {
  return QStringLiteral("New name for Directory ") + quoted(name);
}

QString localFileRenamePrompt(const QString& name) { return QStringLiteral(" New name for file ") + quoted(name); }

QString remoteFileRenamePrompt(const QString& name) {
  return QStringLiteral("New name for ") + quoted(name) + QLatin1Char('?');
}

QString uploadingLine(const QString& name) { return QStringLiteral("Uploading ") + quoted(name); }

QString joinLocalPath(const QString& folder, const QString& name) {
  return withTrailingSeparator(QDir::toNativeSeparators(folder)) + name;
}

// The checks run in order, and the first one that matches gives the reason; an empty result means
// no check matched.
QString unsafeLocalNameReason(const QString& name) {
  if (name.isEmpty()) return QStringLiteral("the name is empty");
  // Only exactly "." and ".." are refused; names such as "..a" or "a.." pass this check.
  if (name == QLatin1String(".") || name == QLatin1String(".."))
    return QStringLiteral("%1 names a folder, not a file").arg(quoted(name));
  // Both '/' and '\' are refused, so "x/../y" and "x\y" cannot become paths under either separator
  // convention.
  if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
    return QStringLiteral("%1 holds a path separator").arg(quoted(name));
  // Once the name becomes bytes for the system, a NUL would cut it short.
  if (name.contains(QChar(0))) return QStringLiteral("the name holds a NUL character");
  return QString();
}

}  // namespace pelftp
