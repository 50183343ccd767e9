/*
 * Builds the quick-tag buttons on each toolbar page, and the items of three popup menus, from
 * quickTagRows(), matching each row's owner against a page or menu name. Rows whose op is Html1 or
 * Html2 run through quickTagClick, which fetches the row's tag texts for the workspace's dialect
 * at each click. Every button is recorded in m_buttons under its control name, including those
 * that get no handler here. The sbClear, sbAlign and sbTarget buttons open their popup menus just
 * below themselves.
 */
#include "editor/window/QuickTagsArea.h"

#include <QAction>
#include <QGridLayout>
#include <QMenu>
#include <QToolButton>

#include "editor/core/QuickTags.h"
#include "editor/window/SpeedButton.h"

namespace orvane {

using namespace ::platform;

namespace {
QMenu* newPopup(QWidget* parent, const char* name) {
  auto* menu = new QMenu(parent);
  menu->setObjectName(QLatin1String(name));
  return menu;
}

// The font shrinks to three quarters of its size, and the height is held to at most 14 pixels.
void makeHalfHeight(QToolButton* button) {
  QFont small = button->font();
  small.setPointSizeF(small.pointSizeF() * 0.75);
  button->setFont(small);
  button->setMinimumSize(23, 14);
  button->setMaximumHeight(14);
}
}  // namespace

QuickTagsArea::QuickTagsArea(Workspace& workspace, const QHash<QString, QWidget*>& pages) : Area(workspace) {
  QWidget* menuParent = workspace.mainWindow();
  pmClear = newPopup(menuParent, "pmClear");
  pmAlign = newPopup(menuParent, "pmAlign");
  pmTarget = newPopup(menuParent, "pmTarget");
  // Pages are built before the click handlers are connected, because those handlers look their
  // buttons up in m_buttons.
  for (const char* pageName : {"tsStandard", "tsFonts", "tsLists", "tsTables", "tsFrames"})
    buildPage(pageName, pages.value(QLatin1String(pageName)));
  fillMenu("pmClear", pmClear);
  fillMenu("pmAlign", pmAlign);
  fillMenu("pmTarget", pmTarget);
  connectClick(m_buttons.value(QStringLiteral("sbClear")), &QuickTagsArea::sbClearClick);
  connectClick(m_buttons.value(QStringLiteral("sbAlign")), &QuickTagsArea::sbAlignClick);
  connectClick(m_buttons.value(QStringLiteral("sbTarget")), &QuickTagsArea::sbTargetClick);
}

void QuickTagsArea::buildPage(const char* pageName, QWidget* page) {
  QWidget* halfBlock = nullptr;
  QList<QToolButton*> halfButtons;
  for (const QuickTagRow& row : quickTagRows()) {
    if (qstrcmp(row.owner, pageName) != 0) continue;
    // The half-height buttons are built inside a block of their own, laid out below.
    if (row.halfHeight && !halfBlock) {
      halfBlock = new QWidget(page);
      halfBlock->setObjectName(QStringLiteral("%1HalfBlock").arg(QLatin1String(pageName)));
      page->layout()->addWidget(halfBlock);
    }
    QToolButton* button = addSpeedButton(row.halfHeight ? halfBlock : page, row.control, QString::fromUtf8(row.caption),
                                         QString::fromUtf8(row.hint), quickTagIcon(row));
    button->setStyleSheet(quickTagCaptionStyle(row.style));
    m_buttons.insert(QLatin1String(row.control), button);
    if (row.halfHeight) {
      makeHalfHeight(button);
      halfButtons << button;
    }
    // Only rows with a text command get a click handler here.
    if (row.op == QuickOp::Html1 || row.op == QuickOp::Html2)
      connect(button, &QToolButton::clicked, this, [this, &row] { quickTagClick(row); });
  }
  if (halfBlock) {
    // Two rows: the first half of the buttons above, the rest below.
    auto* grid = new QGridLayout(halfBlock);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    // For example, 5 half-height buttons give 3 per row: three on the first row, two below.
    const int perRow = int(halfButtons.size() + 1) / 2;
    for (int i = 0; i < halfButtons.size(); ++i) grid->addWidget(halfButtons[i], i / perRow, i % perRow);
  }
  // The page's layout must be a box layout. The stretch pushes the buttons to its start.
  static_cast<QBoxLayout*>(page->layout())->addStretch(1);
}

void QuickTagsArea::fillMenu(const char* menuName, QMenu* menu) {
  for (const QuickTagRow& row : quickTagRows()) {
    if (qstrcmp(row.owner, menuName) != 0) continue;
    QAction* item = menu->addAction(QString::fromUtf8(row.caption));
    item->setObjectName(QLatin1String(row.control));
    // A Cancel row becomes an item that only closes the menu.
    if (row.op != QuickOp::Cancel) connect(item, &QAction::triggered, this, [this, &row] { quickTagClick(row); });
  }
}

void QuickTagsArea::quickTagClick(const QuickTagRow& row) {
  runGuarded([&] {
    // The texts depend on the dialect at the moment of the click.
    const QuickTagTexts texts = quickTagTexts(row, workspace().dialect());
    if (texts.op == QuickOp::Html1) html1(texts.open);
    if (texts.op == QuickOp::Html2) html2(texts.open, texts.close);
  });
}

void QuickTagsArea::popupBelow(QMenu* menu, const QWidget* button) {
  menu->popup(button->mapToGlobal(QPoint(0, button->height())));
}

void QuickTagsArea::sbClearClick() { popupBelow(pmClear, m_buttons.value(QStringLiteral("sbClear"))); }
void QuickTagsArea::sbAlignClick() { popupBelow(pmAlign, m_buttons.value(QStringLiteral("sbAlign"))); }
void QuickTagsArea::sbTargetClick() { popupBelow(pmTarget, m_buttons.value(QStringLiteral("sbTarget"))); }

}  // namespace orvane
