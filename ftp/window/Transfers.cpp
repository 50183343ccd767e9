#include "ftp/window/Transfers.h"

#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QShortcut>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "ftp/engine/RemoteFolder.h"
#include "ftp/engine/UploadNames.h"
#include "ftp/window/FileCommandTexts.h"
#include "ftp/window/LocalPanel.h"
#include "ftp/window/PanelHost.h"
#include "ftp/window/RemotePanel.h"
#include "platform/FileSystemControls.h"
#include "platform/NameBytes.h"
#include "platform/PathParts.h"
#include "platform/UiServices.h"
#include "platform/WaitCursor.h"

namespace pelftp {

using namespace ::platform;
using engine::RemoteCancelled;
using engine::RemoteError;
using engine::TransferJob;
using engine::TransferKind;
using engine::TransferState;

namespace {

constexpr int kJobIdRole = Qt::UserRole + 1;

qint64 steadyMs() {
  static QElapsedTimer clock;
  if (!clock.isValid()) clock.start();
  return clock.elapsed();
}

// `name` in the server's folder `folder`.
QString remotePath(const QString& folder, const QString& name) {
  return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

// What became of the remote file when an upload stopped.
QString uploadStoppedLine(const QString& remoteName, bool viaTemporaryName, bool stillConnected) {
  const QString name = visibleName(remoteName);
  const QString stopped = stillConnected ? QStringLiteral("Upload of \"%1\" stopped").arg(name)
                                         : QStringLiteral("Upload of \"%1\" stopped: disconnected").arg(name);
  if (!viaTemporaryName)
    return stopped + QStringLiteral("; the file \"%1\" on the server is incomplete or missing").arg(name);
  if (stillConnected) return stopped + QStringLiteral("; the file \"%1\" on the server is unchanged").arg(name);
  return stopped +
         QStringLiteral("; the file \"%1\" on the server is unchanged, an incomplete copy may remain as \"%2\"")
             .arg(name, visibleName(engine::temporaryUploadName(remoteName)));
}

// The job's path as the author knows it: on the server for what goes there, on the disk for
// what comes here.
QString jobPath(const TransferJob& job) {
  return job.kind == TransferKind::Download ? job.localPath : visibleName(job.remotePath);
}

// A file's name in the status lines: the last part of its remote path.
QString jobFileName(const TransferJob& job) {
  const qsizetype slash = job.remotePath.lastIndexOf(u'/');
  return slash < 0 ? job.remotePath : job.remotePath.mid(slash + 1);
}

QString sizeText(const TransferJob& job) {
  if (job.folder) return QStringLiteral("folder");
  if (job.size < 0) return QString();
  return QLocale().formattedDataSize(job.size, 1, QLocale::DataSizeTraditionalFormat);
}

bool ended(TransferState state) { return state != TransferState::Waiting && state != TransferState::Running; }

}  // namespace

QString jobStateText(const TransferJob& job) {
  switch (job.state) {
    case TransferState::Waiting:
      return QStringLiteral("Waiting");
    case TransferState::Running: {
      QString verb;
      switch (job.kind) {
        case TransferKind::Upload:
          verb = job.folder ? QStringLiteral("Making folder") : QStringLiteral("Uploading");
          break;
        case TransferKind::Download:
          verb = job.folder ? QStringLiteral("Making folder") : QStringLiteral("Downloading");
          break;
        case TransferKind::DeleteRemote:
          verb = QStringLiteral("Deleting");
          break;
      }
      if (job.size > 0 && !job.folder)
        verb += QStringLiteral(" %1%").arg(std::clamp<qint64>(job.done * 100 / job.size, 0, 100));
      return verb;
    }
    case TransferState::Done:
      return job.kind == TransferKind::DeleteRemote ? QStringLiteral("Deleted") : QStringLiteral("Done");
    case TransferState::Failed:
      return job.error.isEmpty() ? QStringLiteral("Failed") : QStringLiteral("Failed: ") + job.error;
    case TransferState::Cancelled:
      return QStringLiteral("Cancelled");
  }
  return QString();
}

Transfers::Transfers(PanelHost& host, LocalPanel& local, RemotePanel& remote, QWidget* parent)
    : QWidget(parent), m_host(host), m_local(local), m_remote(remote) {
  createControls();
  // Esc stops at once (a button's own shortcut clicks only after a short animation).
  connect(new QShortcut(QKeySequence(Qt::Key_Escape), parent), &QShortcut::activated, this, [this] {
    if (btnCancelTransfer->isEnabled()) btnCancelTransfer->click();
  });
  resetTransferBar();
  connectClick(m_host, m_remote.btnXferRemote, this, &Transfers::btnXferRemoteClick);
  connectClick(m_host, m_local.BtnXferLocal, this, &Transfers::BtnXferLocalClick);
}

Transfers::~Transfers() = default;

void Transfers::createControls() {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(2, 0, 2, 0);
  outer->setSpacing(2);
  lvQueue = new QTreeWidget(this);
  lvQueue->setObjectName(QStringLiteral("lvQueue"));
  lvQueue->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("State")});
  lvQueue->setRootIsDecorated(false);
  lvQueue->setUniformRowHeights(true);
  lvQueue->setSelectionMode(QAbstractItemView::ExtendedSelection);
  lvQueue->setFixedHeight(110);
  lvQueue->header()->setStretchLastSection(true);
  lvQueue->setColumnWidth(QueueName, 260);
  lvQueue->setColumnWidth(QueueSize, 80);
  outer->addWidget(lvQueue);

  auto* row = new QHBoxLayout;
  row->setSpacing(2);
  pbTransfer = new QProgressBar(this);
  pbTransfer->setObjectName(QStringLiteral("pbTransfer"));
  pbTransfer->setTextVisible(true);
  pbTransfer->setFixedHeight(18);
  btnCancelJob = new QPushButton(QStringLiteral("Cancel File"), this);
  btnCancelJob->setObjectName(QStringLiteral("btnCancelJob"));
  btnCancelJob->setToolTip(QStringLiteral("Cancel the chosen files of the queue (Del); the others go on"));
  btnCancelJob->setFixedHeight(18);
  btnCancelJob->setEnabled(false);
  btnCancelTransfer = new QPushButton(QStringLiteral("Cancel"), this);
  btnCancelTransfer->setObjectName(QStringLiteral("btnCancelTransfer"));
  btnCancelTransfer->setToolTip(QStringLiteral("Stop the transfer (Esc); the old files stay as they were"));
  btnCancelTransfer->setFixedHeight(18);
  btnCancelTransfer->setEnabled(false);
  row->addWidget(pbTransfer, 1);
  row->addWidget(btnCancelJob);
  row->addWidget(btnCancelTransfer);
  outer->addLayout(row);

  connect(btnCancelTransfer, &QPushButton::clicked, this, &Transfers::btnCancelTransferClick);
  connect(btnCancelJob, &QPushButton::clicked, this, &Transfers::btnCancelJobClick);
  connect(lvQueue, &QTreeWidget::itemSelectionChanged, this, &Transfers::updateCancelJobButton);
}

// ---------------------------------------------------------------- the bar

void Transfers::resetTransferBar() {
  m_meter.reset();
  pbTransfer->setRange(0, 100);
  pbTransfer->setValue(0);
  pbTransfer->setFormat(QString());
}

void Transfers::showTransferProgress(qint64 done, qint64 total) {
  m_meter.update(done, total, steadyMs());
  const int percent = m_meter.percent();
  if (percent < 0) {
    pbTransfer->setRange(0, 0);  // size unknown: a busy bar
  } else {
    pbTransfer->setRange(0, 100);
    pbTransfer->setValue(percent);
  }
  pbTransfer->setFormat(m_meter.text());
}

// ---------------------------------------------------------------- the queue

void Transfers::setSession(engine::RemoteFolder* session, const QString& stateFile, engine::UploadRecord* record) {
  if (m_queue) m_queue->disconnect(this);
  m_queue.reset();
  m_session = session;
  m_record = record;
  m_stateFile = stateFile;
  lvQueue->clear();
  if (session) makeQueue();
}

void Transfers::makeQueue() {
  if (m_queue) m_queue->disconnect(this);
  m_queue = std::make_unique<engine::TransferQueue>(*m_session);
  if (!m_stateFile.isEmpty()) m_queue->setStateFile(m_stateFile);
  m_queue->setUploadRecord(m_record);
  connect(m_queue.get(), &engine::TransferQueue::jobAdded, this, &Transfers::showJob);
  connect(m_queue.get(), &engine::TransferQueue::jobChanged, this, &Transfers::jobChanged);
  connect(m_queue.get(), &engine::TransferQueue::progress, this, &Transfers::showTransferProgress);
}

engine::TransferQueue& Transfers::requireQueue() {
  if (!m_host.session() || !m_queue) throw AppError(QStringLiteral("Not connected"));
  return *m_queue;
}

engine::TransferQueue& Transfers::startBatch() {
  requireQueue();
  // Each command gets a queue of its own: the server's folder may have changed since the
  // last (ChDir, another command), and what stopped is carried over by the state file.
  makeQueue();
  rebuildRows();
  m_outcome = Outcome();
  return *m_queue;
}

void Transfers::rebuildRows() {
  lvQueue->clear();
  if (!m_queue) return;
  for (int i = 0; i < m_queue->jobs().size(); ++i) showJob(i);
}

void Transfers::showJob(int index) {
  const TransferJob& job = m_queue->jobs().at(index);
  QTreeWidgetItem* item = lvQueue->topLevelItem(index);
  if (!item || item->data(QueueName, kJobIdRole).toInt() != job.id) {
    item = new QTreeWidgetItem;
    item->setData(QueueName, kJobIdRole, job.id);
    lvQueue->insertTopLevelItem(index, item);
  }
  item->setText(QueueName, jobPath(job));
  item->setToolTip(QueueName, job.localPath + QStringLiteral("  \u2194  ") + visibleName(job.remotePath));
  item->setText(QueueSize, sizeText(job));
  item->setTextAlignment(QueueSize, Qt::AlignRight | Qt::AlignVCenter);
  item->setText(QueueState, jobStateText(job));
  item->setToolTip(QueueState, job.error);
}

void Transfers::jobChanged(int index) {
  showJob(index);
  const TransferJob& job = m_queue->jobs().at(index);
  if (job.state == TransferState::Running && job.id != m_runningJob) {
    m_runningJob = job.id;
    m_uploading = job.kind == TransferKind::Upload;
    if (job.kind == TransferKind::Upload && !job.folder) m_host.appendStatus(uploadingLine(jobFileName(job)));
    lvQueue->scrollToItem(lvQueue->topLevelItem(index));
  }
  if (!ended(job.state)) return;
  if (job.id == m_runningJob) m_runningJob = -1;
  switch (job.state) {
    case TransferState::Done:
      ++m_outcome.done;
      break;
    case TransferState::Failed:
      ++m_outcome.failed;
      if (m_outcome.firstError.isEmpty()) m_outcome.firstError = job.error;
      // A command of the panels stops at the file that failed; the rest stay untouched.
      if (m_stopOnFailure) m_queue->cancelAll();
      break;
    default:
      ++m_outcome.cancelled;
      break;
  }
  updateCancelJobButton();
}

void Transfers::updateCancelJobButton() {
  bool any = false;
  if (m_queue)
    for (QTreeWidgetItem* item : lvQueue->selectedItems()) {
      const int index = lvQueue->indexOfTopLevelItem(item);
      if (index >= 0 && index < m_queue->jobs().size() && !ended(m_queue->jobs().at(index).state)) any = true;
    }
  btnCancelJob->setEnabled(any);
}

Transfers::Outcome Transfers::runQueue(bool stopOnFailure) {
  engine::TransferQueue& queue = requireQueue();
  // The queue walks the server's folders; the remote panel stays on its own.
  const QString remoteFolder = m_remote.currentFolder();
  const auto backToPanelFolder = qScopeGuard([this, remoteFolder] { returnToFolder(remoteFolder); });
  const QScopedValueRollback running(m_running, true);
  const QScopedValueRollback stopping(m_stopOnFailure, stopOnFailure);
  m_runningJob = -1;
  btnCancelTransfer->setEnabled(true);
  WaitCursor hourglass;
  try {
    queue.run();
  } catch (...) {
    btnCancelTransfer->setEnabled(false);
    resetTransferBar();
    updateCancelJobButton();
    saveUploadRecord();
    throw;
  }
  btnCancelTransfer->setEnabled(false);
  updateCancelJobButton();
  m_uploading = false;
  saveUploadRecord();
  // A queue that did not end whole leaves an empty bar behind.
  if (m_outcome.failed > 0 || m_outcome.cancelled > 0) resetTransferBar();
  // Cancel leaves the rest of the queue; the session goes on. After Disconnect there is
  // nothing more to say.
  if (m_outcome.cancelled > 0 && m_outcome.failed == 0 && m_host.isConnected())
    m_host.appendStatus(QStringLiteral("Transfer cancelled"));
  return m_outcome;
}

void Transfers::returnToFolder(const QString& folder) {
  engine::RemoteFolder* session = m_host.session();
  if (folder.isEmpty() || !session || !session->connected() || session->busy()) return;
  try {
    if (session->currentDir() != folder) session->changeDir(folder);
  } catch (const RemoteError& e) {
    m_host.appendStatus(e.message());
  }
}

void Transfers::saveUploadRecord() {
  if (!m_record) return;
  try {
    m_record->save();
  } catch (const AppError& e) {
    // The files went up; only the next comparison may send some again.
    m_host.appendStatus(e.message());
  }
}

void Transfers::reportStoppedUploads(const Outcome& outcome) {
  if (outcome.failed == 0 && outcome.cancelled == 0) return;
  const bool viaTemporaryName = m_host.uploadsViaTemporaryName();
  const bool connected = m_host.isConnected();
  for (const TransferJob& job : m_queue->jobs()) {
    // Only a file that had begun to move may have left something on the server.
    if (job.kind != TransferKind::Upload || job.folder || !ended(job.state) || job.state == TransferState::Done)
      continue;
    if (job.state == TransferState::Cancelled && job.done == 0) continue;
    m_host.appendStatus(uploadStoppedLine(jobFileName(job), viaTemporaryName, connected));
    // Without the session the temporary file could not be removed: the next connection to
    // this host does it.
    if (viaTemporaryName && !connected)
      m_leftoverUploads.append(
          {m_sessionHost, remotePath(folderPart(job.remotePath), engine::temporaryUploadName(jobFileName(job)))});
  }
}

// ---------------------------------------------------------------- the commands

void Transfers::btnXferRemoteClick() {
  if (m_host.refuseWhileBusy()) return;
  const QString folder = m_local.localFolder();
  const QString remoteFolder = m_remote.currentFolder();
  // A new queue for this command: no reference to the last one is kept.
  engine::TransferQueue& queue = startBatch();
  QStringList skipped;
  // Adding a folder lists the server's folders: the queue counts as running from here.
  m_running = true;
  auto notRunning = qScopeGuard([this] { m_running = false; });
  // Names and sizes taken first: a lost connection empties the lists while a file comes.
  for (const engine::RemoteEntry& entry : m_remote.chosenEntries()) {
    // The server's names never choose where a file lands: only plain names in the panel's folder.
    const QString unsafe = unsafeLocalNameReason(entry.name);
    if (!unsafe.isEmpty()) {
      skipped << QStringLiteral("Not downloaded: %1").arg(unsafe);
      continue;
    }
    queue.addDownload(entry, remotePath(remoteFolder, entry.name), joinLocalPath(folder, entry.name));
  }
  notRunning.dismiss();
  m_running = false;
  const Outcome outcome = runQueue(true);
  // Written after the transfers, whose progress lines empty the status area.
  for (const QString& line : skipped) m_host.appendStatus(line);
  if (outcome.failed > 0) throw AppError(outcome.firstError);
  if (outcome.cancelled > 0) return;
  m_local.btnRefreshLocalClick();
  ui().beep();
}

void Transfers::BtnXferLocalClick() {
  if (m_host.refuseWhileBusy()) return;
  const QString remoteFolder = m_remote.currentFolder();
  // A new queue for this command: no reference to the last one is kept.
  engine::TransferQueue& queue = startBatch();
  // Folders first, as the classic order put them before the files.
  for (const QString& path : m_local.chosenFolders() + m_local.chosenFiles())
    queue.addUpload(path, remotePath(remoteFolder, fileNamePart(path)));
  const Outcome outcome = runQueue(true);
  reportStoppedUploads(outcome);
  if (outcome.failed > 0) throw AppError(outcome.firstError);
  if (outcome.cancelled > 0) return;
  m_remote.readRemoteFolder();
}

void Transfers::synchronize(const engine::SyncPlan& plan, const engine::SyncOptions& options) {
  if (m_host.refuseWhileBusy()) return;
  // A new queue for this command: no reference to the last one is kept.
  engine::TransferQueue& queue = startBatch();
  engine::queuePlan(queue, plan, options);
  if (queue.jobs().isEmpty()) {
    m_host.appendStatus(QStringLiteral("Synchronize: nothing to send"));
    return;
  }
  // A site goes on past a file the server refuses; a lost connection ends it anyway.
  const Outcome outcome = runQueue(false);
  reportStoppedUploads(outcome);
  m_host.appendStatus(QStringLiteral("Synchronize: %1 done, %2 failed, %3 cancelled")
                          .arg(outcome.done)
                          .arg(outcome.failed)
                          .arg(outcome.cancelled));
  if (m_host.isConnected()) m_remote.readRemoteFolder();
  if (outcome.failed > 0)
    throw AppError(
        QStringLiteral("%1 of the site's files could not be sent: %2").arg(outcome.failed).arg(outcome.firstError));
}

void Transfers::btnCancelTransferClick() {
  // The queue stops the running job and skips the rest; the session stays.
  if (m_queue) m_queue->cancelAll();
}

void Transfers::btnCancelJobClick() {
  if (!m_queue) return;
  QList<int> ids;
  for (const QTreeWidgetItem* item : lvQueue->selectedItems()) ids << item->data(QueueName, kJobIdRole).toInt();
  for (int id : ids) m_queue->cancel(id);
  updateCancelJobButton();
}

void Transfers::removeLeftoverUploads() {
  for (qsizetype i = 0; i < m_leftoverUploads.size();) {
    if (m_leftoverUploads[i].host != m_sessionHost) {
      ++i;
      continue;
    }
    const QString path = m_leftoverUploads.takeAt(i).path;
    try {
      m_host.session()->deleteFile(path);
      m_host.appendStatus(QStringLiteral("Removed the incomplete upload \"%1\"").arg(visibleName(path)));
    } catch (const RemoteCancelled&) {
      throw;
    } catch (const RemoteError& e) {
      m_host.appendStatus(
          QStringLiteral("The incomplete upload \"%1\" stays on the server: %2").arg(visibleName(path), e.message()));
    }
  }
}

}  // namespace pelftp
