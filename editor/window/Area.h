#pragma once
// The base of the main window's areas (quick tags, custom buttons, tag list, ...). An area
// builds its own toolbar page, menu items and handlers against the workspace, and owns
// them; the window only composes the areas.
#include <QAbstractButton>
#include <QAction>
#include <QObject>

#include "editor/control/TPlusMemo.h"
#include "editor/window/Workspace.h"
#include "editor/workspace/DocumentSlots.h"
#include "platform/AppError.h"

namespace orvane {

class Area : public QObject {
public:
  // Areas belong to the window and go with it.
  explicit Area(Workspace& workspace) : QObject(workspace.mainWindow()), m_workspace(workspace) {}

protected:
  Workspace& workspace() const { return m_workspace; }
  TPlusMemo* activeMemo() const { return m_workspace.activeMemo(); }
  DocumentSlots& documents() const { return m_workspace.documents(); }
  QWidget* dialogParent() const { return m_workspace.mainWindow(); }
  void html1(const QString& text) { m_workspace.html1(text); }
  void html2(const QString& openText, const QString& closeText) { m_workspace.html2(openText, closeText); }

  // Connects a click to a handler of the area; an error the handler raises is shown in the
  // error box.
  template <class Self>
  void connectClick(QAbstractButton* button, void (Self::*handler)()) {
    platform::connectGuarded(button, &QAbstractButton::clicked, static_cast<Self*>(this), handler);
  }
  template <class Self>
  void connectClick(QAction* action, void (Self::*handler)()) {
    platform::connectGuarded(action, &QAction::triggered, static_cast<Self*>(this), handler);
  }

private:
  Workspace& m_workspace;
};

}  // namespace orvane
