/*
 * Installs itself as the shell services for its lifetime and restores the previous ones
 * afterwards. Each URL, program start and folder is recorded, and `succeed` decides every call's
 * result.
 */
#pragma once
// Records what would have gone to the desktop shell.
#include <QStringList>

#include "platform/Shell.h"

using namespace platform;

class FakeShell : public ShellServices {
public:
  FakeShell() { m_previous = installShell(this); }
  ~FakeShell() override { installShell(m_previous); }

  QStringList openedUrls;
  QStringList startedPrograms;  // program followed by its arguments, joined with "|"
  QStringList openedFolders;
  bool succeed = true;

  bool openUrl(const QString& url) override {
    openedUrls << url;
    return succeed;
  }
  bool startProgram(const QString& program, const QStringList& arguments, QString* error) override {
    // Program "a" with arguments "-x" and "y" is recorded as "a|-x|y"; on failure a fixed error
    // text is written only when the caller passed a place for it.
    startedPrograms << (QStringList{program} + arguments).join(QLatin1Char('|'));
    if (!succeed && error) *error = QStringLiteral("No such file or directory");
    return succeed;
  }
  bool openFolder(const QString& folder) override {
    openedFolders << folder;
    return succeed;
  }

private:
  ShellServices* m_previous = nullptr;
};
