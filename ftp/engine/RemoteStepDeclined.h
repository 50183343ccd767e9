#pragma once
// A step failed the way the session offered to mend (FTP: the server refused the active data
// connection and the user did not switch to passive mode). The session itself is sound, so
// the window keeps it; message() is the server's refusal.
#include "ftp/engine/RemoteFolder.h"

namespace pelftp::engine {

class RemoteStepDeclined : public RemoteError {
public:
  using RemoteError::RemoteError;
};

}  // namespace pelftp::engine
