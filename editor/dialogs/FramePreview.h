#pragma once
// The frame wizard's schematic preview: a 160 x 120 box with a 1-pixel frame holding up to
// four captioned rectangles. A rectangle is docked to a side of what is left of the inner
// area (top first, then bottom, then left, the one filling the rest last) or placed at fixed
// coordinates. Each keeps its own bounds, as a docked panel does: a docked rectangle keeps
// its size across the docking direction, and a rectangle docked anew keeps its last size.
#include <QFrame>
#include <QRect>
#include <array>

class QLabel;

namespace orvane {

class FramePreview : public QFrame {
  Q_OBJECT
public:
  enum class Dock { None, Top, Bottom, Left, Fill };
  static constexpr QRect Inner{1, 1, 158, 118};

  explicit FramePreview(QWidget* parent = nullptr);

  // All rectangles hidden and white; their bounds stay.
  void clear();
  // Shows rectangle n (1..4) docked; `size` is its height for Top and Bottom, its width
  // for Left; a negative size keeps the one it has.
  void dock(int n, Dock dock, int size = -1);
  // Shows rectangle n at fixed bounds.
  void place(int n, const QRect& bounds);
  void setLeft(int n, int left);
  void setTop(int n, int top);
  void setWidth(int n, int width);
  void setHeight(int n, int height);
  // Rectangle n yellow, the others white.
  void highlight(int n);

  QRect bounds(int n) const;
  bool isShown(int n) const;
  QLabel* rectangle(int n) const { return m_rects[n - 1].label; }

private:
  struct Rect {
    QLabel* label = nullptr;
    Dock dock = Dock::None;
    QRect bounds;
    bool shown = false;
  };
  void realign();
  std::array<Rect, 4> m_rects;
};

}  // namespace orvane
