// The remote file operations (MakeDir, Delete, Rename) and the transfers in both directions.
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "ftp/FileCommandTexts.h"
#include "ftp/cftp.h"
#include "platform/FileSystemControls.h"
#include "platform/PathParts.h"
#include "platform/UiServices.h"
#include "platform/WaitCursor.h"

namespace {

// The standard input box takes at most this many characters.
constexpr int kMaxInputLength = 255;

// The chosen entries' texts in list order.
QStringList chosenNames(const QListWidget* list) {
  QStringList names;
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->isSelected()) names << list->item(i)->text();
  return names;
}

// The one chosen remote folder ("" when none).
QString chosenFolder(const QListWidget* list) {
  const QList<QListWidgetItem*> chosen = list->selectedItems();
  return chosen.isEmpty() ? QString() : chosen.first()->text();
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
  if (isConnected()) btnXferRemote->setEnabled(true);
}

void TForm1::btnMakeDirRemoteClick() {
  if (refuseWhileBusy()) return;
  const std::optional<QString> name =
      ui().inputText(QStringLiteral("New directory under"), EditCurrentDir->text(), QString());
  if (!name) return;
  // Also an empty name goes to the server, which gives its own answer.
  NMFTP1->makeDirectory(name->left(kMaxInputLength));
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
    const std::optional<QString> typed =
        ui().inputText(QStringLiteral("Rename File"), remoteFileRenamePrompt(name), name);
    if (typed) NMFTP1->rename(name, *typed);
  }
  readRemoteFolder();
}

void TForm1::btnXferRemoteClick() {
  if (refuseWhileBusy()) return;
  const QString folder = localFolder();
  QStringList skipped;
  for (const QString& name : chosenNames(LbFileRemote)) {
    // The server's names never choose where a file lands: only plain names in the panel's folder.
    const QString unsafe = unsafeLocalNameReason(name);
    if (!unsafe.isEmpty()) {
      skipped << QStringLiteral("Not downloaded: %1").arg(unsafe);
      continue;
    }
    NMFTP1->setImageType();
    WaitCursor hourglass;
    NMFTP1->download(name, joinLocalPath(folder, name));
  }
  // Written after the transfers, whose progress lines empty the status area.
  for (const QString& line : skipped) appendStatus(line);
  rereadLocalFiles();
  BtnXferLocal->setEnabled(false);
  ui().beep();
}

void TForm1::BtnXferLocalClick() {
  if (refuseWhileBusy()) return;
  for (const QString& path : FileListBox1->selectedFileNames()) {
    const QString name = fileNamePart(path);
    appendStatus(uploadingLine(name));
    NMFTP1->setImageType();
    WaitCursor hourglass;
    NMFTP1->upload(path, name);
  }
  readRemoteFolder();
}
