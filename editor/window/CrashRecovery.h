#pragma once
// Keeps copies of the changed documents so that work survives a crash. Every interval the
// changed documents are written to a folder of this run inside the recovery folder
// ($XDG_STATE_HOME/orvane/recovery/, readable only by the user), each copy with the path it
// belongs to. A save or a close removes the copy; a clean end removes the run's folder.
//
// At the next start (and from File > "Recover unsaved documents…") the copies of runs that
// did not end cleanly are offered back by name, and go into free slots as changed
// documents. A copy is deleted only once it is restored or the user discards it: copies put
// off or that find no free slot stay for the next offer. Saves in place that were
// interrupted are offered too: their old page back, or its old bytes opened beside it.
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <array>
#include <memory>
#include <vector>

class QAction;
class QLockFile;

namespace platform {
struct InterruptedSave;
}

namespace orvane {

class DocumentSlots;
class Workspace;

class CrashRecovery : public QObject {
  Q_OBJECT
public:
  static constexpr int DefaultIntervalMs = 30'000;

  // `folder` empty means the user's recovery folder. Adds the recovery item to the File
  // menu.
  CrashRecovery(Workspace* workspace, const QString& folder = QString(), int intervalMs = DefaultIntervalMs);
  ~CrashRecovery() override;

  static QString defaultFolder();
  QString runFolder() const { return m_runFolder; }
  QAction* recoverAction() const { return m_recoverAction; }

  // Writes the copies of the changed documents now (the timer calls this).
  void writeCopies();
  // Offers back the documents of runs that crashed and the saves in place that were
  // interrupted. Run once the window is shown, before the command line's file is opened.
  void offerRestore();

  static QString restoreQuestion(const QStringList& names);
  static QStringList restoreButtons();  // Restore, Later, Discard
  static QString notAllRestoredNotice(int kept);
  static QString nothingToRecoverNotice();
  static QString interruptedSaveQuestion(const QString& name);
  static QStringList interruptedSaveButtons();  // Restore Old Page, Open Backup, Later
  static QString oldPageCaption(const QString& name);

private:
  struct Copy {
    QString path;
    QByteArray bytes;
    QString file;  // where the copy is kept
  };
  QString copyFile(int index) const;
  void removeCopy(int index);
  // Copies left by runs that ended without cleaning up; those runs' locks are held in
  // m_claimedRuns so that no other editor offers the same copies meanwhile.
  QList<Copy> claimOrphanedCopies();
  void releaseClaimedRuns();
  bool offerCopies();
  bool offerInterruptedSaves();
  void offerInterruptedSave(const platform::InterruptedSave& save);
  // Opens the page's bytes from before the save as a changed document of its own.
  void openBesidePage(const platform::InterruptedSave& save, const QString& name);
  // Puts the bytes into a free slot as a changed document: that slot, or -1 when none is
  // free.
  int restore(const QString& path, const QByteArray& bytes, const QString& caption = QString());

  Workspace& m_workspace;
  DocumentSlots& m_documents;
  QString m_folder;
  QString m_runFolder;
  std::unique_ptr<QLockFile> m_lock;
  std::vector<std::pair<QString, std::unique_ptr<QLockFile>>> m_claimedRuns;
  std::array<bool, 9> m_stale{};  // changed since its copy was written
  QTimer m_timer;
  QAction* m_recoverAction = nullptr;
};

}  // namespace orvane
