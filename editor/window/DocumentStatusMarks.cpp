/*
 * Keeps the window title, the tab marks and the Highlighter menu checks in step with
 * DocumentSlots. Changes of active slot, path or visibility redo everything through refresh(). A
 * change in one document's changed state redraws only that document's tab mark. A highlighter
 * change in any editor re-checks the menu.
 */
#include "editor/window/DocumentStatusMarks.h"

#include <QAction>
#include <QActionGroup>
#include <QPainter>
#include <QPixmap>

#include "editor/control/TPlusMemo.h"
#include "editor/core/TabCaptions.h"
#include "editor/window/Workspace.h"
#include "editor/workspace/DocumentSlots.h"
#include "platform/NameBytes.h"

namespace orvane {

using namespace ::platform;

namespace {

const QString kProgramName = QStringLiteral("Orvane HTML Editor");

// A filled dot in the tab's icon place: the caption keeps the bare file name.
QIcon changedMark() {
  // Drawn once, on first use, and shared by every tab that shows the mark.
  static const QIcon icon = [] {
    QPixmap dot(12, 12);
    dot.fill(Qt::transparent);
    QPainter painter(&dot);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xd0, 0x60, 0x00));
    painter.drawEllipse(QRectF(2, 2, 8, 8));
    return QIcon(dot);
  }();
  return icon;
}

}  // namespace

DocumentStatusMarks::DocumentStatusMarks(Workspace* workspace)
    : QObject(workspace->mainWindow()), m_workspace(*workspace), m_documents(workspace->documents()) {
  // The exclusive action group lets only one highlighter stay checked at a time.
  auto* group = new QActionGroup(this);
  for (QAction* action : m_workspace.highlighterChoices()) {
    action->setCheckable(true);
    group->addAction(action);
  }
  connect(&m_documents, &DocumentSlots::activeChanged, this, &DocumentStatusMarks::refresh);
  connect(&m_documents, &DocumentSlots::pathChanged, this, &DocumentStatusMarks::refresh);
  connect(&m_documents, &DocumentSlots::visibilityChanged, this, &DocumentStatusMarks::refresh);
  connect(&m_documents, &DocumentSlots::changedStateChanged, this, &DocumentStatusMarks::refreshTab);
  for (int i = 0; i < DocumentSlots::SlotCount; ++i)
    connect(m_documents.editor(i), &TPlusMemo::highlighterChanged, this,
            &DocumentStatusMarks::refreshHighlighterChecks);
  refresh();
}

QString DocumentStatusMarks::windowTitle() const {
  const int index = m_documents.activeIndex();
  // As the tab shows it: with as much folder as tells two pages of one name apart.
  QStringList paths;
  // Hidden slots contribute an empty path, so they do not affect how much folder the captions need
  // to tell names apart. The active slot is always included, even when hidden.
  for (int i = 0; i < DocumentSlots::SlotCount; ++i)
    paths << (m_documents.isVisible(i) || i == index ? m_documents.path(i) : QString());
  const QString name = tabCaptions(paths).at(index);
  // An empty caption gives "Orvane HTML Editor - Untitled".
  return kProgramName + QStringLiteral(" - ") + (name.isEmpty() ? QStringLiteral("Untitled") : name);
}

void DocumentStatusMarks::refresh() {
  m_workspace.mainWindow()->setWindowTitle(windowTitle());
  for (int i = 0; i < DocumentSlots::SlotCount; ++i) refreshTab(i);
  refreshHighlighterChecks();
}

void DocumentStatusMarks::refreshTab(int index) {
  m_workspace.setSlotMark(index, m_documents.isChanged(index) ? changedMark() : QIcon());
}

void DocumentStatusMarks::refreshHighlighterChecks() {
  const QList<QAction*> choices = m_workspace.highlighterChoices();
  const int chosen = int(m_documents.activeEditor()->highlighter());
  // The highlighter's value is used as an index into the menu's choices. A value past the end of
  // the list leaves the current checks as they are.
  if (chosen < choices.size()) choices.at(chosen)->setChecked(true);
}

}  // namespace orvane
