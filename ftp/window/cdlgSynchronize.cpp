/*
 * Lets the user compare a local folder with a server folder and then confirm a synchronization.
 * The caller's compare function returns a plan of SyncItems; showPlan turns it into list rows,
 * cbHideSameClick hides the unchanged ones, and updateSummary counts the statuses and enables
 * Synchronize only when something would move and dry run is off. Changing either folder or the
 * exclude patterns calls forgetPlan, which drops the plan and disables Synchronize. m_comparing is
 * shared by btnCompareClick, updateSummary and reject, so that Close during a comparison stops it
 * instead of closing the dialog.
 */
#include "ftp/window/cdlgSynchronize.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "ftp/engine/RemoteFolder.h"
#include "ftp/window/cdlgConnect.h"
#include "platform/DialogParts.h"
#include "platform/NameBytes.h"
#include "platform/UiServices.h"
#include "platform/WaitCursor.h"

namespace pelftp {

using namespace ::platform;
using engine::SyncItem;
using engine::SyncStatus;

namespace {

// Folders always show "folder" whatever their size, and a negative size shows as an empty cell;
// otherwise the number is grouped by the user's locale, e.g. 1234567 becomes "1,234,567" in an
// English locale.
QString sizeCell(qint64 size, bool folder) {
  if (folder) return QStringLiteral("folder");
  return size < 0 ? QString() : QLocale().toString(size);
}

// Times arrive in UTC and are shown in local time; an invalid time gives an empty cell.
QString timeCell(const QDateTime& utc) {
  return utc.isValid() ? utc.toLocalTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) : QString();
}

// What is only on the server goes when the option is on; the rest of the list says what moves.
bool moves(const SyncItem& item, bool deleteOnServer) {
  switch (item.status) {
    case SyncStatus::NewHere:
    case SyncStatus::ChangedHere:
      return true;
    case SyncStatus::OnlyOnServer:
      return deleteOnServer;
    case SyncStatus::Same:
      return false;
  }
  // Reached only for a status value outside the four cases above.
  return false;
}

}  // namespace

QString syncStatusText(SyncStatus status) {
  switch (status) {
    case SyncStatus::NewHere:
      return QStringLiteral("New here");
    case SyncStatus::ChangedHere:
      return QStringLiteral("Changed here");
    case SyncStatus::OnlyOnServer:
      return QStringLiteral("Only on server");
    case SyncStatus::Same:
      return QStringLiteral("Same");
  }
  return QString();
}

// Splits on single blanks and drops empty parts, so "*.bak  .git/" gives two patterns and an empty
// box gives no patterns.
QStringList excludePatterns(const QString& typed) { return typed.split(u' ', Qt::SkipEmptyParts); }

// Builds the confirmation text with at most `shown` paths. For example, 12 paths with shown = 10
// give "Delete 12 entries that are only on the server?", then 10 paths, then "... and 2 more".
QString deleteOnServerQuestion(const QStringList& paths, int shown) {
  QString text = QStringLiteral("Delete %1 %2 that %3 only on the server?\n")
                     .arg(paths.size())
                     .arg(paths.size() == 1 ? QStringLiteral("entry") : QStringLiteral("entries"))
                     .arg(paths.size() == 1 ? QStringLiteral("is") : QStringLiteral("are"));
  for (int i = 0; i < paths.size() && i < shown; ++i) text += u'\n' + paths.at(i);
  if (paths.size() > shown) text += QStringLiteral("\n... and %1 more").arg(paths.size() - shown);
  return text;
}

// forgetPlan must run after createControls because it clears lvCompare and sets the summary label;
// it also leaves Synchronize disabled until a comparison exists.
TDlgSynchronize::TDlgSynchronize(Compare compare, std::function<void()> stop, QWidget* parent)
    : QDialog(parent), m_compare(std::move(compare)), m_stop(std::move(stop)) {
  createControls();
  forgetPlan();
}

void TDlgSynchronize::createControls() {
  setObjectName(QStringLiteral("TDlgSynchronize"));
  setWindowTitle(QStringLiteral("Synchronize"));
  auto* outer = new QVBoxLayout(this);
  auto* fields = new QGridLayout;
  int row = 0;
  // The lambda captures `row` by reference and advances it, so each label and its field go on the
  // next grid row.
  auto label = [&](const char* text, QWidget* field) {
    auto* l = new QLabel(QString::fromLatin1(text), this);
    l->setBuddy(field);
    fields->addWidget(l, row, 0);
    fields->addWidget(field, row++, 1);
  };
  edtLocalFolder = new FolderEdit(this);
  edtLocalFolder->setObjectName(QStringLiteral("edtLocalFolder"));
  label("&Local folder:", edtLocalFolder);
  edtRemoteFolder = named<QLineEdit>(this, "edtRemoteFolder");
  label("&Server folder:", edtRemoteFolder);
  edtExclude = named<QLineEdit>(this, "edtExclude");
  edtExclude->setToolTip(
      QStringLiteral("Names left out, separated by blanks: \"*.bak\" matches files, \".git/\" a folder and "
                     "everything in it"));
  label("E&xclude:", edtExclude);
  outer->addLayout(fields);

  auto* optionsRow = new QHBoxLayout;
  cbDeleteOnServer = named<QCheckBox>(this, "cbDeleteOnServer", QStringLiteral("&Delete what is only on the server"));
  cbDryRun = named<QCheckBox>(this, "cbDryRun", QStringLiteral("D&ry run (only list)"));
  optionsRow->addWidget(cbDeleteOnServer);
  optionsRow->addWidget(cbDryRun);
  optionsRow->addStretch();
  btnCompare = named<QPushButton>(this, "btnCompare", QStringLiteral("&Compare"));
  optionsRow->addWidget(btnCompare);
  outer->addLayout(optionsRow);

  lvCompare = new QTreeWidget(this);
  lvCompare->setObjectName(QStringLiteral("lvCompare"));
  lvCompare->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("State"), QStringLiteral("Local size"),
                              QStringLiteral("Local time"), QStringLiteral("Server size"),
                              QStringLiteral("Server time")});
  lvCompare->setRootIsDecorated(false);
  lvCompare->setUniformRowHeights(true);
  lvCompare->setColumnWidth(SyncName, 220);
  lvCompare->setColumnWidth(SyncStatusColumn, 100);
  for (int column : {SyncLocalTime, SyncServerTime}) lvCompare->setColumnWidth(column, 140);
  outer->addWidget(lvCompare, 1);

  auto* bottom = new QHBoxLayout;
  cbHideSame = named<QCheckBox>(this, "cbHideSame", QStringLiteral("&Hide what is the same"));
  cbHideSame->setChecked(true);
  lblSummary = named<QLabel>(this, "lblSummary");
  OKBtn = named<QPushButton>(this, "OKBtn", QStringLiteral("S&ynchronize"));
  CancelBtn = named<QPushButton>(this, "CancelBtn", QStringLiteral("Close"));
  bottom->addWidget(cbHideSame);
  bottom->addWidget(lblSummary, 1);
  bottom->addWidget(OKBtn);
  bottom->addWidget(CancelBtn);
  outer->addLayout(bottom);
  resize(760, 480);

  // The exclude box starts with the engine's default patterns joined by blanks, which is the
  // reverse of excludePatterns.
  const engine::SyncOptions defaults;
  edtExclude->setText(defaults.excludes.join(u' '));
  // Compare is the default button, so Enter compares rather than synchronizes.
  btnCompare->setDefault(true);
  connect(btnCompare, &QPushButton::clicked, this, &TDlgSynchronize::btnCompareClick);
  connect(cbHideSame, &QCheckBox::toggled, this, &TDlgSynchronize::cbHideSameClick);
  connect(OKBtn, &QPushButton::clicked, this, &TDlgSynchronize::OKBtnClick);
  connect(CancelBtn, &QPushButton::clicked, this, &TDlgSynchronize::reject);
  // What was compared no longer holds once the folders or the patterns change.
  connect(edtLocalFolder, &FolderEdit::changed, this, &TDlgSynchronize::forgetPlan);
  // textEdited fires only on user edits and not on setText, so setFolders calls forgetPlan itself.
  connect(edtRemoteFolder, &QLineEdit::textEdited, this, &TDlgSynchronize::forgetPlan);
  connect(edtExclude, &QLineEdit::textEdited, this, &TDlgSynchronize::forgetPlan);
  // These two options do not change the comparison, only what would move, so only the summary is
  // recomputed.
  connect(cbDeleteOnServer, &QCheckBox::toggled, this, &TDlgSynchronize::updateSummary);
  connect(cbDryRun, &QCheckBox::toggled, this, &TDlgSynchronize::updateSummary);
}

void TDlgSynchronize::setFolders(const QString& localFolder, const QString& remoteFolder) {
  edtLocalFolder->setText(localFolder);
  // The server name is shown through visibleName; remoteFolder() turns it back with
  // nameFromVisible.
  edtRemoteFolder->setText(visibleName(remoteFolder));
  forgetPlan();
}

QString TDlgSynchronize::localFolder() const { return edtLocalFolder->text().trimmed(); }

QString TDlgSynchronize::remoteFolder() const { return nameFromVisible(edtRemoteFolder->text().trimmed()); }

engine::SyncOptions TDlgSynchronize::options() const {
  engine::SyncOptions options;
  options.deleteOnlyOnServer = cbDeleteOnServer->isChecked();
  options.excludes = excludePatterns(edtExclude->text());
  options.dryRun = cbDryRun->isChecked();
  return options;
}

// Empty when there is no plan. Folder paths get a trailing "/" so the confirmation shows which
// entries are folders.
QStringList TDlgSynchronize::toDelete() const {
  QStringList paths;
  if (!m_plan) return paths;
  for (const SyncItem& item : m_plan->items)
    if (item.status == SyncStatus::OnlyOnServer) paths << visibleName(item.relativePath) + (item.folder ? "/" : "");
  return paths;
}

void TDlgSynchronize::btnCompareClick() {
  // Stops a second comparison from starting while one is still running.
  if (m_comparing) return;
  if (localFolder().isEmpty() || remoteFolder().isEmpty()) {
    ui().showError(QStringLiteral("Choose a local folder and a server folder to compare."));
    return;
  }
  // Dropping the old plan first means a failed or stopped comparison leaves m_plan empty, so
  // nothing is listed and Synchronize stays disabled.
  forgetPlan();
  m_comparing = true;
  btnCompare->setEnabled(false);
  lblSummary->setText(QStringLiteral("Comparing\u2026 (Close stops)"));
  try {
    WaitCursor hourglass;
    // Runs synchronously under a wait cursor; Close can still stop it through reject and m_stop.
    m_plan = m_compare(localFolder(), remoteFolder(), options());
  } catch (const engine::RemoteCancelled&) {
    lblSummary->setText(QStringLiteral("Compare stopped"));
  } catch (const AppError& e) {
    lblSummary->setText(QStringLiteral("Compare failed"));
    ui().showError(e.message());
  }
  m_comparing = false;
  btnCompare->setEnabled(true);
  // Only a comparison that returned a plan fills the list.
  if (m_plan) showPlan();
}

void TDlgSynchronize::showPlan() {
  // Repainting is paused and all rows are added in one batch so a long plan fills the list
  // quickly.
  lvCompare->setUpdatesEnabled(false);
  lvCompare->clear();
  QList<QTreeWidgetItem*> rows;
  rows.reserve(m_plan->items.size());
  for (const SyncItem& item : m_plan->items) {
    auto* row = new QTreeWidgetItem;
    row->setText(SyncName, visibleName(item.relativePath) + (item.folder ? "/" : ""));
    row->setText(SyncStatusColumn, syncStatusText(item.status));
    row->setText(SyncLocalSize,
                 item.status == SyncStatus::OnlyOnServer ? QString() : sizeCell(item.localSize, item.folder));
    row->setText(SyncLocalTime, timeCell(item.localModified));
    row->setText(SyncServerSize,
                 item.status == SyncStatus::NewHere ? QString() : sizeCell(item.remoteSize, item.folder));
    row->setText(SyncServerTime, timeCell(item.remoteModified));
    for (int column : {SyncLocalSize, SyncServerSize}) row->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    // The status is kept in the row so hiding can filter rows without going back to the plan.
    row->setData(SyncName, Qt::UserRole, int(item.status));
    rows << row;
  }
  lvCompare->addTopLevelItems(rows);
  lvCompare->setUpdatesEnabled(true);
  // Hiding runs after the rows exist so the checkbox setting applies to the new list.
  cbHideSameClick();
  updateSummary();
}

void TDlgSynchronize::cbHideSameClick() {
  const bool hide = cbHideSame->isChecked();
  for (int i = 0; i < lvCompare->topLevelItemCount(); ++i) {
    QTreeWidgetItem* row = lvCompare->topLevelItem(i);
    row->setHidden(hide && SyncStatus(row->data(SyncName, Qt::UserRole).toInt()) == SyncStatus::Same);
  }
}

void TDlgSynchronize::forgetPlan() {
  m_plan.reset();
  lvCompare->clear();
  updateSummary();
}

void TDlgSynchronize::updateSummary() {
  if (!m_plan) {
    OKBtn->setEnabled(false);
    if (!m_comparing) lblSummary->setText(QStringLiteral("Compare shows what differs before anything moves."));
    return;
  }
  // Indexed by the status's integer value, so each of the four statuses must map into 0 to 3.
  int counts[4] = {0, 0, 0, 0};
  int moving = 0;
  for (const SyncItem& item : m_plan->items) {
    ++counts[int(item.status)];
    // For example, 2 "New here", 1 "Only on server" and 3 "Same" items give moving = 2 with the
    // delete option off and 3 with it on.
    if (moves(item, cbDeleteOnServer->isChecked())) ++moving;
  }
  QString text = QStringLiteral("%1 new here, %2 changed here, %3 only on server, %4 the same")
                     .arg(counts[int(SyncStatus::NewHere)])
                     .arg(counts[int(SyncStatus::ChangedHere)])
                     .arg(counts[int(SyncStatus::OnlyOnServer)])
                     .arg(counts[int(SyncStatus::Same)]);
  // The dry run note takes precedence over "nothing to do" when both would apply.
  if (cbDryRun->isChecked())
    text += QStringLiteral(" (dry run: nothing is sent)");
  else if (moving == 0)
    text += QStringLiteral(" (nothing to do)");
  lblSummary->setText(text);
  // Synchronize needs a plan, at least one item that would move, and dry run off.
  OKBtn->setEnabled(moving > 0 && !cbDryRun->isChecked());
}

void TDlgSynchronize::OKBtnClick() {
  // Enter or a queued click can arrive while the button is disabled, so the same conditions are
  // checked again here.
  if (!m_plan || !OKBtn->isEnabled()) return;
  if (cbDeleteOnServer->isChecked()) {
    const QStringList doomed = toDelete();
    // Nothing is deleted without the author having seen what.
    if (!doomed.isEmpty() && ui().askYesNo(deleteOnServerQuestion(doomed)) != Answer::Yes) return;
  }
  accept();
}

void TDlgSynchronize::reject() {
  // Close during a comparison stops it; the dialog stays for another try.
  if (m_comparing) {
    // m_stop may be empty, in which case nothing happens; the comparison then ends in
    // btnCompareClick, which shows "Compare stopped".
    if (m_stop) m_stop();
    return;
  }
  // When no comparison is running, Close closes the dialog as usual.
  QDialog::reject();
}

}  // namespace pelftp
