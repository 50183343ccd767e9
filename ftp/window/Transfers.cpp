#include "ftp/window/Transfers.h"

#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QProgressBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QShortcut>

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

namespace {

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

}  // namespace

Transfers::Transfers(PanelHost& host, LocalPanel& local, RemotePanel& remote, QWidget* parent)
    : QWidget(parent), m_host(host), m_local(local), m_remote(remote) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  pbTransfer = new QProgressBar(this);
  pbTransfer->setObjectName(QStringLiteral("pbTransfer"));
  pbTransfer->setTextVisible(true);
  pbTransfer->setFixedHeight(18);
  btnCancelTransfer = new QPushButton(QStringLiteral("Cancel"), this);
  btnCancelTransfer->setObjectName(QStringLiteral("btnCancelTransfer"));
  btnCancelTransfer->setToolTip(QStringLiteral("Stop the transfer (Esc); the old files stay as they were"));
  btnCancelTransfer->setFixedHeight(18);
  btnCancelTransfer->setEnabled(false);
  connect(btnCancelTransfer, &QPushButton::clicked, this, &Transfers::btnCancelTransferClick);
  // Esc stops at once (a button's own shortcut clicks only after a short animation).
  connect(new QShortcut(QKeySequence(Qt::Key_Escape), parent), &QShortcut::activated, this, [this] {
    if (btnCancelTransfer->isEnabled()) btnCancelTransfer->click();
  });
  layout->addWidget(pbTransfer, 1);
  layout->addWidget(btnCancelTransfer);
  resetTransferBar();
  connectClick(m_host, m_remote.btnXferRemote, this, &Transfers::btnXferRemoteClick);
  connectClick(m_host, m_local.BtnXferLocal, this, &Transfers::BtnXferLocalClick);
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

// ---------------------------------------------------------------- transfers

void Transfers::btnXferRemoteClick() {
  if (m_host.refuseWhileBusy()) return;
  const QString folder = m_local.localFolder();
  QStringList skipped;
  // Names and sizes taken first: a lost connection empties the list while a file comes.
  for (const ChosenRemoteFile& file : m_remote.chosenFiles()) {
    // The server's names never choose where a file lands: only plain names in the panel's folder.
    const QString unsafe = unsafeLocalNameReason(file.name);
    if (!unsafe.isEmpty()) {
      skipped << QStringLiteral("Not downloaded: %1").arg(unsafe);
      continue;
    }
    engine::RemoteFolder* session = m_host.session();
    if (!session) throw AppError(QStringLiteral("Not connected"));
    WaitCursor hourglass;
    runTransfer([&] { session->download(file.name, joinLocalPath(folder, file.name), file.listedSize); });
  }
  // Written after the transfers, whose progress lines empty the status area.
  for (const QString& line : skipped) m_host.appendStatus(line);
  m_local.rereadLocalFiles();
  m_local.BtnXferLocal->setEnabled(false);
  ui().beep();
}

void Transfers::BtnXferLocalClick() {
  if (m_host.refuseWhileBusy()) return;
  const bool viaTemporaryName = m_host.uploadsViaTemporaryName();
  const QScopedValueRollback uploading(m_uploading, true);
  for (const QString& path : m_local.chosenFiles()) {
    const QString name = fileNamePart(path);
    m_host.appendStatus(uploadingLine(name));
    engine::RemoteFolder* session = m_host.session();
    if (!session) throw AppError(QStringLiteral("Not connected"));
    WaitCursor hourglass;
    try {
      runTransfer([&] { session->upload(path, name, viaTemporaryName); });
    } catch (const RemoteError&) {
      // Written after the progress lines, so it stays in view with the error.
      m_host.appendStatus(uploadStoppedLine(name, viaTemporaryName, m_host.isConnected()));
      // Without the session the temporary file could not be removed: the next connection to
      // this host does it.
      if (viaTemporaryName && !m_host.isConnected())
        m_leftoverUploads.append(
            {m_sessionHost, remotePath(m_remote.currentFolder(), engine::temporaryUploadName(name))});
      throw;
    }
  }
  m_remote.readRemoteFolder();
}

void Transfers::btnCancelTransferClick() {
  // The session stops the transfer and stays; the transfer fails.
  if (engine::RemoteFolder* session = m_host.session()) session->cancel();
}

void Transfers::runTransfer(const std::function<void()>& transfer) {
  btnCancelTransfer->setEnabled(true);
  try {
    transfer();
  } catch (const RemoteCancelled&) {
    btnCancelTransfer->setEnabled(false);
    resetTransferBar();
    // Cancel fails the transfer and leaves the rest of the chosen files; the session goes
    // on. After Disconnect there is nothing more to say.
    if (m_host.isConnected()) m_host.appendStatus(QStringLiteral("Transfer cancelled"));
    throw;
  } catch (...) {
    btnCancelTransfer->setEnabled(false);
    resetTransferBar();
    throw;
  }
  btnCancelTransfer->setEnabled(false);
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
