/*
 * Builds a hidden temporary name for an upload from its remote name, and recovers the remote name
 * from such a temporary name.
 */
#include "ftp/engine/UploadNames.h"

namespace pelftp::engine {

namespace {
const QString kTemporaryEnd = QStringLiteral(".pelftp-part");
}  // namespace

QString temporaryUploadName(const QString& remoteName) { return u'.' + remoteName + kTemporaryEnd; }

bool isTemporaryUploadName(const QString& name) { return name.startsWith(u'.') && name.endsWith(kTemporaryEnd); }

QString targetOfTemporaryName(const QString& name) {
  if (!isTemporaryUploadName(name)) return name;
  // Drops the leading dot and the ending: ".a.pelftp-part" (14 characters) gives mid(1, 14 - 1 -
  // 12), which is "a".
  return name.mid(1, name.size() - 1 - kTemporaryEnd.size());
}

}  // namespace pelftp::engine
