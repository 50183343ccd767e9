#pragma once
// The View menu: line numbers, zoom, the line end of new documents, and the caret's line
// and column in the status bar. Line numbers, zoom and line ends hold for all nine editors.
#include <QByteArray>

#include "editor/window/Area.h"

class QActionGroup;
class QLabel;
class QMenu;
class QStatusBar;
class QTimer;

namespace platform {
class TIniFile;
}  // namespace platform

namespace orvane {

class ViewArea : public Area {
  Q_OBJECT
public:
  static constexpr int SlotCount = 9;

  // `mmView` gets its items here; the caret's place goes into `statusBar`.
  ViewArea(Workspace& workspace, QMenu* mmView, QStatusBar* statusBar);

  QAction* mmiLineNumbers = nullptr;
  QAction* mmiZoomIn = nullptr;
  QAction* mmiZoomOut = nullptr;
  QAction* mmiZoomReset = nullptr;
  QMenu* mmiNewLineEnds = nullptr;
  QAction* mmiNewLineEndsCRLF = nullptr;
  QAction* mmiNewLineEndsLF = nullptr;
  QLabel* lblCaretPosition = nullptr;

  // The status bar's text for a caret at `line`, `column` (both counted from 1).
  static QString caretPositionText(int line, int column);

  void readSettings(const platform::TIniFile& ini);
  void writeSettings(platform::TIniFile& ini) const;

  void mmiLineNumbersClick();
  void mmiZoomInClick();
  void mmiZoomOutClick();
  void mmiZoomResetClick();
  void mmiNewLineEndsClick();
  // Shows the active editor's caret place (once per turn of the event loop).
  void showCaretPosition();

private:
  void applyLineNumbers();
  void applyNewLineEnds(const QByteArray& lineEnd);
  void zoomAll(int delta);

  QTimer* m_caretTimer = nullptr;
  int m_zoom = 0;
};

}  // namespace orvane
