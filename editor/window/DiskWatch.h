#pragma once
// Notices, when the editor window comes back to the front, that another program changed,
// replaced or deleted the file of an open document. An unchanged document asks to reload;
// a changed one asks whether to reload (losing the edits made here) or keep it; a deleted
// one is marked changed, so that a save writes it back.
#include <QDateTime>
#include <QObject>
#include <array>

class TForm1;

class DiskWatch : public QObject {
  Q_OBJECT
public:
  explicit DiskWatch(TForm1* form);

  // Compares every open document with its file; run on each activation of the window.
  void checkAll();

  static QString reloadQuestion(const QString& name);
  static QString reloadLosingEditsQuestion(const QString& name);
  static QString deletedNotice(const QString& name);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  struct Stamp {
    bool known = false;
    QString path;
    qint64 size = -1;
    QDateTime modified;
    quint64 inode = 0;
  };
  static Stamp stampOf(const QString& path);
  void check(int index);

  TForm1* m_form;
  std::array<Stamp, 9> m_stamps;
  bool m_checking = false;
};
