#pragma once
// The transfers of the FTP window: downloads of the remote panel's chosen files and folders
// into the local panel's folder, uploads the other way, and a synchronisation's plan. Every
// one goes through the session's transfer queue, shown under the panels (name, size, state),
// with the bar of the whole queue (percent, speed, time left), Cancel for all (also Esc) and
// "Cancel File" for the chosen rows (also Del). Like the panels it speaks only the
// remote-folder interface.
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>

#include "ftp/engine/SiteTransfers.h"
#include "ftp/window/TransferMeter.h"

class QProgressBar;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace pelftp {

class LocalPanel;
class PanelHost;
class RemotePanel;

// The queue's columns.
enum QueueColumn { QueueName, QueueSize, QueueState };

// What the queue's row says of a job: "Waiting", "Uploading 42%", "Done", "Failed: why" ...
QString jobStateText(const engine::TransferJob& job);

class Transfers : public QWidget {
  Q_OBJECT
public:
  Transfers(PanelHost& host, LocalPanel& local, RemotePanel& remote, QWidget* parent);
  ~Transfers() override;

  // The queue: one row per job, in the order they run.
  QTreeWidget* lvQueue = nullptr;
  // Cancels the chosen rows' jobs (also Del in the queue): a waiting one is skipped, the
  // running one stops, the rest go on.
  QPushButton* btnCancelJob = nullptr;
  // Percent, speed and time left of the whole queue.
  QProgressBar* pbTransfer = nullptr;
  // Stops the queue (also Esc); the session stays. Enabled only while the queue runs.
  QPushButton* btnCancelTransfer = nullptr;

  void btnXferRemoteClick();
  void BtnXferLocalClick();
  void btnCancelTransferClick();
  void btnCancelJobClick();

  // A session begins: a queue of its own replaces the last one; `stateFile` keeps the parts
  // of stopped transfers, `record` what was uploaded (may be null).
  void setSession(engine::RemoteFolder* session, const QString& stateFile = QString(),
                  engine::UploadRecord* record = nullptr);
  engine::TransferQueue* queue() const { return m_queue.get(); }
  // Runs a synchronisation: the plan's jobs through the queue, then a summary line. Raises
  // the first failure's words when a job failed.
  void synchronize(const engine::SyncPlan& plan, const engine::SyncOptions& options);
  // True while the queue runs.
  bool running() const { return m_running; }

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
  // How one run of the queue ended.
  struct Outcome {
    int done = 0;
    int failed = 0;
    int cancelled = 0;
    QString firstError;  // the first failed job's words
  };
  void createControls();
  engine::TransferQueue& requireQueue();
  // A fresh queue for a command (the rows of what ended before go): the one to fill.
  engine::TransferQueue& startBatch();
  // Runs the queue with Cancel on; `stopOnFailure` cancels what is left after a failure (a
  // command of the panels stops at the file that failed). Restores the bar afterwards.
  Outcome runQueue(bool stopOnFailure);
  // What the status area says of the uploads that did not end (and which temporary files the
  // next connection must remove).
  void reportStoppedUploads(const Outcome& outcome);
  void rebuildRows();
  void makeQueue();
  void saveUploadRecord();
  // Back in the server's folder `folder` (the remote panel's) after the queue walked others.
  void returnToFolder(const QString& folder);
  void showJob(int index);
  void jobChanged(int index);
  void updateCancelJobButton();

  PanelHost& m_host;
  LocalPanel& m_local;
  RemotePanel& m_remote;
  QPointer<engine::RemoteFolder> m_session;
  std::unique_ptr<engine::TransferQueue> m_queue;
  engine::UploadRecord* m_record = nullptr;
  QString m_stateFile;
  TransferMeter m_meter;
  bool m_uploading = false;
  bool m_running = false;
  bool m_stopOnFailure = false;
  int m_runningJob = -1;  // id of the job that runs
  Outcome m_outcome;
  QString m_sessionHost;
  struct LeftoverUpload {
    QString host;
    QString path;  // full path on the server
  };
  QList<LeftoverUpload> m_leftoverUploads;
};

}  // namespace pelftp
