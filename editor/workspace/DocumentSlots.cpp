/*
 * Holds the state of the nine document slots (path, tab visibility, active index) and runs open,
 * save and close on their editors, telling the window each change through a signal. The setters
 * emit only on a real change; setActive always emits. Saving goes through saveActive, which hands
 * unnamed documents to saveActiveAs. Closing asks about unsaved changes, then clears and hides the
 * slot, and the active slot moves to a neighbour.
 */
#include "editor/workspace/DocumentSlots.h"

#include <QFileInfo>

#include "editor/control/TPlusMemo.h"
#include "platform/NameBytes.h"
#include "platform/NamedFiles.h"
#include "platform/PathParts.h"
#include "platform/UiServices.h"

namespace orvane {

using namespace ::platform;

namespace {
// Three filter pairs in the same order as the extension table in saveActiveAs, so the dialog's
// 1-based filter index picks the matching extension.
const char* const kSaveFilter = "HTML files (*.html)|*.html|HTML files (*.htm)|*.htm|Text Files (*.txt)|*.txt";
}  // namespace

QString DocumentSlots::untitled() { return QStringLiteral("Untitled"); }

DocumentSlots::DocumentSlots(const Editors& editors, QObject* parent) : QObject(parent), m_editors(editors) {
  m_visible[0] = true;  // slot 1 always shows, as an untitled page when nothing is open
  // The changed state is not stored here: each editor's modified flag is the source, passed on
  // with its slot index.
  for (int i = 0; i < SlotCount; ++i)
    connect(m_editors[i], &TPlusMemo::modifiedFlagChanged, this,
            [this, i](bool changed) { emit changedStateChanged(i, changed); });
}

void DocumentSlots::setPath(int index, const QString& path) {
  // Setting the same path again emits nothing, so listeners see only real changes.
  if (m_paths.at(index) == path) return;
  m_paths[index] = path;
  emit pathChanged(index, path);
}

bool DocumentSlots::isChanged(int index) const { return editor(index)->modifiedFlag(); }

void DocumentSlots::setVisible(int index, bool visible) {
  if (m_visible.at(index) == visible) return;
  m_visible[index] = visible;
  emit visibilityChanged(index, visible);
}

int DocumentSlots::visibleCount() const { return int(std::count(m_visible.begin(), m_visible.end(), true)); }

int DocumentSlots::indexOf(const TPlusMemo* editor) const {
  for (int i = 0; i < SlotCount; ++i)
    if (m_editors[i] == editor) return i;
  return -1;
}

void DocumentSlots::setActive(int index) {
  Q_ASSERT(index >= 0 && index < SlotCount);
  m_active = index;
  emit activeChanged(index);
}

int DocumentSlots::freeSlot() const {
  const QString first = m_paths[0];
  // Slot 1 is reused only while unchanged and its path is empty or exactly "Untitled", so an
  // untouched start page gives way to the first opened file.
  if (!isChanged(0) && (first.isEmpty() || first == untitled())) return 0;
  // A slot counts as free when its path is empty. For example, with slot 1 changed and slots 2 to
  // 4 holding files, index 4 is returned.
  for (int i = 1; i < SlotCount; ++i)
    if (m_paths[i].isEmpty()) return i;
  return -1;
}

void DocumentSlots::refuseTenthDocument() const {
  ui().beep();
  ui().showMessage(QStringLiteral("Sorry, Only 9 files open at a time."));
}

bool DocumentSlots::showIfOpen(const QString& path) {
  // Whole paths: two pages of the same name from two folders are two documents.
  for (int i = 0; i < SlotCount; ++i) {
    if (!sameNamedFile(m_paths[i], path)) continue;
    ui().beep();
    ui().showMessage(QStringLiteral("A file named \"%1\" is already open.").arg(visibleName(fileNamePart(path))));
    // setActive emits even for the slot already active, so the window always brings it forward.
    setActive(i);
    return true;
  }
  return false;
}

bool DocumentSlots::open(const QString& path) {
  const int index = freeSlot();
  if (index < 0) {
    refuseTenthDocument();
    return false;
  }
  editor(index)->loadFromFile(path);
  // Cleared after loading so the text just read counts as unchanged.
  editor(index)->setModifiedFlag(false);
  place(index, path);
  return true;
}

void DocumentSlots::place(int index, const QString& path) {
  // The path and tab are set before activeChanged fires, so the window shows a tab that already
  // has its path.
  setPath(index, path);
  setVisible(index, true);
  setActive(index);
}

void DocumentSlots::write(int index, const QString& path, bool created) {
  // Path and flag change only after saveToFile returns; a write that raises leaves both as they
  // were.
  editor(index)->saveToFile(path);
  setPath(index, path);
  editor(index)->setModifiedFlag(false);
  emit documentSaved(index, path, created);
}

bool DocumentSlots::saveActive() {
  const QString path = activePath();
  // Any path whose file name is "Untitled" also goes to Save As, whatever its folder.
  if (path.isEmpty() || fileNamePart(path) == untitled()) return saveActiveAs();
  if (beforeSaveOverFile && !beforeSaveOverFile(m_active, path)) return false;
  write(m_active, path, false);
  return true;
}

bool DocumentSlots::saveActiveAs() {
  FileDialogSpec spec;
  spec.filter = QString::fromLatin1(kSaveFilter);
  const QString folder = folderPart(activePath());
  // The current folder is used only when it is absolute and exists; otherwise the last save
  // folder, or an empty start folder.
  const bool folderExists = QFileInfo(folder).isAbsolute() && QFileInfo(folder).isDir();
  spec.initialDir = folderExists ? folder : (saveDialogFolder ? saveDialogFolder() : QString());
  const auto choice = ui().saveFile(spec);
  if (!choice) return false;
  QString path = choice->path;
  // Emitted before the overwrite question, so the folder is remembered even when the save is then
  // declined.
  emit saveFolderChosen(folderPart(path));
  if (!fileNamePart(path).contains(QLatin1Char('.'))) {
    static const char* const extensions[] = {".html", ".htm", ".txt"};
    // qBound keeps the index in 1..3: index 2 gives ".htm", while 0 gives ".html" and 5 gives
    // ".txt".
    path += QLatin1String(extensions[qBound(1, choice->filterIndex, 3) - 1]);
  }
  const bool exists = QFileInfo::exists(path);
  if (exists) {
    ui().beep();
    // Only Yes goes on; No and Cancel both abandon the save.
    if (ui().askYesNoCancel(fileNamePart(path) + QStringLiteral(" already exists, Overwrite?")) != Answer::Yes)
      return false;
  }
  // `exists` was taken before writing, so `created` is true only for a new file.
  write(m_active, path, !exists);
  return true;
}

void DocumentSlots::clearActive() {
  activeEditor()->clearText();
  activeEditor()->setModifiedFlag(false);
  // An empty path makes the slot free again for freeSlot.
  setPath(m_active, QString());
}

void DocumentSlots::hideActive() {
  const int index = m_active;
  int next = -1;
  // The neighbour is sought before hiding: first to the right, then to the left. With slots 0, 2
  // and 5 shown, closing 2 activates 5 and closing 5 activates 2.
  for (int i = index + 1; i < SlotCount && next < 0; ++i)
    if (m_visible[i]) next = i;
  for (int i = index - 1; i >= 0 && next < 0; --i)
    if (m_visible[i]) next = i;
  setVisible(index, false);
  if (next < 0) {
    setVisible(0, true);
    next = 0;
  }
  setActive(next);
}

bool DocumentSlots::closeActive() {
  if (isChanged(m_active)) {
    ui().beep();
    const QString path = activePath();
    const QString name = path.isEmpty() ? untitled() : fileNamePart(path);
    switch (ui().askYesNoCancel(name + QStringLiteral(" has been changed, Save?"))) {
      case Answer::Cancel:
        return false;
      case Answer::Yes:
        // A save the user called off (dialog cancelled, overwrite declined) keeps the
        // document like Cancel; a failed write raises and keeps it too.
        if (!saveActive()) return false;
        break;
      case Answer::No:
        break;
    }
  }
  // Clearing comes before hiding, so the slot is already empty when the active slot moves away.
  clearActive();
  hideActive();
  return true;
}

bool DocumentSlots::closeAll() {
  // setActive makes each visible slot the one closeActive works on, right to left; a refusal
  // leaves that slot and those left of it open.
  for (int i = SlotCount - 1; i >= 0; --i) {
    if (!m_visible[i]) continue;
    setActive(i);
    if (!closeActive()) return false;
  }
  return true;
}

}  // namespace orvane
