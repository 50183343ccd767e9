/*
 * Gives the cancel and busy errors their fixed texts, the messages the window receives.
 */
#include "ftp/engine/RemoteFolder.h"

namespace pelftp::engine {

RemoteCancelled::RemoteCancelled() : RemoteError(QStringLiteral("Operation cancelled")) {}
RemoteBusy::RemoteBusy() : RemoteError(QStringLiteral("Busy: another command is still waiting for the server")) {}

}  // namespace pelftp::engine
