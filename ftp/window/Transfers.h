#pragma once
// The transfers of the FTP window: downloads of the remote panel's chosen files into the
// local panel's folder, uploads the other way, and the row under the status area with the
// progress bar and its Cancel button. Like the panels it speaks only the remote-folder
// interface.
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

#include "ftp/window/TransferMeter.h"

class QProgressBar;
class QPushButton;

namespace pelftp {

class LocalPanel;
class PanelHost;
class RemotePanel;

class Transfers : public QWidget {
  Q_OBJECT
public:
  Transfers(PanelHost& host, LocalPanel& local, RemotePanel& remote, QWidget* parent);

  // Percent, speed and time left of the file being transferred.
  QProgressBar* pbTransfer = nullptr;
  // Stops the transfer in progress (also Esc); the session stays. Enabled only during one.
  QPushButton* btnCancelTransfer = nullptr;

  void btnXferRemoteClick();
  void BtnXferLocalClick();
  void btnCancelTransferClick();

  // True while an upload runs (its progress is bytes sent), false for a download.
  bool uploading() const { return m_uploading; }
  // Shows `done` of `total` bytes in the bar, with speed and time left.
  void showTransferProgress(qint64 done, qint64 total);
  // The bar as before any transfer: no percent, speed or time left.
  void resetTransferBar();
  // A session begins: deletes the temporary files that uploads stopped by a lost connection
  // left on its host, saying what became of each.
  void removeLeftoverUploads();
  // The host the session of the moment is connected to (for the uploads it leaves behind).
  void setSessionHost(const QString& host) { m_sessionHost = host; }

private:
  // Runs one file's transfer with the Cancel button enabled; one that does not complete
  // leaves an empty bar behind.
  void runTransfer(const std::function<void()>& transfer);

  PanelHost& m_host;
  LocalPanel& m_local;
  RemotePanel& m_remote;
  TransferMeter m_meter;
  bool m_uploading = false;
  QString m_sessionHost;
  struct LeftoverUpload {
    QString host;
    QString path;  // full path on the server
  };
  QList<LeftoverUpload> m_leftoverUploads;
};

}  // namespace pelftp
