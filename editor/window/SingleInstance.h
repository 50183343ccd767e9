#pragma once
// One window per user and settings folder: a later start hands its file to the running
// window and ends, as the desktop's other editors do; "--new-instance" starts another.
#include <QString>
#include <QStringList>

namespace platform {
class InstanceChannel;
}

namespace orvane {

class TForm1;

// What a start was asked for on its command line: "[--new-instance] [file]".
struct StartRequest {
  bool newInstance = false;
  // The file as a full path, its bytes kept (NameBytes); "" when none was named.
  QString file;

  QStringList files() const { return file.isEmpty() ? QStringList() : QStringList{file}; }
};

// Reads the arguments as their bytes (what QApplication left of them: its own options are
// gone). A relative name is taken from the working folder of this start.
StartRequest startRequest(int argc, char* argv[]);

// Files that later starts hand over open in `form` as if named on its command line, and
// the window comes to the front.
void takeHandedFiles(TForm1& form, platform::InstanceChannel& channel);

}  // namespace orvane
