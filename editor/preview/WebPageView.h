#pragma once
// A page drawn by Qt WebEngine, for the live preview pane and the quick view: updated in place
// as the text changes, nothing fetched from the network unless the author allows it for the
// page, the page's dialogs shown in its bar instead of blocking the editor.
#include <QElapsedTimer>
#include <QPointF>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include "editor/integration/PageView.h"

class QLabel;
class QPushButton;
class QWebEngineProfile;
class QWebEngineView;

namespace orvane {

class PreviewPage;
class RemoteBlocker;

class WebPageView : public QWidget, public PageView {
  Q_OBJECT
public:
  WebPageView(QWebEngineProfile* profile, QWidget* parent);
  ~WebPageView() override;

  QWidget* widget() override { return this; }
  void showPage(const QString& html, const QUrl& baseUrl, const QString& pageKey) override;
  void scrollToFragment(const QString& fragment) override;
  void outlineMark(qint64 mark) override;
  void setScriptsEnabled(bool enabled) override;
  void setNotice(const QString& text) override;

  QWebEngineView* view() const { return m_view; }
  QLabel* barText() const { return m_barText; }
  QPushButton* allowRemoteButton() const { return m_allowRemote; }

  // Pages larger than this (in bytes of text) go in through a small page and are filled in.
  static constexpr qsizetype DirectLoadLimit = 1500 * 1024;
  // An update in place goes to the page in pieces of this many characters.
  static constexpr qsizetype PieceChars = 256 * 1024;
  // How long the page may keep the engine busy before the preview stops its scripts.
  static constexpr int ScriptAnswerMs = 4000;
  // How long a load may take before the preview stops waiting for it.
  static constexpr int LoadWaitMs = 10000;
  // How long a renderer held by a script loop may take to end once told to.
  static constexpr int RendererEndMs = 3000;

  // From the page (called by PreviewPage).
  void pageMessage(const QString& message);
  void pageDialog(const QString& text);
  void pageNavigated(const QUrl& url, bool followedLink);
  void noteBlocked(const QUrl& url);

private:
  void makePage();
  void fullLoad(const QString& html);
  void fillInPlace(const QString& html);
  void sendNextPiece();
  void runInPage(const QString& script, int answerMs = ScriptAnswerMs);
  void onLoadFinished();
  void onScriptAnswered();
  void pageNotAnswering();
  void endRendererThenReload();
  void reloadOnNewPage();
  void loadTakesTooLong();
  void applyPending();
  void refreshBar();
  void allowRemoteClick();

  QWebEngineProfile* m_profile;
  QWebEngineView* m_view = nullptr;
  QPointer<PreviewPage> m_page;
  RemoteBlocker* m_blocker = nullptr;
  QWidget* m_bar = nullptr;
  QLabel* m_barText = nullptr;
  QPushButton* m_allowRemote = nullptr;

  QString m_pageKey;
  QUrl m_baseUrl;
  QString m_html;        // the text last given
  QString m_pending;     // a text waiting for the page to be ready
  QStringList m_pieces;  // of the update being sent, still to go
  qsizetype m_updateChars = 0;
  bool m_hasPending = false;
  bool m_loaded = false;         // the page can take updates in place
  bool m_busy = false;           // an update is running in the page
  bool m_loadAbandoned = false;  // the preview stopped waiting for the engine's load
  bool m_scriptsEnabled = true;
  bool m_restoreScroll = false;
  QPointF m_scroll;
  qint64 m_mark = -1;
  QSet<QString> m_remoteAllowed;   // page keys
  QSet<QString> m_scriptsStopped;  // page keys whose scripts did not answer
  QStringList m_blocked;
  QString m_notice;
  QString m_pageNotice;  // what the page itself said (alerts), or where it tried to go
  QTimer m_answerWatch;
  QTimer m_loadWatch;
};

}  // namespace orvane
