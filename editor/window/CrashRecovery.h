#pragma once
// Keeps copies of the changed documents so that work survives a crash. Every interval the
// changed documents are written to a folder of this run inside the recovery folder
// ($XDG_STATE_HOME/orvane/recovery/, readable only by the user), each copy with the path it
// belongs to. A save or a close removes the copy; a clean end removes the run's folder.
// At the next start, the copies of a run that did not end cleanly are offered back, and go
// into free slots as changed documents.
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <array>
#include <memory>

class QLockFile;
class TForm1;

class CrashRecovery : public QObject {
  Q_OBJECT
public:
  static constexpr int DefaultIntervalMs = 30'000;

  // `folder` empty means the user's recovery folder.
  CrashRecovery(TForm1* form, const QString& folder = QString(), int intervalMs = DefaultIntervalMs);
  ~CrashRecovery() override;

  static QString defaultFolder();
  QString runFolder() const { return m_runFolder; }

  // Writes the copies of the changed documents now (the timer calls this).
  void writeCopies();
  // Asks whether to restore the documents of runs that crashed, and does it. Call once
  // the window is shown.
  void offerRestore();
  static QString restoreQuestion(int count);

private:
  struct Copy {
    QString path;
    QByteArray bytes;
  };
  QString copyFile(int index) const;
  void removeCopy(int index);
  // Copies left by runs that ended without cleaning up; their folders are listed in `runs`.
  QList<Copy> orphanedCopies(QStringList& runs) const;
  void restore(const Copy& copy);

  TForm1* m_form;
  QString m_folder;
  QString m_runFolder;
  std::unique_ptr<QLockFile> m_lock;
  std::array<bool, 9> m_stale{};  // changed since its copy was written
  QTimer m_timer;
};
