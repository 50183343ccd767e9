#pragma once
// The texts the file commands of both panels show (questions, prompts, status lines) and the
// rules for names that cross from the server to the local disk. Pure functions, no widgets.
#include <QString>

namespace pelftp {

// "Delete Directory \"{what}\"?": the local panel names the full path, the remote one the name.
QString deleteDirectoryQuestion(const QString& what);
// "Delete File \"{name}\"?"
QString deleteFileQuestion(const QString& name);
// Prompt for a local folder's new name: "New name for Directory \"{name}\"".
QString localDirectoryRenamePrompt(const QString& name);
// Prompt for a local file's new name: " New name for file \"{name}\"" (with its leading blank).
QString localFileRenamePrompt(const QString& name);
// Prompt for a remote file's new name: "New name for \"{name}\"?".
QString remoteFileRenamePrompt(const QString& name);
// Status line before each upload: "Uploading \"{name}\"".
QString uploadingLine(const QString& name);

// `folder` joined with `name` by one native separator.
QString joinLocalPath(const QString& folder, const QString& name);

// Why a name from the server must not become a local file name ("" when it may): a name
// holding a separator or naming "." or ".." would land outside the local folder or on it.
QString unsafeLocalNameReason(const QString& name);

}  // namespace pelftp
