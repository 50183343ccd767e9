#pragma once
// Uploads that should never leave a half-written file under the real name go to a hidden
// name beside it and are renamed when complete; every protocol uses the same names, so the
// window can tell a stopped upload's leftover in any listing.
#include <QString>

namespace pelftp::engine {

// ".name.pelftp-part" for "name".
QString temporaryUploadName(const QString& remoteName);
// Whether a listed name is one of those (an upload that stopped before its rename).
bool isTemporaryUploadName(const QString& name);
// "name" for ".name.pelftp-part" (the name itself when it is not one of those).
QString targetOfTemporaryName(const QString& name);

}  // namespace pelftp::engine
