#include "ftp/window/RemotePanel.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "ftp/engine/RemoteFolder.h"
#include "ftp/engine/UploadNames.h"
#include "ftp/window/FileCommandTexts.h"
#include "ftp/window/PanelHost.h"
#include "ftp/window/PanelParts.h"
#include "platform/FileSystemControls.h"
#include "platform/NameBytes.h"
#include "platform/UiServices.h"
#include "platform/WaitCursor.h"

namespace pelftp {

using namespace ::platform;
using engine::RemoteEntry;
using engine::RemoteKind;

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

// The remote folder a command on one folder works on ("" when none): the entry last clicked
// when it is chosen, else the first chosen.
QString chosenFolder(const QListWidget* list) {
  if (list->currentItem() && list->currentItem()->isSelected()) return nameOfItem(list->currentItem());
  const QList<QListWidgetItem*> chosen = chosenItems(list);
  return chosen.isEmpty() ? QString() : nameOfItem(chosen.first());
}

// Whether a click adds to the choice (Ctrl or Shift held): the other list's choice stays.
bool addsToChoice() { return QGuiApplication::keyboardModifiers() & (Qt::ControlModifier | Qt::ShiftModifier); }

const QString kParentEntry = QStringLiteral("..");

// The remote lists keep themselves sorted, names compared without regard to case as the
// classic sorted list box did; equal names keep their arrival order. One sort and one
// insertion: a listing of 100,000 names stays a matter of a second.
void fillSorted(QListWidget* list, QList<QListWidgetItem*> items) {
  std::stable_sort(items.begin(), items.end(), [](const QListWidgetItem* a, const QListWidgetItem* b) {
    return a->text().compare(b->text(), Qt::CaseInsensitive) < 0;
  });
  list->setUpdatesEnabled(false);
  for (QListWidgetItem* item : items) list->addItem(item);
  list->setUpdatesEnabled(true);
}

// The size and date of a listed file as one line ("1234 bytes, Jan 1 2026 12:00"); a date
// listed without its time shows none.
QString sizeAndDate(const RemoteEntry& entry) {
  if (entry.size < 0) return QString();
  const QString size = QStringLiteral("%1 bytes").arg(entry.size);
  if (!entry.modified.isValid()) return size;
  const bool timeKnown = entry.exactTime || entry.modified.time() != QTime(0, 0);
  const QString format = timeKnown ? QStringLiteral("MMM d yyyy hh:mm") : QStringLiteral("MMM d yyyy");
  return size + QStringLiteral(", ") + QLocale::c().toString(entry.modified, format);
}

QWidget* group(QWidget* parent, const char* title, QWidget* content) {
  auto* box = new QGroupBox(QString::fromLatin1(title), parent);
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(4, 2, 4, 4);
  content->setParent(box);
  layout->addWidget(content);
  return box;
}

}  // namespace

RemotePanel::RemotePanel(PanelHost& host, QWidget* parent) : QWidget(parent), m_host(host) {
  createControls();
  connectClick(m_host, BtnRefreshRemote, this, &RemotePanel::BtnRefreshRemoteClick);
  connectClick(m_host, BtnChDirRemote, this, &RemotePanel::BtnChDirRemoteClick);
  connect(LbDirRemote, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem*) { m_host.runCommand([this] { LbDirRemoteDblClick(); }); });
  connectChoice(m_host, LbDirRemote, this, &RemotePanel::LbDirRemoteClick);
  connectChoice(m_host, LbFileRemote, this, &RemotePanel::LbFileRemoteClick);
  connectClick(m_host, btnMakeDirRemote, this, &RemotePanel::btnMakeDirRemoteClick);
  connectClick(m_host, btnDeleteRemote, this, &RemotePanel::btnDeleteRemoteClick);
  connectClick(m_host, btnRenameRemote, this, &RemotePanel::btnRenameRemoteClick);
}

void RemotePanel::createControls() {
  // Buttons on the left, the folder, sub-folders and files on the right.
  setObjectName(QStringLiteral("pnlRemote"));
  setMinimumWidth(225);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(2, 2, 2, 2);
  outer->addWidget(new QLabel(QStringLiteral("Remote"), this));
  auto* row = new QHBoxLayout;
  auto* buttons = new QVBoxLayout;
  BtnChDirRemote = hintedButton(this, "BtnChDirRemote", "ChDir", "Change Remote Directory");
  btnMakeDirRemote = hintedButton(this, "btnMakeDirRemote", "MakeDir", "Create Remote Directory");
  btnDeleteRemote = hintedButton(this, "btnDeleteRemote", "Delete", "Delete Remote directory or Files");
  btnRenameRemote = hintedButton(this, "btnRenameRemote", "Rename", "Rename Remote File or directory");
  BtnRefreshRemote = hintedButton(this, "BtnRefreshRemote", "Refresh", "Refresh Remote File List");
  btnXferRemote = hintedButton(this, "btnXferRemote", "<----", "Download from Remote");
  for (QPushButton* b :
       {BtnChDirRemote, btnMakeDirRemote, btnDeleteRemote, btnRenameRemote, BtnRefreshRemote, btnXferRemote})
    buttons->addWidget(b);
  buttons->addStretch();
  auto* lists = new QVBoxLayout;
  EditCurrentDir = new QLineEdit;
  EditCurrentDir->setObjectName(QStringLiteral("EditCurrentDir"));
  EditCurrentDir->setReadOnly(true);
  LbDirRemote = new QListWidget;
  LbDirRemote->setObjectName(QStringLiteral("LbDirRemote"));
  LbDirRemote->setSelectionMode(QAbstractItemView::ExtendedSelection);
  LbFileRemote = new QListWidget;
  LbFileRemote->setObjectName(QStringLiteral("LbFileRemote"));
  LbFileRemote->setSelectionMode(QAbstractItemView::ExtendedSelection);
  for (QListWidget* list : {LbDirRemote, LbFileRemote}) list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  lists->addWidget(group(this, "Current Directory", EditCurrentDir));
  lists->addWidget(group(this, "Sub Directories", LbDirRemote), 1);
  lists->addWidget(group(this, "Files", LbFileRemote), 1);
  row->addLayout(buttons);
  row->addLayout(lists, 1);
  outer->addLayout(row, 1);
}

engine::RemoteFolder& RemotePanel::session() const {
  engine::RemoteFolder* session = m_host.session();
  if (!session) throw AppError(QStringLiteral("Not connected"));
  return *session;
}

void RemotePanel::setConnectedState(bool connected) {
  for (QPushButton* b : {BtnChDirRemote, BtnRefreshRemote, btnMakeDirRemote, btnDeleteRemote, btnRenameRemote})
    b->setEnabled(connected);
  // Either state starts without a chosen file: a click on one enables the download button.
  btnXferRemote->setEnabled(false);
}

void RemotePanel::clearListing() {
  EditCurrentDir->clear();
  LbDirRemote->clear();
  LbFileRemote->clear();
}

QList<engine::RemoteEntry> RemotePanel::chosenEntries() const {
  QList<RemoteEntry> chosen;
  for (const QListWidgetItem* item : chosenItems(LbDirRemote)) {
    if (item->text() == kParentEntry) continue;
    RemoteEntry entry;
    entry.name = nameOfItem(item);
    entry.kind = RemoteKind::Folder;
    chosen << entry;
  }
  for (const QListWidgetItem* item : chosenItems(LbFileRemote)) {
    RemoteEntry entry;
    entry.name = nameOfItem(item);
    entry.size = item->data(kListedSizeRole).toLongLong();
    // A link in the file list leads to a file: it comes down as one.
    const auto kind = RemoteKind(item->data(kListedKindRole).toInt());
    entry.kind = kind == RemoteKind::Link ? RemoteKind::File : kind;
    chosen << entry;
  }
  return chosen;
}

QList<ChosenRemoteFile> RemotePanel::chosenFiles() const {
  QList<ChosenRemoteFile> chosen;
  for (const QListWidgetItem* item : chosenItems(LbFileRemote))
    chosen.append({nameOfItem(item), item->data(kListedSizeRole).toLongLong()});
  return chosen;
}

// ---------------------------------------------------------------- the folder

void RemotePanel::readRemoteFolder() {
  if (!m_host.isConnected()) return;
  WaitCursor hourglass;
  m_host.appendStatus(QStringLiteral("Reading Remote Directory"));
  m_remoteFolder = session().currentDir();
  EditCurrentDir->setText(visibleName(m_remoteFolder));
  LbDirRemote->clear();
  LbFileRemote->clear();
  const engine::RemoteListing listing = session().list();
  QList<QListWidgetItem*> folders;
  QList<QListWidgetItem*> files;
  // The root has no parent to go up to.
  if (EditCurrentDir->text() != QStringLiteral("/")) folders << new QListWidgetItem(QStringLiteral(".."));
  for (const RemoteEntry& entry : listing) {
    // Shown in visible form; the server's own name is kept for the commands that use it.
    QListWidgetItem* item = newNamedItem(entry.name);
    if (entry.kind == RemoteKind::Folder) {
      folders << item;
      continue;
    }
    item->setToolTip(sizeAndDate(entry));
    // A link's listed size is that of the link, not of the file it leads to.
    item->setData(kListedSizeRole, entry.kind == RemoteKind::Link ? qint64(-1) : entry.size);
    item->setData(kListedKindRole, int(entry.kind));
    files << item;
    if (engine::isTemporaryUploadName(entry.name))
      m_host.appendStatus(
          QStringLiteral("\"%1\" is an incomplete upload left on the server").arg(visibleName(entry.name)));
  }
  fillSorted(LbDirRemote, folders);
  fillSorted(LbFileRemote, files);
}

void RemotePanel::BtnRefreshRemoteClick() {
  if (m_host.refuseWhileBusy()) return;
  readRemoteFolder();
}

void RemotePanel::BtnChDirRemoteClick() {
  if (m_host.refuseWhileBusy()) return;
  const QString name = chosenFolder(LbDirRemote);
  if (name.isEmpty()) return;
  m_host.appendStatus(QStringLiteral("Changing Directory to \"") + visibleName(name) + QStringLiteral(" \""));
  session().changeDir(name);
  readRemoteFolder();
}

void RemotePanel::LbDirRemoteDblClick() { BtnChDirRemoteClick(); }

void RemotePanel::LbDirRemoteClick() {
  // A plain click chooses folders only; with Ctrl or Shift the chosen files stay, so folders
  // and files go down together.
  if (!addsToChoice()) LbFileRemote->clearSelection();
  updateDownloadButton();
}

void RemotePanel::updateDownloadButton() {
  // ".." is no folder to download; a click that leaves nothing chosen leaves nothing to do.
  btnXferRemote->setEnabled(m_host.isConnected() && !chosenEntries().isEmpty());
}

void RemotePanel::LbFileRemoteClick() {
  if (addsToChoice()) {
    // Folders chosen before stay, but never "..".
    for (QListWidgetItem* item : LbDirRemote->findItems(kParentEntry, Qt::MatchExactly)) item->setSelected(false);
  } else {
    LbDirRemote->clearSelection();
  }
  const QList<QListWidgetItem*> chosen = LbFileRemote->selectedItems();
  updateDownloadButton();
  // The lists hold names only: the size and date of one chosen file show in the status area.
  if (chosen.size() == 1 && !chosen.first()->toolTip().isEmpty())
    m_host.appendStatus(QStringLiteral("\"%1\": %2").arg(chosen.first()->text(), chosen.first()->toolTip()));
}

// ---------------------------------------------------------------- MakeDir, Delete, Rename

void RemotePanel::btnMakeDirRemoteClick() {
  if (m_host.refuseWhileBusy()) return;
  const std::optional<QString> name =
      ui().inputText(QStringLiteral("New directory under"), EditCurrentDir->text(), QString());
  if (!name) return;
  // Also an empty name goes to the server, which gives its own answer.
  session().makeDirectory(nameFromVisible(name->left(kMaxInputLength)));
  readRemoteFolder();
}

void RemotePanel::btnDeleteRemoteClick() {
  if (m_host.refuseWhileBusy()) return;
  const QStringList folders = chosenNames(LbDirRemote);
  if (!folders.isEmpty()) {
    // Each chosen folder asked for in list order; the list is read again only when one went.
    bool removed = false;
    for (const QString& folder : folders) {
      if (ui().askYesNo(deleteDirectoryQuestion(folder)) != Answer::Yes) continue;
      try {
        session().removeDirectory(folder);
        removed = true;
      } catch (const engine::RemoteCancelled&) {
        throw;
      } catch (const engine::RemoteError&) {
        if (!m_host.isConnected()) throw;
        ui().showWarning(QStringLiteral("Cannot remove directory"));
      }
    }
    if (removed) readRemoteFolder();
    return;
  }
  const QStringList files = chosenNames(LbFileRemote);
  if (files.isEmpty()) return;
  for (const QString& name : files) {
    if (ui().askYesNo(deleteFileQuestion(name)) != Answer::Yes) continue;
    try {
      session().deleteFile(name);
    } catch (const engine::RemoteCancelled&) {
      throw;
    } catch (const engine::RemoteError&) {
      // A lost connection ends the command; a refusal only skips this file.
      if (!m_host.isConnected()) throw;
      ui().showWarning(QStringLiteral("Cannot delete file"));
    }
  }
  readRemoteFolder();
}

void RemotePanel::btnRenameRemoteClick() {
  if (m_host.refuseWhileBusy()) return;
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
    if (typed) session().rename(name, nameFromVisible(*typed));
  }
  readRemoteFolder();
}

}  // namespace pelftp
