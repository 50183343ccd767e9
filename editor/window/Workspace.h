#pragma once
// What an area of the main window may use of the window: the active document and the two
// ways every command inserts text, the document slots, and the pieces all areas share.
// The window implements it; an area sees neither the window's widgets nor another area's.
#include <QList>
#include <QSize>
#include <QString>

#include "editor/core/Dialect.h"

class QAction;
class QIcon;
class QWidget;

namespace platform {
struct AppPlaces;
class SharedColorChooser;
}  // namespace platform

namespace orvane {

class DocumentSlots;
class TPlusMemo;

class Workspace {
public:
  virtual ~Workspace() = default;

  // The window: the parent of the dialogs an area opens.
  virtual QWidget* mainWindow() = 0;

  // ---- the active document
  virtual TPlusMemo* activeMemo() const = 0;
  // Its file name ("" or "Untitled" for a page never saved).
  virtual QString activeFileName() const = 0;
  // The folder of the active document, or the file pane's folder for an untitled page.
  virtual QString activeDocumentFolder() const = 0;
  // Inserts `text` before the selection / wraps the selection, then gives the editor the focus.
  virtual void html1(const QString& text) = 0;
  virtual void html2(const QString& openText, const QString& closeText) = 0;

  // ---- the document slots: open, place, save and close documents, each slot's editor
  virtual DocumentSlots& documents() const = 0;
  // The size of the document pages (previews open that large).
  virtual QSize documentAreaSize() const = 0;

  // ---- shared pieces
  // The folder the file pane shows.
  virtual QString filePaneFolder() const = 0;
  // The colour chooser every command shares, so it opens on the colour last picked anywhere.
  virtual platform::SharedColorChooser& colorChooser() = 0;
  // Where the settings file is written and the list and help files are read.
  virtual const platform::AppPlaces& places() const = 0;
  // "orvane.ini" in the settings folder.
  virtual QString settingsFileName() const = 0;
  // Which HTML the commands write ("Write HTML5" in the Tools menu), and the language a new
  // HTML5 page declares.
  virtual Dialect dialect() const = 0;
  virtual QString pageLanguage() const = 0;
  // A short note in the status bar (a search that wrapped round), gone after a while.
  virtual void showStatusMessage(const QString& text) = 0;

  // ---- what the window's habits mark on it
  // A caption for slot `index`'s tab other than its file name (kept until its path changes).
  virtual void setSlotCaption(int index, const QString& caption) = 0;
  // The mark beside the caption (a changed document's dot); a null icon for none.
  virtual void setSlotMark(int index, const QIcon& mark) = 0;
  // Lights or greys the Save button for the active document.
  virtual void enableSave(bool enabled) = 0;
  // Puts a command that brings documents in into the File menu, beside Open.
  virtual void addOpeningCommand(QAction* action) = 0;
  // The Highlighter menu's choices, in the order of TPlusMemo::Highlighter (None, HTML,
  // Object Pascal).
  virtual QList<QAction*> highlighterChoices() const = 0;
};

}  // namespace orvane
