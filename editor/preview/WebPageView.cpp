#include "editor/preview/WebPageView.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>
#include <atomic>
#include <csignal>

namespace orvane {

namespace {

// Messages from our script in the page come as console lines with this prefix.
const QString kMessagePrefix = QStringLiteral("\x01orvane:");

// Runs in a world of its own, apart from the page's scripts (and on when they are off): the
// outline of the caret's element, clicks reported with their source mark, links handed to the
// editor, and the in-place update that keeps the scroll position and what did not change.
const char* const kPageHelper = R"JS(
(function () {
  if (window.__orvane) return;
  const MARK = 'data-orvane-at';
  const say = (what) => console.log('\x01orvane:' + what);
  function sync(oldNode, newNode) {
    for (const a of Array.from(oldNode.attributes))
      if (!newNode.hasAttribute(a.name)) oldNode.removeAttribute(a.name);
    for (const a of Array.from(newNode.attributes))
      if (oldNode.getAttribute(a.name) !== a.value) oldNode.setAttribute(a.name, a.value);
  }
  function morph(oldParent, newParent) {
    const fresh = Array.from(newParent.childNodes);
    for (let i = 0; i < fresh.length; ++i) {
      const o = oldParent.childNodes[i], n = fresh[i];
      if (!o) { oldParent.appendChild(document.importNode(n, true)); continue; }
      if (o.nodeType !== n.nodeType || o.nodeName !== n.nodeName || o.nodeName === 'SCRIPT') {
        if (o.nodeName === 'SCRIPT' && n.nodeName === 'SCRIPT' && o.textContent === n.textContent) { sync(o, n); continue; }
        oldParent.replaceChild(document.importNode(n, true), o);
        continue;
      }
      if (o.nodeType === 1) { sync(o, n); morph(o, n); }
      else if (o.nodeValue !== n.nodeValue) o.nodeValue = n.nodeValue;
    }
    while (oldParent.childNodes.length > fresh.length) oldParent.removeChild(oldParent.lastChild);
  }
  const o = window.__orvane = {
    mark: -1, box: null, parts: [],
    part(piece) { o.parts.push(piece); return true; },
    update(html) {
      if (o.parts.length) { o.parts.push(html); html = o.parts.join(''); o.parts = []; }
      const d = new DOMParser().parseFromString(html, 'text/html');
      const root = document.documentElement;
      sync(root, d.documentElement);
      for (const part of ['head', 'body']) {
        const mine = part === 'head' ? document.head : document.body;
        const theirs = part === 'head' ? d.head : d.body;
        if (!theirs) continue;
        if (mine && mine.nodeName === theirs.nodeName) { sync(mine, theirs); morph(mine, theirs); }
        else if (mine) root.replaceChild(document.importNode(theirs, true), mine);
        else root.appendChild(document.importNode(theirs, true));
      }
      o.place(false);
      o.shown();
      return true;
    },
    outline(mark) { o.mark = mark; o.place(true); },
    place(reveal) {
      const el = o.mark < 0 ? null : document.querySelector('[' + MARK + '="' + o.mark + '"]');
      if (!el) { if (o.box) o.box.remove(); return; }
      if (!o.box) o.box = document.createElement('orvane-outline');
      const r = el.getBoundingClientRect();
      o.box.style.cssText = 'all:initial;display:block;position:absolute;pointer-events:none;' +
        'z-index:2147483647;box-sizing:border-box;border:2px solid #1a73e8;' +
        'left:' + (r.left + scrollX - 2) + 'px;top:' + (r.top + scrollY - 2) + 'px;' +
        'width:' + (r.width + 4) + 'px;height:' + (r.height + 4) + 'px';
      if (o.box.parentNode !== document.documentElement) document.documentElement.appendChild(o.box);
      if (reveal && (r.bottom < 0 || r.top > innerHeight)) el.scrollIntoView({block: 'center'});
    },
    scrollTo(name) {
      const el = document.getElementById(name) || document.getElementsByName(name)[0];
      if (el) el.scrollIntoView();
    },
    shown() { requestAnimationFrame(() => requestAnimationFrame(() => say('shown'))); },
  };
  document.addEventListener('click', (e) => {
    if (e.button !== 0 || !e.target || !e.target.closest) return;
    const link = e.target.closest('a[href], area[href]');
    if (link) {
      e.preventDefault();
      const href = link.getAttribute('href');
      if (href.startsWith('#')) o.scrollTo(decodeURIComponent(href.slice(1)));
      else say('link:' + link.href);
      return;
    }
    const el = e.target.closest('[' + MARK + ']');
    if (el) say('click:' + el.getAttribute(MARK));
  }, true);
  addEventListener('resize', () => o.place(false));
})();
)JS";

bool isLocalScheme(const QString& scheme) {
  return scheme == QLatin1String("file") || scheme == QLatin1String("data") || scheme == QLatin1String("blob") ||
         scheme == QLatin1String("about") || scheme == QLatin1String("qrc");
}

QString asJsString(const QString& text) {
  const QByteArray json = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
  return QString::fromUtf8(json.mid(1, json.size() - 2));
}

bool hasScript(const QString& html) { return html.contains(QLatin1String("<script"), Qt::CaseInsensitive); }

}  // namespace

// Lets the page load what lies on this machine; the rest only where the author allowed it.
class RemoteBlocker : public QWebEngineUrlRequestInterceptor {
public:
  explicit RemoteBlocker(WebPageView* owner) : QWebEngineUrlRequestInterceptor(owner), m_owner(owner) {}
  std::atomic<bool> allowed{false};

  void interceptRequest(QWebEngineUrlRequestInfo& info) override {
    const QUrl url = info.requestUrl();
    if (isLocalScheme(url.scheme()) || allowed) return;
    info.block(true);
    QMetaObject::invokeMethod(
        m_owner, [owner = m_owner, url] { owner->noteBlocked(url); }, Qt::QueuedConnection);
  }

private:
  WebPageView* m_owner;
};

class PreviewPage : public QWebEnginePage {
public:
  PreviewPage(QWebEngineProfile* profile, WebPageView* owner) : QWebEnginePage(profile, owner), m_owner(owner) {}
  // Main-frame navigations the preview started and the page has not yet asked about: a
  // second page given before the first one's request came must not be taken for the page
  // going elsewhere by itself.
  int ourLoads = 0;

protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
    if (!isMainFrame) return true;  // frames of a frame set; what they fetch is checked as any request
    if (ourLoads > 0 && type != NavigationTypeLinkClicked) {
      --ourLoads;
      return true;
    }
    m_owner->pageNavigated(url, type == NavigationTypeLinkClicked);
    return false;
  }
  QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
  void javaScriptAlert(const QUrl&, const QString& msg) override { m_owner->pageDialog(msg); }
  bool javaScriptConfirm(const QUrl&, const QString& msg) override {
    m_owner->pageDialog(msg);
    return false;
  }
  bool javaScriptPrompt(const QUrl&, const QString& msg, const QString&, QString*) override {
    m_owner->pageDialog(msg);
    return false;
  }
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int, const QString&) override {
    if (message.startsWith(kMessagePrefix)) m_owner->pageMessage(message.mid(kMessagePrefix.size()));
  }

private:
  WebPageView* m_owner;
};

WebPageView::WebPageView(QWebEngineProfile* profile, QWidget* parent) : QWidget(parent), m_profile(profile) {
  setObjectName(QStringLiteral("WebPageView"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  m_bar = new QWidget(this);
  m_bar->setObjectName(QStringLiteral("pnlPreviewBar"));
  m_bar->setAutoFillBackground(true);
  QPalette barColours = m_bar->palette();
  barColours.setColor(QPalette::Window, QColor(0xff, 0xf4, 0xce));
  barColours.setColor(QPalette::WindowText, Qt::black);
  m_bar->setPalette(barColours);
  auto* barRow = new QHBoxLayout(m_bar);
  barRow->setContentsMargins(6, 3, 6, 3);
  m_barText = new QLabel(m_bar);
  m_barText->setObjectName(QStringLiteral("lblPreviewBar"));
  m_barText->setWordWrap(true);
  m_barText->setTextInteractionFlags(Qt::TextSelectableByMouse);
  m_allowRemote = new QPushButton(QStringLiteral("Allow Remote Content"), m_bar);
  m_allowRemote->setObjectName(QStringLiteral("btnAllowRemote"));
  m_allowRemote->setToolTip(QStringLiteral("Load what this page asks for from the network"));
  barRow->addWidget(m_barText, 1);
  barRow->addWidget(m_allowRemote);
  m_bar->hide();
  column->addWidget(m_bar);
  m_view = new QWebEngineView(this);
  m_view->setObjectName(QStringLiteral("webPreview"));
  column->addWidget(m_view, 1);
  m_blocker = new RemoteBlocker(this);
  makePage();

  m_answerWatch.setSingleShot(true);
  m_answerWatch.setInterval(ScriptAnswerMs);
  m_loadWatch.setSingleShot(true);
  m_loadWatch.setInterval(LoadWaitMs);
  connect(&m_answerWatch, &QTimer::timeout, this, &WebPageView::pageNotAnswering);
  connect(&m_loadWatch, &QTimer::timeout, this, &WebPageView::loadTakesTooLong);
  connect(m_allowRemote, &QPushButton::clicked, this, &WebPageView::allowRemoteClick);
}

WebPageView::~WebPageView() {
  // The page goes before the view that shows it.
  delete m_page;
}

void WebPageView::makePage() {
  delete m_page;
  m_page = new PreviewPage(m_profile, this);
  m_page->setUrlRequestInterceptor(m_blocker);
  QWebEngineSettings* settings = m_page->settings();
  settings->setAttribute(QWebEngineSettings::JavascriptEnabled,
                         m_scriptsEnabled && !m_scriptsStopped.contains(m_pageKey));
  // The page is local: what it may fetch from elsewhere is the blocker's to say, and only it
  // reports what it stopped.
  settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
  settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
  settings->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
  settings->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, false);
  QWebEngineScript helper;
  helper.setName(QStringLiteral("orvane-preview"));
  helper.setSourceCode(QString::fromUtf8(kPageHelper));
  helper.setInjectionPoint(QWebEngineScript::DocumentCreation);
  helper.setWorldId(QWebEngineScript::ApplicationWorld);
  helper.setRunsOnSubFrames(false);
  m_page->scripts().insert(helper);
  connect(m_page, &QWebEnginePage::loadStarted, this, [this] { m_loadWatch.start(); });
  connect(m_page, &QWebEnginePage::loadFinished, this, [this](bool) {
    m_loadAbandoned = false;
    onLoadFinished();
  });
  m_view->setPage(m_page);
  m_loaded = false;
  m_loadAbandoned = false;
  m_busy = false;
  m_pieces.clear();
}

void WebPageView::showPage(const QString& html, const QUrl& baseUrl, const QString& pageKey) {
  const bool samePage = pageKey == m_pageKey && baseUrl == m_baseUrl && !m_html.isNull();
  m_html = html;
  if (!samePage) {
    m_pageKey = pageKey;
    m_baseUrl = baseUrl;
    m_blocked.clear();
    m_pageNotice.clear();
    m_blocker->allowed = m_remoteAllowed.contains(pageKey);
    m_restoreScroll = false;
    // A load given up on (something the page refers to never answered) holds up every
    // later load of the same page for ever: the next page is given a fresh one.
    if (m_loadAbandoned) makePage();
    m_page->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled,
                                     m_scriptsEnabled && !m_scriptsStopped.contains(pageKey));
    refreshBar();
    fullLoad(html);
    return;
  }
  if (!m_loaded || m_busy) {
    m_pending = html;
    m_hasPending = true;
    return;
  }
  // A page whose scripts run is loaded again: its scripts must see the new text.
  if (m_page->settings()->testAttribute(QWebEngineSettings::JavascriptEnabled) && hasScript(html)) {
    m_scroll = m_page->scrollPosition();
    m_restoreScroll = true;
    fullLoad(html);
    return;
  }
  fillInPlace(html);
}

void WebPageView::fullLoad(const QString& html) {
  m_loaded = false;
  m_hasPending = false;
  ++m_page->ourLoads;
  if (html.size() <= DirectLoadLimit) {
    m_page->setHtml(html, m_baseUrl);
    return;
  }
  // Too large for a direct load: an empty page of the same mode, filled in once loaded.
  const bool standards = html.left(200).trimmed().startsWith(QLatin1String("<!doctype"), Qt::CaseInsensitive);
  m_page->setHtml(standards ? QStringLiteral("<!DOCTYPE html><html><head></head><body></body></html>")
                            : QStringLiteral("<html><head></head><body></body></html>"),
                  m_baseUrl);
  m_pending = html;
  m_hasPending = true;
}

// A large text goes over in pieces, one per answer of the page: handing the engine one
// script of megabytes holds up this thread while it is escaped and copied, and the keys
// typed meanwhile with it. Between the pieces the editor takes its keys.
void WebPageView::fillInPlace(const QString& html) {
  m_pieces.clear();
  m_updateChars = html.size();
  qsizetype from = 0;
  while (from < html.size()) {
    // A piece never ends between the two halves of a surrogate pair.
    qsizetype length = qMin(PieceChars, html.size() - from);
    if (from + length < html.size() && html.at(from + length - 1).isHighSurrogate()) ++length;
    m_pieces << html.mid(from, length);
    from += length;
  }
  if (m_pieces.isEmpty()) m_pieces << QString();
  sendNextPiece();
}

void WebPageView::sendNextPiece() {
  const QString piece = m_pieces.takeFirst();
  const bool last = m_pieces.isEmpty();
  // The last piece builds the whole page anew, which takes its time on a large one.
  const int allowance = last ? int(qint64(ScriptAnswerMs) * m_updateChars / (1024 * 1024)) : 0;
  runInPage(QStringLiteral("window.__orvane && __orvane.%1(%2)")
                .arg(QLatin1String(last ? "update" : "part"), asJsString(piece)),
            ScriptAnswerMs + allowance);
}

void WebPageView::runInPage(const QString& script, int answerMs) {
  m_busy = true;
  m_answerWatch.start(answerMs);
  QPointer<WebPageView> self(this);
  QPointer<PreviewPage> page(m_page);
  m_page->runJavaScript(script, QWebEngineScript::ApplicationWorld, [self, page](const QVariant&) {
    if (self && page == self->m_page) self->onScriptAnswered();
  });
}

void WebPageView::onScriptAnswered() {
  m_answerWatch.stop();
  if (!m_pieces.isEmpty()) {
    sendNextPiece();
    return;
  }
  m_busy = false;
  applyPending();
}

void WebPageView::onLoadFinished() {
  m_loadWatch.stop();
  m_loaded = true;
  if (m_restoreScroll) {
    m_restoreScroll = false;
    m_page->runJavaScript(QStringLiteral("scrollTo(%1, %2)").arg(m_scroll.x()).arg(m_scroll.y()),
                          QWebEngineScript::ApplicationWorld);
  }
  if (m_mark >= 0) outlineMark(m_mark);
  if (!m_hasPending)
    m_page->runJavaScript(QStringLiteral("window.__orvane && __orvane.shown()"), QWebEngineScript::ApplicationWorld);
  applyPending();
}

void WebPageView::applyPending() {
  if (!m_hasPending || !m_loaded || m_busy) return;
  m_hasPending = false;
  const QString html = std::exchange(m_pending, QString());
  if (m_page->settings()->testAttribute(QWebEngineSettings::JavascriptEnabled) && hasScript(html) &&
      html.size() <= DirectLoadLimit) {
    m_scroll = m_page->scrollPosition();
    m_restoreScroll = true;
    fullLoad(html);
    return;
  }
  fillInPlace(html);
}

void WebPageView::pageNotAnswering() {
  // Only the page's own scripts can keep the engine busy for good; without them the update
  // of a large page is only slow, and the preview waits for it.
  if (!m_page->settings()->testAttribute(QWebEngineSettings::JavascriptEnabled) || !hasScript(m_html)) return;
  // An endless loop in the page's scripts: a new page takes its place, with the page's
  // scripts off until the author turns them on again.
  m_scriptsStopped.insert(m_pageKey);
  m_notice = QStringLiteral(
                 "The page's scripts did not answer for %1 seconds: they were stopped and the page is "
                 "shown without them.")
                 .arg(ScriptAnswerMs / 1000);
  refreshBar();
  endRendererThenReload();
}

// The engine gives a new page of the same site the renderer process of the old one, which
// the loop holds: that process is ended first, and the new page made once it has gone (or
// after a while, should the engine never report it).
void WebPageView::endRendererThenReload() {
  const qint64 pid = m_page->renderProcessPid();
  if (pid <= 0) {
    reloadOnNewPage();
    return;
  }
  m_busy = true;
  const QPointer<PreviewPage> held(m_page);
  const auto ended = [this, held] {
    if (held && held == m_page) reloadOnNewPage();
  };
  // Queued: the page may not be deleted while the engine is still telling of its renderer's
  // end, which it goes on doing after the signal returns.
  connect(m_page, &QWebEnginePage::renderProcessTerminated, this, ended, Qt::QueuedConnection);
  QTimer::singleShot(RendererEndMs, this, ended);
  ::kill(pid_t(pid), SIGKILL);
}

void WebPageView::reloadOnNewPage() {
  disconnect(m_page, &QWebEnginePage::renderProcessTerminated, this, nullptr);
  makePage();
  m_blocker->allowed = m_remoteAllowed.contains(m_pageKey);
  fullLoad(m_html);
}

void WebPageView::loadTakesTooLong() {
  if (m_loaded) return;
  m_loadAbandoned = true;
  m_notice = QStringLiteral(
                 "The page has not finished loading after %1 seconds (something it refers to does not "
                 "answer); the preview goes on without it.")
                 .arg(LoadWaitMs / 1000);
  refreshBar();
  m_loaded = true;
  if (m_hasPending)
    applyPending();
  else
    runInPage(QStringLiteral("0"));  // a page held up by its own scripts does not answer this
}

void WebPageView::scrollToFragment(const QString& fragment) {
  m_page->runJavaScript(QStringLiteral("window.__orvane && __orvane.scrollTo(%1)").arg(asJsString(fragment)),
                        QWebEngineScript::ApplicationWorld);
}

void WebPageView::outlineMark(qint64 mark) {
  m_mark = mark;
  if (!m_loaded) return;
  m_page->runJavaScript(QStringLiteral("window.__orvane && __orvane.outline(%1)").arg(mark),
                        QWebEngineScript::ApplicationWorld);
}

void WebPageView::setScriptsEnabled(bool enabled) {
  if (m_scriptsEnabled == enabled) return;
  m_scriptsEnabled = enabled;
  if (enabled) m_scriptsStopped.clear();
  m_page->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, enabled);
  if (m_html.isNull()) return;
  m_scroll = m_page->scrollPosition();
  m_restoreScroll = true;
  fullLoad(m_html);
}

void WebPageView::setNotice(const QString& text) {
  m_notice = text;
  refreshBar();
}

void WebPageView::pageMessage(const QString& message) {
  if (message == QLatin1String("shown")) {
    // While a new text loads, a page still drawing the one it replaces may report that.
    if (m_loaded && pageShown) pageShown(m_pageKey);
  } else if (message.startsWith(QLatin1String("click:"))) {
    bool ok = false;
    const qint64 mark = message.mid(6).toLongLong(&ok);
    if (ok && markClicked) markClicked(mark);
  } else if (message.startsWith(QLatin1String("link:"))) {
    if (linkClicked) linkClicked(QUrl(message.mid(5)));
  }
}

void WebPageView::pageDialog(const QString& text) {
  m_pageNotice = QStringLiteral("The page says: %1").arg(text);
  refreshBar();
}

void WebPageView::pageNavigated(const QUrl& url, bool followedLink) {
  if (followedLink) {
    if (linkClicked) linkClicked(url);
    return;
  }
  m_pageNotice =
      QStringLiteral("The page tried to go to %1; the preview stays on the document.").arg(url.toDisplayString());
  refreshBar();
}

void WebPageView::noteBlocked(const QUrl& url) {
  const QString address = url.toDisplayString(QUrl::RemoveQuery | QUrl::RemoveFragment);
  if (m_blocked.contains(address)) return;
  m_blocked << address;
  refreshBar();
}

void WebPageView::allowRemoteClick() {
  m_remoteAllowed.insert(m_pageKey);
  m_blocker->allowed = true;
  m_blocked.clear();
  refreshBar();
  m_scroll = m_page->scrollPosition();
  m_restoreScroll = true;
  fullLoad(m_html);
}

void WebPageView::refreshBar() {
  QStringList lines;
  if (!m_blocked.isEmpty()) {
    constexpr int kShown = 3;
    QString list = m_blocked.mid(0, kShown).join(QStringLiteral(", "));
    if (m_blocked.size() > kShown) list += QStringLiteral(" and %1 more").arg(m_blocked.size() - kShown);
    lines << QStringLiteral("Remote content blocked (%1): %2").arg(m_blocked.size()).arg(list);
  }
  if (!m_pageNotice.isEmpty()) lines << m_pageNotice;
  if (!m_notice.isEmpty()) lines << m_notice;
  m_barText->setText(lines.join(QLatin1Char('\n')));
  m_allowRemote->setVisible(!m_blocked.isEmpty());
  m_bar->setVisible(!lines.isEmpty());
}

}  // namespace orvane
