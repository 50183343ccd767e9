#pragma once
// The keys people expect in a file transfer window: Ctrl+Q quits, F5 refreshes, Del
// deletes and F2 renames on the side that has the focus (in the queue Del cancels the chosen
// files), Ctrl+S synchronizes, Enter opens the remote folder chosen; and the title names the server while connected
// ("Pelko's FTP - ftp.example.org").
#include <QObject>

class QPushButton;

namespace pelftp {

class LocalPanel;
class RemotePanel;
class TForm1;

class FtpWindowKeys : public QObject {
  Q_OBJECT
public:
  explicit FtpWindowKeys(TForm1* form);

  // "Pelko's FTP", or "Pelko's FTP - host" while connected.
  QString windowTitle() const;

private:
  // Clicks the remote or the local button by where the focus is, if that button is enabled.
  void clickOnFocusedSide(QPushButton* remote, QPushButton* local);
  bool remoteSideHasFocus() const;
  void refreshTitle();
  LocalPanel& local() const;
  RemotePanel& remote() const;

  TForm1* m_form;
};

}  // namespace pelftp
