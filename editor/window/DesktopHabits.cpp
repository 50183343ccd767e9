/*
 * Attaches the editor's desktop pieces to the form as children of its window. It then queues the
 * start sequence, so that the recovery offer always comes before the command line's file is
 * opened.
 */
#include "editor/window/DesktopHabits.h"

#include <QTimer>

#include "editor/window/CrashRecovery.h"
#include "editor/window/DiskWatch.h"
#include "editor/window/DocumentStatusMarks.h"
#include "editor/window/ExternalFileDrops.h"
#include "editor/window/MenuKeys.h"
#include "editor/window/RecentFiles.h"
#include "editor/window/corvane.h"
#include "platform/AppError.h"

namespace orvane {

using namespace ::platform;

void attachDesktopHabits(TForm1& form, const QString& commandLineFile) {
  assignMenuKeys(form);
  new DocumentStatusMarks(&form);
  new DiskWatch(&form);
  new ExternalFileDrops(&form);
  new RecentFiles(&form);
  auto* recovery = new CrashRecovery(&form);
  // The zero-delay shot runs once control is back in the event loop, after this call returns. With
  // `recovery` as context, it is dropped if that object is destroyed first. `form` is captured by
  // reference and must outlive it.
  QTimer::singleShot(0, recovery, [&form, recovery, commandLineFile] {
    restoreThenOpenCommandLineFile(form, *recovery, commandLineFile);
  });
}

void restoreThenOpenCommandLineFile(TForm1& form, CrashRecovery& recovery, const QString& commandLineFile) {
  // The offer and the opening each run in their own runGuarded call. FormShow runs only after
  // offerRestore has returned, and only when a command line file was given.
  runGuarded([&recovery] { recovery.offerRestore(); });
  if (commandLineFile.isEmpty()) return;
  form.setCommandLineFile(commandLineFile);
  runGuarded([&form] { form.FormShow(); });
}

}  // namespace orvane
