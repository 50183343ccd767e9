/*
 * Loads the preview engine's shared library once per run and hands out the engine it exports.
 * Candidate paths are tried in order; the first that loads and exports the entry symbol wins, and
 * an error message is kept for the caller otherwise. A global switch can refuse the engine before
 * any load, and the engine's start note is handed out at most once.
 */
#include "editor/window/PreviewLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

#include "editor/window/PreviewEngine.h"

namespace orvane {

namespace {

bool g_allowed = true;

struct LoadResult {
  PreviewEngine* engine = nullptr;
  QString error;
};

// Beside the program (a build folder), else in the installed library folders.
QStringList libraryCandidates() {
  const QString name = QString::fromLatin1(kPreviewLibraryName);
  const QString programFolder = QCoreApplication::applicationDirPath();
  // QLibrary adds the platform's prefix and suffix to each name; the bare name last leaves the
  // search to the system's library path.
  return {programFolder + QStringLiteral("/lib") + name,
          QDir::cleanPath(programFolder + QStringLiteral("/../lib/orvane/lib") + name), name};
}

LoadResult load() {
  LoadResult result;
  for (const QString& candidate : libraryCandidates()) {
    // Never unloaded: the page views it made live as long as their windows.
    auto* library = new QLibrary(candidate);
    if (!library->load()) {
      if (result.error.isEmpty()) result.error = library->errorString();
      delete library;
      continue;
    }
    auto entry = reinterpret_cast<PreviewEngineEntry>(library->resolve(kPreviewEngineEntry));
    if (!entry) {
      result.error = library->errorString();
      continue;
    }
    result.engine = entry();
    result.error.clear();
    return result;
  }
  return result;
}

}  // namespace

PreviewEngine* previewEngine(QString* error) {
  if (!g_allowed) {
    if (error) *error = QStringLiteral("The preview engine is turned off.");
    return nullptr;
  }
  // The static makes the load happen on the first allowed call only; a failure is cached too and
  // never retried.
  static const LoadResult loaded = load();
  if (error) *error = loaded.error;
  return loaded.engine;
}

QString takePreviewEngineNote() {
  static bool told = false;
  // While the engine is turned off, nothing is said and the note stays untold for later.
  PreviewEngine* engine = g_allowed ? previewEngine() : nullptr;
  if (!engine || told) return {};
  told = true;
  return engine->startNote();
}

void setPreviewEngineAllowed(bool allowed) { g_allowed = allowed; }

}  // namespace orvane
