#pragma once
// The live preview: a pane beside the documents that draws the active document as a browser
// does, updated after a pause in typing, outlining the element under the caret and putting
// the caret at an element clicked in it. The engine is loaded when the pane is first shown.
#include <QList>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>

#include "editor/integration/PreviewSource.h"
#include "editor/window/Area.h"

class QLabel;
class QMenu;
class QSplitter;
class QTabWidget;

namespace platform {
class TIniFile;
}  // namespace platform

namespace orvane {

class PageView;

class PreviewArea : public Area {
  Q_OBJECT
public:
  struct Controls {
    QMenu* mmView = nullptr;
    QSplitter* splitter = nullptr;                 // holds the document pages; the pane goes to their right
    QTabWidget* pages = nullptr;                   // the document pages, whose change of page the pane follows
    std::function<void(const QString&)> openFile;  // opens a local page in a tab
  };
  PreviewArea(Workspace& workspace, const Controls& controls);

  // The pause after the last key before the preview is updated.
  static constexpr int PauseMs = 150;
  // Larger documents are not drawn as they are typed.
  static constexpr qint64 LargestPreviewBytes = 8 * 1024 * 1024;
  static constexpr int DefaultWidth = 480;

  QAction* mmiLivePreview = nullptr;
  QAction* mmiPreviewScripts = nullptr;

  // The page view of the pane (nullptr until the pane is first shown or when the engine
  // could not be loaded).
  PageView* livePreview() const { return m_view; }
  // Shown instead of the page when the engine could not be loaded.
  QLabel* lblPreviewUnavailable = nullptr;
  bool paneShown() const;

  void readSettings(const platform::TIniFile& ini);
  void writeSettings(platform::TIniFile& ini) const;

  void mmiLivePreviewClick();
  void mmiPreviewScriptsClick();

private:
  void showPane(bool shown);
  bool ensurePane();
  void textChanged(TPlusMemo* memo);
  void startUpdate();
  void pageMarked(int generation, const QString& pageKey, const QUrl& baseUrl, const MarkedSource& marked,
                  const QString& html, const QString& notice);
  void outlineCaretElement();
  void previewMarkClick(qint64 mark);
  void previewLinkClick(const QUrl& url);
  QString pageKeyOfActive() const;

  Controls m_controls;
  PageView* m_view = nullptr;
  QWidget* m_pane = nullptr;
  QTimer m_pause;
  QTimer m_caretWatch;
  int m_generation = 0;             // of the update last started; older results are dropped
  QList<ElementSpan> m_spans;       // of the text last drawn
  QPointer<TPlusMemo> m_drawnMemo;  // whose text m_spans describe
  bool m_spansCurrent = false;      // no edit since the text last drawn was taken
  int m_width = DefaultWidth;
};

}  // namespace orvane
