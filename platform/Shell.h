#pragma once
// The desktop shell's services: the open action for a file or an address, the start of a
// program, the file manager on a folder. Tests install a recording fake.
#include <QString>
#include <QStringList>

namespace platform {

class ShellServices {
public:
  virtual ~ShellServices() = default;
  // Opens `url` ("file://..." or an address) with the program the desktop associates with
  // it. Returns false when nothing could be started.
  virtual bool openUrl(const QString& url) = 0;
  // Starts `program` with `arguments`, not waiting for it. False when it could not start.
  virtual bool startProgram(const QString& program, const QStringList& arguments, QString* error = nullptr) = 0;
  // Shows `folder` in the desktop's file manager. False when that failed.
  virtual bool openFolder(const QString& folder) = 0;
};

// The services in force (the desktop's, unless a test installed others).
ShellServices& shell();
// Installs other services; returns the previous ones. nullptr restores the desktop's.
ShellServices* installShell(ShellServices* services);

}  // namespace platform
