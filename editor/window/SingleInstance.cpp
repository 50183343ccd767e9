/*
 * Reads this start's command line into a StartRequest and, in a running window, opens the files
 * that later starts hand over. startRequest makes a relative name full from this process's working
 * folder, because the window that receives it may be working in another folder. takeHandedFiles
 * connects the channel's filesHandedOver signal to a handler that raises the window and then opens
 * the files once no modal dialog is active.
 */
#include "editor/window/SingleInstance.h"

#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <cerrno>

#include "editor/window/corvane.h"
#include "platform/AppError.h"
#include "platform/InstanceChannel.h"
#include "platform/NameBytes.h"

namespace orvane {

using namespace ::platform;

namespace {

constexpr int kModalRetryMs = 250;

QString workingFolder() {
  QByteArray folder(4096, Qt::Uninitialized);
  // getcwd fails with ERANGE when the buffer is too small, so the buffer doubles (4096, then 8192,
  // and so on) until the path fits. Any other error falls back to Qt's current path.
  while (::getcwd(folder.data(), size_t(folder.size())) == nullptr) {
    if (errno != ERANGE) return QDir::currentPath();
    folder.resize(folder.size() * 2);
  }
  return nameFromBytes(folder.constData());
}

QString fullPath(const QString& name) {
  // An empty name stays empty, meaning no file was named, and an absolute name is kept as given.
  if (name.isEmpty() || name.startsWith(QLatin1Char('/'))) return name;
  return QDir::cleanPath(workingFolder() + QLatin1Char('/') + name);
}

void bringToFront(TForm1& form) {
  form.setWindowState(form.windowState() & ~Qt::WindowMinimized);
  form.show();
  form.raise();
  form.activateWindow();
}

// A question or dialog the user has open is answered first; the files wait for it.
void openWhenNoDialogIsOpen(TForm1* form, const QStringList& files) {
  if (QApplication::activeModalWidget()) {
    // The check runs again every 250 ms for as long as any modal widget is active.
    QTimer::singleShot(kModalRetryMs, form, [form, files] { openWhenNoDialogIsOpen(form, files); });
    return;
  }
  for (const QString& file : files) runGuarded([&] { form->openCommandLineFile(file); });
}

}  // namespace

StartRequest startRequest(int argc, char* argv[]) {
  StartRequest request;
  int at = 1;
  if (at < argc && QByteArrayView(argv[at]) == "--new-instance") {
    request.newInstance = true;
    ++at;
  }
  if (at < argc) request.file = fullPath(nameFromBytes(argv[at]));
  return request;
}

void takeHandedFiles(TForm1& form, InstanceChannel& channel) {
  QObject::connect(&channel, &InstanceChannel::filesHandedOver, &form, [&form](const QStringList& files) {
    bringToFront(form);
    openWhenNoDialogIsOpen(&form, files);
  });
}

}  // namespace orvane
