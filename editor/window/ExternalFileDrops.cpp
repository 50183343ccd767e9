#include "editor/window/ExternalFileDrops.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

#include "editor/window/Workspace.h"
#include "editor/workspace/DocumentSlots.h"
#include "platform/AppError.h"

namespace orvane {

using namespace ::platform;

ExternalFileDrops::ExternalFileDrops(Workspace* workspace)
    : QObject(workspace->mainWindow()), m_workspace(*workspace), m_window(workspace->mainWindow()) {
  // Widgets that take no drops pass them up to the window.
  m_window->setAcceptDrops(true);
  m_window->installEventFilter(this);
}

QStringList ExternalFileDrops::droppedFiles(const QMimeData* data) {
  QStringList files;
  if (!data || !data->hasUrls()) return files;
  for (const QUrl& url : data->urls())
    if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile()) files << url.toLocalFile();
  return files;
}

void ExternalFileDrops::openFiles(const QStringList& files) {
  DocumentSlots& documents = m_workspace.documents();
  for (const QString& file : files)
    if (!documents.showIfOpen(file)) documents.open(file);
}

bool ExternalFileDrops::eventFilter(QObject* watched, QEvent* event) {
  // Events still come while the window is being destroyed, after its workspace part is
  // gone: the test uses the window pointer kept here.
  if (watched != m_window) return QObject::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto* drag = static_cast<QDropEvent*>(event);
      // A drag of our own (the file pane's) is not a file manager's.
      if (drag->source() == nullptr && !droppedFiles(drag->mimeData()).isEmpty()) {
        drag->setDropAction(Qt::CopyAction);
        drag->accept();
        return true;
      }
      return false;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      if (drop->source() != nullptr) return false;
      const QStringList files = droppedFiles(drop->mimeData());
      if (files.isEmpty()) return false;
      drop->setDropAction(Qt::CopyAction);
      drop->accept();
      runGuarded([&] { openFiles(files); });
      return true;
    }
    default:
      return QObject::eventFilter(watched, event);
  }
}

}  // namespace orvane
