/*
 * Keeps a most-recent-first list of opened and saved files in a file of NUL-separated names, and
 * shows it as a submenu of File just after Open. Every load or save in any editor goes through
 * remember, which reads the list back, moves the path to the front and rewrites the file. The menu
 * is rebuilt from the file each time File or the submenu opens, so the file is where the list
 * lives and another window's writes show up. Entries whose file is not an existing regular file
 * are shown disabled.
 */
#include "editor/window/RecentFiles.h"

#include <sys/stat.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QSaveFile>

#include "editor/window/corvane.h"
#include "platform/AppError.h"
#include "platform/AppPlaces.h"
#include "platform/NameBytes.h"
#include "platform/UiServices.h"

namespace orvane {

using namespace ::platform;

namespace {

// Names are separated by a NUL byte, which a file name cannot contain.
constexpr char kEnd = '\0';

bool isFile(const QString& path) {
  struct stat st {};
  // stat is called on the name's bytes. Only an existing regular file counts, so folders and
  // missing names are false.
  return ::stat(nameToBytes(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

// The program never changes its working folder, so a relative name (a new page saved
// without a folder) stands for the file in the working folder.
QString absolutePath(const QString& path) {
  return QDir::isAbsolutePath(path) ? path : QDir::cleanPath(QDir::currentPath() + QLatin1Char('/') + path);
}

QAction* actionAfter(const QMenu* menu, const QAction* action) {
  const QList<QAction*> actions = menu->actions();
  const qsizetype at = actions.indexOf(action);
  // This gives null when the action is absent or last, and insertMenu then adds the submenu at the
  // end.
  return at >= 0 && at + 1 < actions.size() ? actions.at(at + 1) : nullptr;
}

}  // namespace

RecentFiles::RecentFiles(TForm1* form, const QString& listFile)
    : QObject(form), m_form(form), m_listFile(listFile.isEmpty() ? defaultListFile() : listFile) {
  m_menu = new QMenu(QStringLiteral("&Recent files"), form);
  m_menu->setObjectName(QStringLiteral("mmiRecentFiles"));
  m_menu->menuAction()->setObjectName(QStringLiteral("mmiRecentFilesItem"));
  form->mmFile->insertMenu(actionAfter(form->mmFile, form->mmiOpen), m_menu);
  // Filled when the File menu opens: greyed names are checked then, and the list another
  // window wrote meanwhile shows.
  connect(form->mmFile, &QMenu::aboutToShow, this, &RecentFiles::fillMenu);
  connect(m_menu, &QMenu::aboutToShow, this, &RecentFiles::fillMenu);
  for (TPlusMemo* memo : form->Memo) {
    connect(memo, &TPlusMemo::fileLoaded, this, &RecentFiles::remember);
    connect(memo, &TPlusMemo::fileSaved, this, &RecentFiles::remember);
  }
  // The first fill also sets whether the submenu starts enabled.
  fillMenu();
}

QString RecentFiles::defaultListFile() { return userStateFolder() + QStringLiteral("recent-files"); }

QString RecentFiles::entryText(int index, const QString& path) {
  QString name = visibleName(path);
  // For example, index 0 and a&b give "&1 a&&b": the & is doubled so it shows as text and not as
  // an accelerator. Index 9 gives "1&0", so 0 is its key.
  name.replace(QLatin1Char('&'), QLatin1String("&&"));
  name.replace(QLatin1Char('\n'), QLatin1String("\\n"));
  name.replace(QLatin1Char('\r'), QLatin1String("\\r"));
  name.replace(QLatin1Char('\t'), QLatin1String("\\t"));
  const QString number = index == 9 ? QStringLiteral("1&0") : QStringLiteral("&%1").arg(index + 1);
  return number + QLatin1Char(' ') + name;
}

QStringList RecentFiles::files() const {
  QFile file(m_listFile);
  if (!file.open(QIODevice::ReadOnly)) return {};  // none kept yet
  QStringList files;
  // Empty pieces are skipped, a repeated name keeps its first place, and reading stops at
  // MostFiles names.
  for (const QByteArray& bytes : file.readAll().split(kEnd)) {
    if (bytes.isEmpty()) continue;
    const QString path = nameFromBytes(bytes);
    if (!files.contains(path)) files << path;
    if (files.size() == MostFiles) break;
  }
  return files;
}

void RecentFiles::remember(const QString& path) {
  // The path is made absolute before comparing, so a relative name and the stored absolute one
  // count as the same file.
  const QString full = absolutePath(path);
  QStringList list = files();
  list.removeAll(full);
  list.prepend(full);
  write(list.mid(0, MostFiles));
}

void RecentFiles::write(const QStringList& files) {
  QByteArray bytes;
  for (const QString& path : files) bytes += nameToBytes(path) + kEnd;
  QDir().mkpath(QFileInfo(m_listFile).absolutePath());
  QSaveFile file(m_listFile);
  // QSaveFile replaces the list only on commit, so a failed write leaves the old list. The file is
  // limited to owner read and write.
  const bool written = file.open(QIODevice::WriteOnly) && file.setPermissions(QFile::ReadOwner | QFile::WriteOwner) &&
                       file.write(bytes) == bytes.size() && file.commit();
  if (written || m_writeFailureShown) return;
  // Said once a run: the documents themselves are not at stake.
  m_writeFailureShown = true;
  ui().showWarning(
      QStringLiteral("The list of recent files cannot be kept in %1: %2").arg(m_listFile, file.errorString()));
}

void RecentFiles::fillMenu() {
  m_menu->clear();
  const QStringList list = files();
  for (int i = 0; i < list.size(); ++i) {
    const QString path = list.at(i);
    QAction* entry = m_menu->addAction(entryText(i, path));
    entry->setEnabled(isFile(path));
    // Each entry keeps its own copy of the path it opens.
    connectGuarded(entry, &QAction::triggered, m_form, [form = m_form, path] { form->openOrShowFile(path); });
  }
  // The submenu is disabled when the list is empty.
  m_menu->menuAction()->setEnabled(!list.isEmpty());
}

}  // namespace orvane
