#pragma once
// Writing a document's bytes over a file so that no failure loses the old contents.
#include <QString>

namespace platform {

// Writes `length` bytes to `path`. Raises "Cannot create file %s" when the bytes could not
// all be written; the file then holds its old contents.
//
// Normally a temporary file in the same folder is written and moved over the target once
// complete, taking over the old file's permissions, group and (where allowed) owner. A file
// whose folder does not let us create files, or that has more than one hard link (whose
// other names must see the change), is written in place instead: its old bytes are kept
// first in a copy in the user's cache folder and put back if the write fails.
void writeDocumentFile(const QString& path, const char* data, qint64 length);

// The folder where in-place saves keep the old bytes while they write.
QString documentBackupFolder();

}  // namespace platform
