/*
 * Gives the main window its menu keys, status marks, disk watching, file drops and crash recovery,
 * and puts the restore offer off until the event loop runs.
 */
#include "editor/workspace/DesktopHabits.h"

#include <QTimer>

#include "editor/integration/ExternalFileDrops.h"
#include "editor/workspace/CrashRecovery.h"
#include "editor/workspace/DiskWatch.h"
#include "editor/workspace/DocumentStatusMarks.h"
#include "editor/workspace/MenuKeys.h"
#include "editor/workspace/corvane.h"
#include "platform/AppError.h"

void attachDesktopHabits(TForm1& form) {
  assignMenuKeys(form);
  new DocumentStatusMarks(&form);
  new DiskWatch(&form);
  new ExternalFileDrops(&form);
  auto* recovery = new CrashRecovery(&form);
  // The timer's context is `recovery`, so the queued offer is dropped if `recovery` is destroyed
  // before the loop turns.
  QTimer::singleShot(0, recovery, [recovery] { runGuarded([recovery] { recovery->offerRestore(); }); });
}
