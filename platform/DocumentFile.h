#pragma once
// Writing a document's bytes over a file so that no failure loses the old contents.
#include <QByteArray>
#include <QList>
#include <QString>

namespace platform {

// Writes `length` bytes to `path`. Raises "Cannot create file %s" when the bytes could not
// all be written; the file then holds its old contents.
//
// Normally a temporary file in the same folder is written and moved over the target once
// complete, taking over the old file's permissions, group and (where allowed) owner. A file
// whose folder does not let us create files, or that has more than one hard link (whose
// other names must see the change), is written in place instead: its old bytes are kept
// first in a journal in the user's cache folder, put back if the write fails and removed
// once the write is complete. A journal left behind (the program was killed during the
// write) is found by interruptedSaves.
void writeDocumentFile(const QString& path, const char* data, qint64 length);

// The folder where in-place saves keep the old bytes while they write.
QString documentBackupFolder();

// A save in place that did not finish: the document's path and the journal holding the
// file's bytes from before that save.
struct InterruptedSave {
  QString path;
  QString backupFile;
};
// The journals of saves that ended without finishing, newest first (saves running now in
// this or another editor are not among them).
QList<InterruptedSave> interruptedSaves();
// The file's bytes from before the interrupted save. Raises "Cannot open file %s".
QByteArray interruptedSaveOldBytes(const InterruptedSave& save);
// Writes the old bytes back over the document, then drops the journal. Raises as
// writeDocumentFile; the journal then stays.
void restoreInterruptedSave(const InterruptedSave& save);
// Drops the journal: its old bytes are no longer wanted (or are kept elsewhere now).
void discardInterruptedSave(const InterruptedSave& save);

}  // namespace platform
