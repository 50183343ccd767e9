#pragma once
// Opens a page in a new window of the web browser (Debian's x-www-browser when it is
// installed, else the desktop's default browser). Tests install a recording fake.
#include <QString>

namespace platform {

class BrowserLauncher {
public:
  virtual ~BrowserLauncher() = default;
  // Starts a new browser window on `url`. On failure returns false with the system's
  // error text in `error`.
  virtual bool openInNewWindow(const QString& url, QString* error) = 0;
};

BrowserLauncher& browserLauncher();
// Installs another launcher; returns the previous one. nullptr restores the desktop's.
BrowserLauncher* installBrowserLauncher(BrowserLauncher* launcher);

}  // namespace platform
