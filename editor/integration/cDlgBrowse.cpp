/*
 * Builds the quick-view dialog and moves it between pages. The constructor uses the page view the
 * maker gives, or else a QTextBrowser, so exactly one of webView and htmlLite1 is set and each
 * method branches on webView. Opening a page runs showPage (read the file, decode, render, scroll
 * to any fragment, set the caption) and then addToHistory. Link clicks resolve against m_baseUrl,
 * which loadFromText sets for each page shown. showPage throws AppError when the file cannot be
 * opened, before anything changes.
 */
#include "editor/integration/cDlgBrowse.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStringDecoder>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

#include "editor/integration/PageView.h"
#include "editor/integration/PreviewSource.h"
#include "platform/AppError.h"
#include "platform/PathParts.h"
#include "platform/Shell.h"

namespace orvane {

using namespace ::platform;

namespace {
const char* const kViewerStyle = "pre, code, tt, kbd, samp { font-family: \"Courier New\", monospace; }";

}  // namespace

TdlgBrowse::TdlgBrowse(QWidget* parent, const PageViewMaker& makePageView)
    : QDialog(parent, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("TdlgBrowse"));
  resize(544, 375);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  Panel1 = new QWidget(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setFixedHeight(41);
  auto* row = new QHBoxLayout(Panel1);
  btnCloseBrowser = new QPushButton(QStringLiteral("Return to Editor"), Panel1);
  btnCloseBrowser->setObjectName(QStringLiteral("btnCloseBrowser"));
  sbBack = new QToolButton(Panel1);
  sbBack->setObjectName(QStringLiteral("sbBack"));
  sbBack->setText(QStringLiteral("Back"));
  row->addWidget(btnCloseBrowser);
  row->addWidget(sbBack);
  row->addStretch(1);
  outer->addWidget(Panel1);

  // An empty maker, or one that gives nullptr, leaves webView null, and the simple viewer below is
  // built instead.
  if (makePageView) webView = makePageView(this);
  if (webView) {
    webView->widget()->setObjectName(QStringLiteral("htmlLite1"));
    // showPage in the handler throws when a file cannot be opened, so the call goes through
    // runGuarded, as the simple viewer's signal goes through connectGuarded below.
    webView->linkClicked = [this](const QUrl& link) { runGuarded([&] { htmlLite1HotSpotClick(link); }); };
    outer->addWidget(webView->widget(), 1);
    connect(btnCloseBrowser, &QPushButton::clicked, this, [this] { btnCloseBrowserClick(); });
    connect(sbBack, &QToolButton::clicked, this, [this] { sbBackClick(); });
    return;
  }
  htmlLite1 = new QTextBrowser(this);
  htmlLite1->setObjectName(QStringLiteral("htmlLite1"));
  // Links are followed here, so the history is ours and outside addresses go to the shell.
  htmlLite1->setOpenLinks(false);
  htmlLite1->setTextInteractionFlags(Qt::TextBrowserInteraction | Qt::TextSelectableByMouse);
  QFont serif(QStringLiteral("Times New Roman"));
  serif.setStyleHint(QFont::Serif);
  htmlLite1->document()->setDefaultFont(serif);
  htmlLite1->document()->setDefaultStyleSheet(QLatin1String(kViewerStyle));
  outer->addWidget(htmlLite1, 1);

  connect(btnCloseBrowser, &QPushButton::clicked, this, [this] { btnCloseBrowserClick(); });
  connect(sbBack, &QToolButton::clicked, this, [this] { sbBackClick(); });
  connectGuarded(htmlLite1, &QTextBrowser::anchorClicked, this, &TdlgBrowse::htmlLite1HotSpotClick);
}

void TdlgBrowse::loadFromText(const QByteArray& html, const QString& baseFolder) {
  // An empty folder gives an empty base, so links resolve to relative URLs that
  // htmlLite1HotSpotClick ignores.
  m_baseUrl = baseFolder.isEmpty() ? QUrl() : QUrl::fromLocalFile(withTrailingSeparator(baseFolder));
  if (webView) {
    // Only a page of this machine is a base; an untitled page's references stay unresolved.
    webView->showPage(decodePage(html), m_baseUrl.isEmpty() ? QUrl(QStringLiteral("about:blank")) : m_baseUrl,
                      m_baseUrl.toString());
    return;
  }
  // Lets the simple viewer find images and other resources named relative to the page's folder.
  htmlLite1->setSearchPaths(baseFolder.isEmpty() ? QStringList() : QStringList{baseFolder});
  htmlLite1->setHtml(decodePage(html));
  htmlLite1->document()->setBaseUrl(m_baseUrl);
}

void TdlgBrowse::loadFromFile(const QString& path) {
  if (path.isEmpty()) return;
  const QUrl page = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
  showPage(page);
  addToHistory(page);
}

void TdlgBrowse::showPage(const QUrl& page) {
  const QString path = page.toLocalFile();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw AppError::cannotOpen(path);
  loadFromText(file.readAll(), folderPart(path));
  if (page.hasFragment()) {
    if (webView)
      webView->scrollToFragment(page.fragment());
    else
      htmlLite1->scrollToAnchor(page.fragment());
  }
  // The caption names the page shown, as it named the first one.
  setWindowTitle(QDir::toNativeSeparators(path));
}

void TdlgBrowse::addToHistory(const QUrl& page) {
  // Going somewhere new from an older page drops the pages newer than it.
  m_history.erase(m_history.begin(), m_history.begin() + m_historyIndex);
  m_history.prepend(page);
  while (m_history.size() > HistoryLimit) m_history.removeLast();
  m_historyIndex = 0;
}

void TdlgBrowse::btnCloseBrowserClick() { accept(); }

void TdlgBrowse::sbBackClick() {
  // Back reaches only the second-newest page: once the index is 1, a second Back does nothing.
  if (m_history.size() < 2 || m_historyIndex == 1) return;
  showPage(m_history.at(1));
  m_historyIndex = 1;
}

void TdlgBrowse::htmlLite1HotSpotClick(const QUrl& link) {
  // A same-page anchor such as "#top" has no scheme and no path, so it only scrolls and adds no
  // history entry.
  if (link.scheme().isEmpty() && link.path().isEmpty() && link.hasFragment()) {
    if (webView)
      webView->scrollToFragment(link.fragment());
    else
      htmlLite1->scrollToAnchor(link.fragment());
    return;
  }
  const QUrl target = m_baseUrl.resolved(link);
  if (target.isRelative()) return;  // an untitled page has nothing to resolve against
  // Addresses off this machine go to the shell and add no history entry.
  if (!target.isLocalFile()) {
    shell().openUrl(target.toString());
    return;
  }
  showPage(target);
  addToHistory(target);
}

}  // namespace orvane
