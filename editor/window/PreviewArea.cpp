/*
 * Builds the live preview pane when it is first shown and keeps it in step with the active
 * document. Edits and loads restart a single-shot pause timer. When the timer fires, startUpdate
 * copies the text, and a pool thread marks its start tags and decodes it. pageMarked then draws
 * the result on the main thread, but only if no newer update has started since. The element spans
 * from that pass link text positions to marks, so the caret's element is outlined and a click in
 * the view moves the caret. Pane visibility, width and the scripts setting go to and from the
 * settings file.
 */
#include "editor/window/PreviewArea.h"

#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QTabWidget>
#include <QThreadPool>
#include <QUrl>

#include "editor/integration/PageView.h"
#include "editor/window/PreviewEngine.h"
#include "editor/window/PreviewLoader.h"
#include "platform/PathParts.h"
#include "platform/Shell.h"
#include "platform/TIniFile.h"

namespace orvane {

using namespace ::platform;

namespace {
// Section and key names in the settings file; readSettings and writeSettings must use the same
// strings.
const QString kPreview = QStringLiteral("Preview");
const QString kShownKey = QStringLiteral("Shown");
const QString kWidthKey = QStringLiteral("Width");
const QString kScriptsKey = QStringLiteral("Scripts");

// Pages a link opens in a tab of the editor; other local files go to their own programs.
bool isEditablePage(const QString& path) {
  static const QStringList kPages = {"htm",  "html", "xhtml", "shtml", "shtm", "php", "asp",
                                     "aspx", "jsp",  "css",   "js",    "txt",  "xml"};
  return kPages.contains(QFileInfo(path).suffix().toLower());
}

// Bytes to megabytes with one decimal: 1572864 gives "1.5", 8388608 gives "8.0".
QString megabytes(qint64 bytes) { return QString::number(double(bytes) / (1024 * 1024), 'f', 1); }

// What the preview says of a text it draws: NUL bytes, which a browser leaves out.
QString noticeFor(const QByteArray& bytes) {
  const qsizetype nuls = bytes.count('\0');
  if (nuls == 0) return {};
  return QStringLiteral("The text holds %1 NUL byte(s); the preview leaves them out.").arg(nuls);
}
}  // namespace

PreviewArea::PreviewArea(Workspace& workspace, const Controls& controls) : Area(workspace), m_controls(controls) {
  QMenu* mmView = controls.mmView;
  mmView->addSeparator();
  mmiLivePreview = mmView->addAction(QStringLiteral("&Live Preview"));
  mmiLivePreview->setObjectName(QStringLiteral("mmiLivePreview"));
  mmiLivePreview->setCheckable(true);
  mmiLivePreview->setShortcut(QKeySequence(Qt::Key_F12));
  // The action is added to the main window too, so F12 works while the View menu is closed.
  workspace.mainWindow()->addAction(mmiLivePreview);
  mmiPreviewScripts = mmView->addAction(QStringLiteral("Preview &Scripts"));
  mmiPreviewScripts->setObjectName(QStringLiteral("mmiPreviewScripts"));
  mmiPreviewScripts->setCheckable(true);
  // Scripts are on until readSettings says otherwise; ensurePane passes the state to the view it
  // makes.
  mmiPreviewScripts->setChecked(true);
  mmiPreviewScripts->setToolTip(QStringLiteral("Run the page's scripts in the live preview"));

  connectGuarded(mmiLivePreview, &QAction::triggered, this, [this] { mmiLivePreviewClick(); });
  connectGuarded(mmiPreviewScripts, &QAction::triggered, this, [this] { mmiPreviewScriptsClick(); });

  // Each restart pushes the update back by PauseMs, so a run of keys yields one update 150 ms
  // after the last.
  m_pause.setSingleShot(true);
  m_pause.setInterval(PauseMs);
  connect(&m_pause, &QTimer::timeout, this, &PreviewArea::startUpdate);
  // The caret's element is outlined once per turn of the event loop, however often it moved.
  m_caretWatch.setSingleShot(true);
  m_caretWatch.setInterval(0);
  connect(&m_caretWatch, &QTimer::timeout, this, &PreviewArea::outlineCaretElement);
  // All nine slots are watched, not only the active one: an edit in the slot last drawn must mark
  // its spans stale.
  for (int i = 0; i < 9; ++i) {
    TPlusMemo* memo = workspace.documents().editor(i);
    connect(memo, &TPlusMemo::changed, this, [this, memo] { textChanged(memo); });
    // A file opened into the page that is shown already changes no page of the tabs, and its
    // text is loaded before its slot becomes the active one: the update after the pause
    // draws whichever document is active by then.
    connect(memo, &TPlusMemo::fileLoaded, this, [this] {
      if (paneShown()) m_pause.start();
    });
    connect(memo, &TPlusMemo::caretMoved, this, [this, memo] {
      if (memo == activeMemo() && paneShown()) m_caretWatch.start();
    });
  }
  // A change of tab skips the pause; the pending timed update is dropped and the new page is drawn
  // at once.
  connect(controls.pages, &QTabWidget::currentChanged, this, [this] {
    if (!paneShown()) return;
    m_pause.stop();
    startUpdate();
  });
  connect(controls.splitter, &QSplitter::splitterMoved, this, [this] {
    // The remembered width follows drags only while the pane is shown; showPane restores it later.
    if (paneShown()) m_width = m_pane->width();
  });
}

// isVisibleTo the splitter rather than isVisible, so the pane counts as shown before the window
// itself appears, as when readSettings opens it at start.
bool PreviewArea::paneShown() const { return m_pane && m_pane->isVisibleTo(m_controls.splitter); }

void PreviewArea::readSettings(const TIniFile& ini) {
  // Stored widths under 100 are raised to 100; a missing key gives 480.
  m_width = qMax(100, ini.ReadInteger(kPreview, kWidthKey, DefaultWidth));
  mmiPreviewScripts->setChecked(ini.ReadBool(kPreview, kScriptsKey, true));
  if (ini.ReadBool(kPreview, kShownKey, false)) showPane(true);
}

void PreviewArea::writeSettings(TIniFile& ini) const {
  ini.WriteBool(kPreview, kShownKey, paneShown());
  // A hidden pane's own width is stale, so the last width seen while shown is written instead.
  ini.WriteInteger(kPreview, kWidthKey, paneShown() ? m_pane->width() : m_width);
  ini.WriteBool(kPreview, kScriptsKey, mmiPreviewScripts->isChecked());
}

void PreviewArea::mmiLivePreviewClick() { showPane(mmiLivePreview->isChecked()); }

void PreviewArea::mmiPreviewScriptsClick() {
  if (m_view) m_view->setScriptsEnabled(mmiPreviewScripts->isChecked());
}

void PreviewArea::showPane(bool shown) {
  mmiLivePreview->setChecked(shown);
  if (!shown) {
    if (paneShown()) {
      m_width = m_pane->width();
      m_pane->hide();
    }
    // Stopping the pause keeps a pending update from firing for a hidden pane.
    m_pause.stop();
    return;
  }
  ensurePane();
  m_pane->show();
  // Before the window is first shown the splitter has no width yet: the window's stands in.
  int total = m_controls.splitter->width();
  if (!m_controls.splitter->isVisible()) total = qMax(total, workspace().mainWindow()->width());
  // The documents get the rest but never under 100: a 1200-wide splitter with width 480 gives 720
  // and 480; a 500-wide one gives 100 and 480.
  m_controls.splitter->setSizes({qMax(100, total - m_width), m_width});
  startUpdate();
}

bool PreviewArea::ensurePane() {
  // Once a pane exists, nothing is loaded again; the result says only whether a working view is
  // there.
  if (m_pane) return m_view != nullptr;
  QString error;
  PreviewEngine* engine = previewEngine(&error);
  if (!engine) {
    lblPreviewUnavailable =
        new QLabel(QStringLiteral("The live preview cannot be shown: its engine could not be loaded (%1).").arg(error),
                   m_controls.splitter);
    lblPreviewUnavailable->setObjectName(QStringLiteral("lblPreviewUnavailable"));
    lblPreviewUnavailable->setWordWrap(true);
    lblPreviewUnavailable->setAlignment(Qt::AlignCenter);
    lblPreviewUnavailable->setMargin(12);
    m_pane = lblPreviewUnavailable;
    m_controls.splitter->addWidget(m_pane);
    return false;
  }
  m_view = engine->createPageView(m_controls.splitter);
  m_pane = m_view->widget();
  m_pane->setObjectName(QStringLiteral("pnlLivePreview"));
  m_controls.splitter->addWidget(m_pane);
  // Window resizes go to the documents, leaving the preview's width as set.
  m_controls.splitter->setStretchFactor(0, 1);
  m_controls.splitter->setStretchFactor(1, 0);
  m_view->setScriptsEnabled(mmiPreviewScripts->isChecked());
  m_view->markClicked = [this](qint64 mark) { runGuarded([&] { previewMarkClick(mark); }); };
  m_view->linkClicked = [this](const QUrl& url) { runGuarded([&] { previewLinkClick(url); }); };
  // The engine's note comes back at most once per run, so only the first view made shows it.
  const QString note = takePreviewEngineNote();
  if (!note.isEmpty()) {
    workspace().showStatusMessage(note);
    qInfo("%s", qPrintable(note));
  }
  return true;
}

QString PreviewArea::pageKeyOfActive() const {
  const QString fileName = workspace().activeFileName();
  if (!fileName.isEmpty()) return fileName;
  // An unnamed document is keyed by its slot: index 2 gives "untitled:3", so two unnamed pages
  // never share a key.
  for (int i = 0; i < 9; ++i)
    if (workspace().documents().editor(i) == activeMemo()) return QStringLiteral("untitled:%1").arg(i + 1);
  return QStringLiteral("untitled");
}

void PreviewArea::textChanged(TPlusMemo* memo) {
  // An edit of the drawn document makes its spans stale even when it is not active, so outlining
  // waits for the next draw.
  if (memo == m_drawnMemo) m_spansCurrent = false;
  if (memo == activeMemo() && paneShown()) m_pause.start();
}

void PreviewArea::startUpdate() {
  if (!m_view || !paneShown()) return;
  TPlusMemo* memo = activeMemo();
  const QString key = pageKeyOfActive();
  const QUrl base = QUrl::fromLocalFile(withTrailingSeparator(workspace().activeDocumentFolder()));
  // Each start bumps the generation; pageMarked drops a result that carries an older number.
  const int generation = ++m_generation;
  m_drawnMemo = memo;
  m_spansCurrent = true;
  // Measured before anything is copied: a page too large to draw is not copied at every pause.
  const qint64 length = memo->textLength();
  // Past 8388608 bytes the spans are cleared and an empty page with a notice is shown instead.
  if (length > LargestPreviewBytes) {
    m_spans.clear();
    m_view->setNotice(QStringLiteral("This page is %1 MB: the preview draws pages up to %2 MB as they are typed.")
                          .arg(megabytes(length), megabytes(LargestPreviewBytes)));
    m_view->showPage(QString(), base, key);
    return;
  }
  const QByteArray bytes = memo->bytes();
  // Marking and decoding a large page takes a while: it is done away from the keys.
  QPointer<PreviewArea> self(this);
  QThreadPool::globalInstance()->start([self, generation, key, base, bytes] {
    MarkedSource marked = markStartTags(bytes);
    // NUL bytes are left out, as a browser leaves them out of a page (the bar counts them).
    marked.html.removeIf([](char c) { return c == '\0'; });
    QString html = decodePage(marked.html);
    QString notice = noticeFor(bytes);
    // The result is posted to the application object's queue, so pageMarked runs on the main
    // thread.
    QMetaObject::invokeMethod(
        qApp,
        [self, generation, key, base, marked = std::move(marked), html = std::move(html), notice = std::move(notice)] {
          if (self) self->pageMarked(generation, key, base, marked, html, notice);
        },
        Qt::QueuedConnection);
  });
}

void PreviewArea::pageMarked(int generation, const QString& pageKey, const QUrl& baseUrl, const MarkedSource& marked,
                             const QString& html, const QString& notice) {
  if (generation != m_generation || !m_view) return;
  m_spans = marked.spans;
  m_view->setNotice(notice);
  m_view->showPage(html, baseUrl, pageKey);
  // Spans have just changed, so the caret's element is outlined again at once.
  outlineCaretElement();
}

void PreviewArea::outlineCaretElement() {
  // Outlining needs spans that match the text: no edit since the draw, and the active document the
  // one drawn.
  if (!m_view || !m_spansCurrent || m_drawnMemo != activeMemo()) return;
  m_view->outlineMark(elementAt(m_spans, activeMemo()->caretPosition()));
}

void PreviewArea::previewMarkClick(qint64 mark) {
  TPlusMemo* memo = activeMemo();
  // Marks describe the drawn text, so a click is ignored once another document is active.
  if (memo != m_drawnMemo) return;
  memo->setSelLength(0);
  // A mark past the end of the current text is clamped to its length.
  memo->setSelStart(int(qMin<qint64>(mark, memo->textLength())));
  memo->setFocus();
}

void PreviewArea::previewLinkClick(const QUrl& url) {
  // Only an existing local file with an editable extension opens in a tab; anything else, web
  // links included, goes to the shell.
  if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile() && isEditablePage(url.toLocalFile())) {
    m_controls.openFile(url.toLocalFile());
    return;
  }
  shell().openUrl(url.toString());
}

}  // namespace orvane
