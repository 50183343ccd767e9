#pragma once
// The open documents: nine slots, each with its editor, the path of its document ("" = the
// slot is free, "Untitled" = a page never saved), whether it is changed and whether its tab
// shows; one of them is the active slot. Opening, saving and closing happen here, so they
// work (and are tested) without the window: the window only shows what the signals tell.
#include <QObject>
#include <QString>
#include <array>
#include <functional>

namespace orvane {

class TPlusMemo;

class DocumentSlots : public QObject {
  Q_OBJECT
public:
  static constexpr int SlotCount = 9;
  using Editors = std::array<TPlusMemo*, SlotCount>;

  // The editors belong to whoever shows them (the window's tab pages, or a test).
  explicit DocumentSlots(const Editors& editors, QObject* parent = nullptr);

  // ---- each slot
  TPlusMemo* editor(int index) const { return m_editors.at(index); }
  const Editors& editors() const { return m_editors; }
  QString path(int index) const { return m_paths.at(index); }
  void setPath(int index, const QString& path);
  bool isChanged(int index) const;
  bool isVisible(int index) const { return m_visible.at(index); }
  void setVisible(int index, bool visible);
  int visibleCount() const;
  // The slot `editor` belongs to, or -1.
  int indexOf(const TPlusMemo* editor) const;

  // ---- the active slot
  int activeIndex() const { return m_active; }
  TPlusMemo* activeEditor() const { return editor(m_active); }
  QString activePath() const { return path(m_active); }
  // Makes `index` the active slot and says so even when it already was: the window then
  // shows it and gives it the focus.
  void setActive(int index);

  // ---- opening
  // The slot a new document goes to: slot 1 while it holds an unchanged untitled page,
  // else the first free one; -1 when all nine are in use.
  int freeSlot() const;
  // "Sorry, Only 9 files open at a time." with a beep.
  void refuseTenthDocument() const;
  // When a document of that path is open, says so and makes its slot active.
  bool showIfOpen(const QString& path);
  // Loads `path` into a free slot (refused when none is free). A file that cannot be read
  // raises before any slot is touched.
  bool open(const QString& path);
  // Gives slot `index` the document `path`, shows its tab and makes it active.
  void place(int index, const QString& path);

  // ---- saving: both tell whether the document was written (false: the dialog was
  // cancelled, the overwrite declined or the hook refused). A failed write raises.
  bool saveActive();
  bool saveActiveAs();
  // Asked before a save writes a document over its own file (slot index, path); false stops
  // the save. The disk watch uses it to catch files changed by other programs meanwhile.
  std::function<bool(int, const QString&)> beforeSaveOverFile;
  // Where the save dialog starts when the active document has no folder (the last folder
  // saved into); unset: the dialog's own choice.
  std::function<QString()> saveDialogFolder;

  // ---- closing: false when the user kept the document (Cancel, or a save that did not
  // happen). The close-all loop asks from the rightmost tab and stops at the first refusal.
  bool closeActive();
  bool closeAll();

  static QString untitled();

signals:
  void pathChanged(int index, const QString& path);
  void visibilityChanged(int index, bool visible);
  void changedStateChanged(int index, bool changed);
  void activeChanged(int index);
  // After a document was written; `created`: the file did not exist before.
  void documentSaved(int index, const QString& path, bool created);
  // The folder picked in the save dialog (also when the save then did not happen).
  void saveFolderChosen(const QString& folder);

private:
  void write(int index, const QString& path, bool created);
  void clearActive();
  // Hides the active slot's tab; the next visible tab on the right becomes active, or the
  // last visible one, or slot 1 shown again when none is left.
  void hideActive();

  Editors m_editors{};
  std::array<QString, SlotCount> m_paths;
  std::array<bool, SlotCount> m_visible{};
  int m_active = 0;
};

}  // namespace orvane
