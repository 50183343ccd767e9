#pragma once
// Notices that another program changed, replaced or deleted the file of an open document:
// when the editor window comes back to the front, and again just before Save writes over
// the file. At activation an unchanged document asks to reload; a changed one asks whether
// to reload (losing the edits made here) or keep it; a deleted one is marked changed, so
// that a save writes it back. Before a save, a file that differs from what was loaded or
// last saved here asks whether to overwrite it, reload it or leave it. A reload is one
// undoable change.
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>

class QWidget;

namespace orvane {

class DocumentSlots;
class Workspace;

class DiskWatch : public QObject {
  Q_OBJECT
public:
  explicit DiskWatch(Workspace* workspace);

  // Compares every open document with its file; run on each activation of the window.
  void checkAll();

  static QString reloadQuestion(const QString& name);
  static QString reloadLosingEditsQuestion(const QString& name);
  static QString deletedNotice(const QString& name);
  static QString overwriteQuestion(const QString& name);
  static QStringList overwriteButtons();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // What identifies one version of a file: another program's write changes the size or
  // the modification time, a save by rename changes the inode.
  struct Stamp {
    bool known = false;
    QString path;
    qint64 size = -1;  // -1: no such file
    qint64 modifiedNs = 0;
    quint64 device = 0;
    quint64 inode = 0;
    bool sameVersion(const Stamp& other) const;
  };
  static Stamp stampOf(const QString& path);
  void check(int index);
  // Before Save writes slot `index` over `path`: true to go on writing.
  bool confirmSave(int index, const QString& path);
  void reload(int index, const QString& path);

  Workspace& m_workspace;
  DocumentSlots& m_documents;
  QWidget* const m_window;
  std::array<Stamp, 9> m_asked;   // the version last asked about (or loaded, or saved)
  std::array<Stamp, 9> m_loaded;  // the version loaded or last saved here
  bool m_checking = false;
};

}  // namespace orvane
