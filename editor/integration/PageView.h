#pragma once
// A page drawn by the preview engine, as the live preview pane and the quick view use it.
// The engine's library implements it; the editor sees only this, so it never links the
// engine and loads it only when a preview is first shown.
#include <QString>
#include <QUrl>
#include <functional>

class QWidget;

namespace orvane {

class PageView {
public:
  virtual ~PageView() = default;

  // The widget that draws the page (a child of the parent given to the engine, which owns it).
  virtual QWidget* widget() = 0;

  // Shows `html` with relative references resolved against `baseUrl`. `pageKey` names the
  // document (its path, or the slot of an untitled one): what the author allows for a page
  // (remote content) holds for every later text of it. A page already shown is updated in
  // place, keeping its scroll position.
  virtual void showPage(const QString& html, const QUrl& baseUrl, const QString& pageKey) = 0;
  // Scrolls to the element named `fragment` (an id or an anchor name).
  virtual void scrollToFragment(const QString& fragment) = 0;
  // Outlines the element whose start tag began at byte `mark` of the source (-1: none).
  virtual void outlineMark(qint64 mark) = 0;
  // Whether the page's own scripts run.
  virtual void setScriptsEnabled(bool enabled) = 0;
  // A line in the page's bar: what the preview cannot show (too large, not answering ...).
  virtual void setNotice(const QString& text) = 0;

  // A link followed in the page (the page itself never navigates away).
  std::function<void(const QUrl&)> linkClicked;
  // A click on an element that carries a source mark.
  std::function<void(qint64)> markClicked;
  // The page of this key has been drawn after showPage (for measuring and for tests).
  std::function<void(const QString& pageKey)> pageShown;
};

}  // namespace orvane
