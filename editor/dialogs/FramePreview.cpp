/*
 * Drives the wizard's preview: four labels, each with a record of bounds, dock side and shown
 * flag. dock, place and the set calls change one record, picked by its 1-based number, and then
 * call realign. realign lays the docked records out of the inner area in the fixed order top,
 * bottom, left, fill, leaves placed ones at their own bounds, and copies each record onto its
 * label. clear and highlight change only visibility and colour.
 */
#include "editor/dialogs/FramePreview.h"

#include <QLabel>

namespace orvane {

namespace {
// Only yellow is told apart: any other colour paints white. The border comes from the style sheet,
// not from the label's frame.
void fill(QLabel* label, Qt::GlobalColor color) {
  label->setStyleSheet(QStringLiteral("QLabel { background: %1; border: 1px solid black; }")
                           .arg(color == Qt::yellow ? QStringLiteral("yellow") : QStringLiteral("white")));
}
}  // namespace

FramePreview::FramePreview(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("pnlPreview"));
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setLineWidth(1);
  // 160 x 120 minus the 1-pixel line on each side gives Inner, 158 x 118 starting at (1, 1).
  setFixedSize(160, 120);
  for (int i = 0; i < 4; ++i) {
    Rect& r = m_rects[i];
    r.label = new QLabel(QString::number(i + 1), this);
    r.label->setObjectName(QStringLiteral("pnlFrame%1").arg(i + 1));
    r.label->setAlignment(Qt::AlignCenter);
    // These start-up bounds are what a later dock with a negative size keeps: 80 wide when docked
    // Left, 25 high when docked Top or Bottom.
    r.bounds = QRect(1, 1, 80, 25);  // the bottom frame starts 25 high
    fill(r.label, Qt::white);
    r.label->hide();
  }
}

void FramePreview::clear() {
  for (Rect& r : m_rects) {
    r.shown = false;
    r.label->hide();
    // clear does not call realign and keeps each record's dock and bounds, so a rectangle docked
    // again comes back at its last size.
    fill(r.label, Qt::white);
  }
}

void FramePreview::dock(int n, Dock dock, int size) {
  // n counts from 1, so rectangle 1 is m_rects[0].
  Rect& r = m_rects[n - 1];
  r.dock = dock;
  r.shown = true;
  // Fill ignores `size` because realign gives it all that remains. For example, dock(2, Top, 40)
  // sets height 40, and realign then sets its width and position.
  if (size >= 0) {
    if (dock == Dock::Left) r.bounds.setWidth(size);
    if (dock == Dock::Top || dock == Dock::Bottom) r.bounds.setHeight(size);
  }
  realign();
}

void FramePreview::place(int n, const QRect& bounds) {
  Rect& r = m_rects[n - 1];
  // Dock::None keeps every realign pass away from it, so a placed rectangle does not shrink the
  // area left for docked ones and may overlap them.
  r.dock = Dock::None;
  r.shown = true;
  r.bounds = bounds;
  realign();
}

void FramePreview::setLeft(int n, int left) {
  // For a docked rectangle realign overwrites the position right away. Only the size across the
  // dock direction survives, for example a Top rectangle's height.
  m_rects[n - 1].bounds.moveLeft(left);
  realign();
}

void FramePreview::setTop(int n, int top) {
  m_rects[n - 1].bounds.moveTop(top);
  realign();
}

void FramePreview::setWidth(int n, int width) {
  m_rects[n - 1].bounds.setWidth(width);
  realign();
}

void FramePreview::setHeight(int n, int height) {
  m_rects[n - 1].bounds.setHeight(height);
  realign();
}

// An n outside 1..4 leaves every rectangle white.
void FramePreview::highlight(int n) {
  for (int i = 0; i < 4; ++i) fill(m_rects[i].label, i + 1 == n ? Qt::yellow : Qt::white);
}

QRect FramePreview::bounds(int n) const { return m_rects[n - 1].bounds; }

bool FramePreview::isShown(int n) const { return m_rects[n - 1].shown; }

void FramePreview::realign() {
  QRect rest = Inner;
  // One pass handles one dock kind in array order, so two Top rectangles stack in index order.
  auto pass = [&](Dock dock) {
    for (Rect& r : m_rects) {
      if (!r.shown || r.dock != dock) continue;
      QRect& b = r.bounds;
      switch (dock) {
        case Dock::Top:
          b = QRect(rest.left(), rest.top(), rest.width(), b.height());
          // QRect::setTop keeps the bottom edge. Example: a Top of height 25 takes (1,1,158,25),
          // and rest becomes top 26, height 93.
          rest.setTop(rest.top() + b.height());
          break;
        case Dock::Bottom:
          // Continuing the example, a Bottom of height 25 sits at 26 + 93 - 25 = 94, and rest
          // keeps height 68.
          b = QRect(rest.left(), rest.top() + rest.height() - b.height(), rest.width(), b.height());
          rest.setHeight(rest.height() - b.height());
          break;
        case Dock::Left:
          b = QRect(rest.left(), rest.top(), b.width(), rest.height());
          // setLeft keeps the right edge. A Left of width 80 leaves rest starting at x 81 with
          // width 78.
          rest.setLeft(rest.left() + b.width());
          break;
        case Dock::Fill:
          // Fill does not shrink rest, so two Fill rectangles would get the same bounds.
          b = rest;
          break;
        case Dock::None:
          break;
      }
    }
  };
  // The order decides which pieces span: Top and Bottom take the full width before Left takes the
  // full remaining height.
  pass(Dock::Top);
  pass(Dock::Bottom);
  pass(Dock::Left);
  pass(Dock::Fill);
  // Every label gets its geometry, shown or not, so a rectangle shown later already sits in the
  // right place.
  for (Rect& r : m_rects) {
    r.label->setGeometry(r.bounds);
    r.label->setVisible(r.shown);
  }
}

}  // namespace orvane
