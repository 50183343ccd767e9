#pragma once
// Loads the preview engine's library on first use and keeps it for the rest of the run.
#include <QString>

namespace orvane {

class PreviewEngine;

// The engine, loaded on the first call; nullptr when it cannot be loaded, with the reason in
// `error`. Later calls give the same answer without trying again.
PreviewEngine* previewEngine(QString* error = nullptr);

// What the engine asks to tell the author when it starts, given once per run: the first call
// after the engine loaded gives it, later ones give "".
QString takePreviewEngineNote();

// Whether previews may use the engine at all (on by default). Tests that run without a
// display the engine can draw on turn it off; the quick view then uses the simple viewer.
void setPreviewEngineAllowed(bool allowed);

}  // namespace orvane
