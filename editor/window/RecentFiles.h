#pragma once
// File > Recent files: the last ten documents opened or saved, newest first, kept for the
// next runs in the user's state folder ($XDG_STATE_HOME/orvane/recent-files). A file that is
// gone is shown greyed. The list is read again each time the menu opens, so windows started
// with --new-instance share it.
//
// Names are kept as their bytes: each path followed by a NUL byte (the one byte no path
// holds), so names that are not UTF-8 or that hold a line feed come back as they were.
#include <QObject>
#include <QString>
#include <QStringList>

class QMenu;

namespace orvane {

class TForm1;

class RecentFiles : public QObject {
  Q_OBJECT
public:
  static constexpr int MostFiles = 10;

  // `listFile` empty means the one in the user's state folder.
  explicit RecentFiles(TForm1* form, const QString& listFile = QString());

  static QString defaultListFile();
  QMenu* menu() const { return m_menu; }

  // The kept list, newest first ("" entries never).
  QStringList files() const;
  // Puts `path` at the top of the list and writes it.
  void remember(const QString& path);

  // The menu text of an entry: its number as the accelerator, the name as the user reads
  // it (bytes that are not UTF-8 as "\xE9", a line feed as "\n", "&" not taken as a key).
  static QString entryText(int index, const QString& path);

private:
  void fillMenu();
  void write(const QStringList& files);

  TForm1* m_form;
  QString m_listFile;
  QMenu* m_menu = nullptr;
  bool m_writeFailureShown = false;
};

}  // namespace orvane
