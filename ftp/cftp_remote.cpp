// The remote file operations (MakeDir, Delete, Rename) and the transfers in both directions.
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "ftp/FileCommandTexts.h"
#include "ftp/cdlgConnect.h"
#include "ftp/cftp.h"
#include "platform/FileSystemControls.h"
#include "platform/NameBytes.h"
#include "platform/PathParts.h"
#include "platform/UiServices.h"
#include "platform/WaitCursor.h"

namespace pelftp {

using namespace ::platform;

namespace {

// The standard input box takes at most this many characters.
constexpr int kMaxInputLength = 255;

// The chosen entries in list order.
QList<QListWidgetItem*> chosenItems(const QListWidget* list) {
  QList<QListWidgetItem*> chosen;
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->isSelected()) chosen << list->item(i);
  return chosen;
}

// The chosen entries' names (as the server has them) in list order.
QStringList chosenNames(const QListWidget* list) {
  QStringList names;
  for (const QListWidgetItem* item : chosenItems(list)) names << nameOfItem(item);
  return names;
}

// `name` in the server's folder `folder`.
QString remotePath(const QString& folder, const QString& name) {
  return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

// The one chosen remote folder ("" when none).
QString chosenFolder(const QListWidget* list) {
  const QList<QListWidgetItem*> chosen = list->selectedItems();
  return chosen.isEmpty() ? QString() : nameOfItem(chosen.first());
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
             .arg(name, visibleName(FtpClient::temporaryUploadName(remoteName)));
}

}  // namespace

void TForm1::setupRemoteOperations() {
  connectChoice(LbDirRemote, &TForm1::LbDirRemoteClick);
  connectChoice(LbFileRemote, &TForm1::LbFileRemoteClick);
  connectClick(btnMakeDirRemote, &TForm1::btnMakeDirRemoteClick);
  connectClick(btnDeleteRemote, &TForm1::btnDeleteRemoteClick);
  connectClick(btnRenameRemote, &TForm1::btnRenameRemoteClick);
  connectClick(btnXferRemote, &TForm1::btnXferRemoteClick);
  connectClick(BtnXferLocal, &TForm1::BtnXferLocalClick);
}

void TForm1::LbDirRemoteClick() {
  LbFileRemote->clearSelection();
  btnXferRemote->setEnabled(false);
}

void TForm1::LbFileRemoteClick() {
  LbDirRemote->clearSelection();
  const QList<QListWidgetItem*> chosen = LbFileRemote->selectedItems();
  // A click that leaves nothing chosen (Ctrl+click on the last one) leaves nothing to download.
  btnXferRemote->setEnabled(isConnected() && !chosen.isEmpty());
  // The lists hold names only: the size and date of one chosen file show in the status area.
  if (chosen.size() == 1 && !chosen.first()->toolTip().isEmpty())
    appendStatus(QStringLiteral("\"%1\": %2").arg(chosen.first()->text(), chosen.first()->toolTip()));
}

void TForm1::btnMakeDirRemoteClick() {
  if (refuseWhileBusy()) return;
  const std::optional<QString> name =
      ui().inputText(QStringLiteral("New directory under"), EditCurrentDir->text(), QString());
  if (!name) return;
  // Also an empty name goes to the server, which gives its own answer.
  NMFTP1->makeDirectory(nameFromVisible(name->left(kMaxInputLength)));
  readRemoteFolder();
}

void TForm1::btnDeleteRemoteClick() {
  if (refuseWhileBusy()) return;
  const QString folder = chosenFolder(LbDirRemote);
  if (!folder.isEmpty()) {
    if (ui().askYesNo(deleteDirectoryQuestion(folder)) != Answer::Yes) return;
    try {
      NMFTP1->removeDirectory(folder);
    } catch (const FtpCancelled&) {
      throw;
    } catch (const FtpError&) {
      ui().showWarning(QStringLiteral("Cannot remove directory"));
      return;
    }
    readRemoteFolder();
    return;
  }
  const QStringList files = chosenNames(LbFileRemote);
  if (files.isEmpty()) return;
  for (const QString& name : files) {
    if (ui().askYesNo(deleteFileQuestion(name)) != Answer::Yes) continue;
    try {
      NMFTP1->deleteFile(name);
    } catch (const FtpCancelled&) {
      throw;
    } catch (const FtpError&) {
      // A lost connection ends the command; a refusal only skips this file.
      if (!isConnected()) throw;
      ui().showWarning(QStringLiteral("Cannot delete file"));
    }
  }
  readRemoteFolder();
}

void TForm1::btnRenameRemoteClick() {
  if (refuseWhileBusy()) return;
  if (!chosenFolder(LbDirRemote).isEmpty()) {
    ui().showMessage(QStringLiteral("Cannot rename directory"));
    return;
  }
  const QStringList files = chosenNames(LbFileRemote);
  if (files.isEmpty()) return;
  for (const QString& name : files) {
    // Offered in visible form; a "\xE9" typed or left in the name stands for that byte.
    const std::optional<QString> typed =
        ui().inputText(QStringLiteral("Rename File"), remoteFileRenamePrompt(name), visibleName(name));
    if (typed) NMFTP1->rename(name, nameFromVisible(*typed));
  }
  readRemoteFolder();
}

void TForm1::btnXferRemoteClick() {
  if (refuseWhileBusy()) return;
  const QString folder = localFolder();
  QStringList skipped;
  // Names and sizes taken first: a lost connection empties the list while a file comes.
  QList<std::pair<QString, qint64>> chosen;
  for (const QListWidgetItem* item : chosenItems(LbFileRemote))
    chosen.append({nameOfItem(item), item->data(kListedSizeRole).toLongLong()});
  for (const auto& entry : chosen) {
    const QString& name = entry.first;
    const qint64 listedSize = entry.second;
    // The server's names never choose where a file lands: only plain names in the panel's folder.
    const QString unsafe = unsafeLocalNameReason(name);
    if (!unsafe.isEmpty()) {
      skipped << QStringLiteral("Not downloaded: %1").arg(unsafe);
      continue;
    }
    NMFTP1->setImageType();
    WaitCursor hourglass;
    runTransfer([&] { NMFTP1->download(name, joinLocalPath(folder, name), listedSize); });
  }
  // Written after the transfers, whose progress lines empty the status area.
  for (const QString& line : skipped) appendStatus(line);
  rereadLocalFiles();
  BtnXferLocal->setEnabled(false);
  ui().beep();
}

void TForm1::BtnXferLocalClick() {
  if (refuseWhileBusy()) return;
  const bool viaTemporaryName = m_dlgConnect && m_dlgConnect->CheckTempUpload->isChecked();
  for (const QString& path : FileListBox1->selectedFileNames()) {
    const QString name = fileNamePart(path);
    appendStatus(uploadingLine(name));
    NMFTP1->setImageType();
    WaitCursor hourglass;
    try {
      runTransfer([&] {
        if (viaTemporaryName)
          NMFTP1->uploadViaTemporaryName(path, name);
        else
          NMFTP1->upload(path, name);
      });
    } catch (const FtpError&) {
      // Written after the progress lines, so it stays in view with the error.
      appendStatus(uploadStoppedLine(name, viaTemporaryName, isConnected()));
      // Without the session the temporary file could not be removed: the next connection to
      // this host does it.
      if (viaTemporaryName && !isConnected())
        m_leftoverUploads.append({NMFTP1->host(), remotePath(m_remoteFolder, FtpClient::temporaryUploadName(name))});
      throw;
    }
  }
  readRemoteFolder();
}

void TForm1::btnCancelTransferClick() {
  // The engine aborts the transfer (ABOR) and keeps the session; the transfer fails.
  if (NMFTP1->phase() == FtpClient::Phase::Transferring) NMFTP1->cancel();
}

void TForm1::runTransfer(const std::function<void()>& transfer) {
  btnCancelTransfer->setEnabled(true);
  try {
    try {
      transfer();
    } catch (const FtpActiveModeRefused& refusal) {
      if (!offerPassiveMode(refusal)) throw;
      transfer();
    }
  } catch (const FtpCancelled&) {
    btnCancelTransfer->setEnabled(false);
    resetTransferBar();
    // Cancel fails the transfer and leaves the rest of the chosen files; the session goes
    // on. After Disconnect there is nothing more to say.
    if (isConnected()) appendStatus(QStringLiteral("Transfer cancelled"));
    throw;
  } catch (...) {
    btnCancelTransfer->setEnabled(false);
    resetTransferBar();
    throw;
  }
  btnCancelTransfer->setEnabled(false);
}

void TForm1::removeLeftoverUploads() {
  const QString host = NMFTP1->host();
  for (qsizetype i = 0; i < m_leftoverUploads.size();) {
    if (m_leftoverUploads[i].host != host) {
      ++i;
      continue;
    }
    const QString path = m_leftoverUploads.takeAt(i).path;
    try {
      NMFTP1->deleteFile(path);
      appendStatus(QStringLiteral("Removed the incomplete upload \"%1\"").arg(visibleName(path)));
    } catch (const FtpCancelled&) {
      throw;
    } catch (const FtpError& e) {
      appendStatus(
          QStringLiteral("The incomplete upload \"%1\" stays on the server: %2").arg(visibleName(path), e.message()));
    }
  }
}

}  // namespace pelftp
