#pragma once
// The preview engine's library as the window sees it. The library (built from
// editor/preview/) draws pages with a browser engine; the window loads it with QLibrary when a
// preview is first shown, so a start without a preview never maps the engine.
#include <QString>

#include "editor/integration/PageView.h"

class QWidget;

namespace orvane {

class PreviewEngine {
public:
  virtual ~PreviewEngine() = default;
  // A new page view, a child of `parent`, which owns it.
  virtual PageView* createPageView(QWidget* parent) = 0;
  // Said once to the author when the engine starts (empty when there is nothing to say):
  // running as root, the engine runs without its sandbox.
  virtual QString startNote() const = 0;
};

// The one symbol the library exports: its engine, made on the first call.
using PreviewEngineEntry = PreviewEngine* (*)();
inline constexpr char kPreviewEngineEntry[] = "orvanePreviewEngine";
inline constexpr char kPreviewLibraryName[] = "orvane_preview";

}  // namespace orvane
