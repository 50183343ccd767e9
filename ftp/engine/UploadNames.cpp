#include "ftp/engine/UploadNames.h"

namespace pelftp::engine {

namespace {
const QString kTemporaryEnd = QStringLiteral(".pelftp-part");
}  // namespace

QString temporaryUploadName(const QString& remoteName) { return u'.' + remoteName + kTemporaryEnd; }

bool isTemporaryUploadName(const QString& name) { return name.startsWith(u'.') && name.endsWith(kTemporaryEnd); }

}  // namespace pelftp::engine
