#pragma once
// The Synchronize dialog: a local folder and a server folder, the options (delete what is
// only on the server, exclude patterns, dry run), and Compare, which shows what differs
// before anything moves: new here, changed here, only on the server, the same, with sizes
// and times. "Synchronize" hands the compared plan back to the window, which runs it through
// the transfer queue; deleting asks first, naming the files.
#include <QDialog>
#include <functional>
#include <optional>

#include "ftp/engine/SiteTransfers.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace pelftp {

class FolderEdit;

// The result's columns.
enum SyncColumn { SyncName, SyncStatusColumn, SyncLocalSize, SyncLocalTime, SyncServerSize, SyncServerTime };

// "New here", "Changed here", "Only on server", "Same".
QString syncStatusText(engine::SyncStatus status);
// The exclude patterns as typed: blanks separate them.
QStringList excludePatterns(const QString& typed);
// The question asked before deleting on the server, naming each entry (at most `shown`, then
// how many more).
QString deleteOnServerQuestion(const QStringList& paths, int shown = 40);

class TDlgSynchronize : public QDialog {
  Q_OBJECT
public:
  // Lists both trees and compares them (blocking, throws RemoteError); `stop` stops a
  // comparison under way.
  using Compare = std::function<engine::SyncPlan(const QString& localFolder, const QString& remoteFolder,
                                                 const engine::SyncOptions& options)>;
  TDlgSynchronize(Compare compare, std::function<void()> stop, QWidget* parent = nullptr);

  FolderEdit* edtLocalFolder = nullptr;
  QLineEdit* edtRemoteFolder = nullptr;  // shown in visible form
  QCheckBox* cbDeleteOnServer = nullptr;
  QLineEdit* edtExclude = nullptr;
  QCheckBox* cbDryRun = nullptr;
  QPushButton* btnCompare = nullptr;
  QTreeWidget* lvCompare = nullptr;
  QCheckBox* cbHideSame = nullptr;
  QLabel* lblSummary = nullptr;
  QPushButton* OKBtn = nullptr;  // "Synchronize"
  QPushButton* CancelBtn = nullptr;

  // The folders to start with; `remoteFolder` in the server's bytes (NameBytes form).
  void setFolders(const QString& localFolder, const QString& remoteFolder);
  QString localFolder() const;
  QString remoteFolder() const;  // the server's bytes
  engine::SyncOptions options() const;
  // The last comparison (none before Compare, or after a change of folders or patterns).
  const std::optional<engine::SyncPlan>& plan() const { return m_plan; }
  // The entries a run would delete on the server (with the option on), parents last.
  QStringList toDelete() const;

  void btnCompareClick();
  void cbHideSameClick();
  void OKBtnClick();

protected:
  void reject() override;

private:
  void createControls();
  void showPlan();
  void forgetPlan();
  void updateSummary();

  Compare m_compare;
  std::function<void()> m_stop;
  std::optional<engine::SyncPlan> m_plan;
  bool m_comparing = false;
};

}  // namespace pelftp
