#include "editor/window/DocumentStatusMarks.h"

#include <QAction>
#include <QActionGroup>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QTabWidget>

#include "editor/core/TabCaptions.h"
#include "editor/window/EditCommandsArea.h"
#include "editor/window/corvane.h"
#include "platform/NameBytes.h"

namespace orvane {

using namespace ::platform;

namespace {

const QString kProgramName = QStringLiteral("Orvane HTML Editor");

// A filled dot in the tab's icon place: the caption keeps the bare file name.
QIcon changedMark() {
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

DocumentStatusMarks::DocumentStatusMarks(TForm1* form) : QObject(form), m_form(form) {
  auto* group = new QActionGroup(this);
  for (QAction* action : {form->editCommands().mmiHighlightNone, form->editCommands().mmiHighlighterHTML,
                          form->editCommands().mmiHIghlightOOP}) {
    action->setCheckable(true);
    group->addAction(action);
  }
  connect(form->pgcEdit, &QTabWidget::currentChanged, this, &DocumentStatusMarks::refresh);
  for (int i = 0; i < TForm1::SlotCount; ++i) {
    connect(form->Memo[i], &TPlusMemo::modifiedFlagChanged, this, [this, i] { refreshTab(i); });
    connect(form->Memo[i], &TPlusMemo::highlighterChanged, this, &DocumentStatusMarks::refreshHighlighterChecks);
    connect(form->Edit[i], &QLineEdit::textChanged, this, &DocumentStatusMarks::refresh);
  }
  refresh();
}

QString DocumentStatusMarks::windowTitle() const {
  const int index = qMax(0, m_form->pgcEdit->currentIndex());
  // As the tab shows it: with as much folder as tells two pages of one name apart.
  QStringList paths;
  for (int i = 0; i < TForm1::SlotCount; ++i)
    paths << (m_form->pgcEdit->isTabVisible(i) || i == index ? m_form->Edit[i]->text() : QString());
  const QString name = tabCaptions(paths).at(index);
  return kProgramName + QStringLiteral(" - ") + (name.isEmpty() ? QStringLiteral("Untitled") : name);
}

void DocumentStatusMarks::refresh() {
  m_form->setWindowTitle(windowTitle());
  for (int i = 0; i < TForm1::SlotCount; ++i) refreshTab(i);
  refreshHighlighterChecks();
}

void DocumentStatusMarks::refreshTab(int index) {
  m_form->pgcEdit->setTabIcon(index, m_form->Memo[index]->modifiedFlag() ? changedMark() : QIcon());
}

void DocumentStatusMarks::refreshHighlighterChecks() {
  const int index = qMax(0, m_form->pgcEdit->currentIndex());
  switch (m_form->Memo[index]->highlighter()) {
    case TPlusMemo::Highlighter::None:
      m_form->editCommands().mmiHighlightNone->setChecked(true);
      break;
    case TPlusMemo::Highlighter::Html:
      m_form->editCommands().mmiHighlighterHTML->setChecked(true);
      break;
    case TPlusMemo::Highlighter::Pascal:
      m_form->editCommands().mmiHIghlightOOP->setChecked(true);
      break;
  }
}

}  // namespace orvane
