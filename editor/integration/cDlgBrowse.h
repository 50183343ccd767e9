#pragma once
// The quick view: a page shown in the built-in viewer, with "Back" one page back from the
// newest and "Return to Editor".
#include <QDialog>
#include <QStringList>
#include <QUrl>
#include <functional>

class QPushButton;
class QTextBrowser;
class QToolButton;
class QWidget;

namespace orvane {

class PageView;

class TdlgBrowse : public QDialog {
  Q_OBJECT
public:
  static constexpr int HistoryLimit = 5;

  // `makePageView` gives the preview engine's page view to draw with; without one (or when
  // it gives none) the simple built-in viewer draws.
  using PageViewMaker = std::function<PageView*(QWidget* parent)>;
  explicit TdlgBrowse(QWidget* parent = nullptr, const PageViewMaker& makePageView = {});

  // Shows `html` as the page; its relative references resolve against `baseFolder`.
  void loadFromText(const QByteArray& html, const QString& baseFolder);
  // Shows the file `path` (nothing for an empty name); raises "Cannot open file %s".
  void loadFromFile(const QString& path);

  // Pages seen, newest first, at most HistoryLimit; historyIndex() is the one shown.
  QList<QUrl> history() const { return m_history; }
  int historyIndex() const { return m_historyIndex; }

  QWidget* Panel1 = nullptr;
  QPushButton* btnCloseBrowser = nullptr;
  QToolButton* sbBack = nullptr;
  QTextBrowser* htmlLite1 = nullptr;  // the simple viewer (nullptr when the engine draws)
  PageView* webView = nullptr;        // the engine's view (nullptr when the simple viewer draws)

  void btnCloseBrowserClick();
  void sbBackClick();
  void htmlLite1HotSpotClick(const QUrl& link);

private:
  void showPage(const QUrl& page);
  void addToHistory(const QUrl& page);

  QUrl m_baseUrl;  // the folder relative references of the shown page start from
  QList<QUrl> m_history;
  int m_historyIndex = 0;
};

}  // namespace orvane
