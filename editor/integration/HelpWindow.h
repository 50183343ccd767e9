#pragma once
// The help viewer: a window of its own showing the HTML help file, its contents first.
#include <QWidget>

class QTextBrowser;
class QToolButton;

namespace orvane {

class THelpWindow : public QWidget {
  Q_OBJECT
public:
  explicit THelpWindow(QWidget* parent = nullptr);

  // Shows the contents page of `helpFile`; raises "Cannot open file %s".
  void showContents(const QString& helpFile);

  QToolButton* sbContents = nullptr;
  QToolButton* sbBack = nullptr;
  QTextBrowser* Viewer = nullptr;

private:
  QString m_helpFile;
};

}  // namespace orvane
