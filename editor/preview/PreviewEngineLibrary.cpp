// The entry point of the preview engine's library: one engine per run, with a private profile
// (nothing kept on disk, nothing shared with a browser) for every page it draws.
#include <unistd.h>

#include <QCoreApplication>
#include <QQuickWindow>
#include <QWebEngineProfile>

#include "editor/preview/WebPageView.h"
#include "editor/window/PreviewEngine.h"

// Qt WebEngine prepares itself (its OpenGL share context above all) when its library is loaded
// before the application starts. Loaded later, as here, it must be asked to. The documented way,
// Qt::AA_ShareOpenGLContexts set before the application, would make every start of the editor
// create an OpenGL context and load the GL drivers (measured: +58 MB resident, +100 ms CPU) for
// a preview it may never show; this exported call of the engine's own does the same on demand.
namespace QtWebEngineCore {
Q_DECL_IMPORT void initialize();
}  // namespace QtWebEngineCore

namespace orvane {

namespace {

class WebPreviewEngine : public PreviewEngine {
public:
  WebPreviewEngine() {
    // The engine's sandbox cannot start for root (CI runs as root); only then it goes.
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX")) {
      qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
      m_startNote = QStringLiteral("Running as root: the preview's engine runs without its sandbox.");
    }
    // The engine's frames reach the window through Qt Quick. With its OpenGL renderer the
    // whole window is composed with OpenGL on the editor's thread, and where OpenGL is drawn
    // in software (no GPU, a remote or virtual display) every frame of the preview held the
    // keys up for about 120 ms (measured under Xvfb); with Qt Quick's software renderer the
    // engine hands over finished pictures and that wait fell to about 25 ms. An author who
    // wants the OpenGL path chooses it with Qt's own QT_QUICK_BACKEND.
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND")) QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QtWebEngineCore::initialize();
    m_profile = new QWebEngineProfile(QCoreApplication::instance());
    m_profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    m_profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
  }

  PageView* createPageView(QWidget* parent) override { return new WebPageView(m_profile, parent); }
  QString startNote() const override { return m_startNote; }

private:
  QWebEngineProfile* m_profile = nullptr;
  QString m_startNote;
};

}  // namespace

}  // namespace orvane

extern "C" Q_DECL_EXPORT orvane::PreviewEngine* orvanePreviewEngine() {
  static auto* engine = new orvane::WebPreviewEngine;
  return engine;
}
