#pragma once
// Files dragged from a file manager and dropped on the window (tab bar, file pane, the
// frame) open as documents, each one as File > Open would open it. Drops into the text are
// left to the editor controls, which take drags from the file pane only.
#include <QObject>
#include <QStringList>

class QMimeData;
class QWidget;

namespace orvane {

class Workspace;

class ExternalFileDrops : public QObject {
  Q_OBJECT
public:
  explicit ExternalFileDrops(Workspace* workspace);

  // The local files a drag from another program carries (empty: not ours to take).
  static QStringList droppedFiles(const QMimeData* data);
  void openFiles(const QStringList& files);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  Workspace& m_workspace;
  QWidget* const m_window;
};

}  // namespace orvane
