#pragma once
// Vertically scrollable regions whose mouse wheel is routed by one shared handler: a turn scrolls
// the innermost region around the pointer that can still move that way, and passes outward to
// the enclosing region once the inner one is at its edge.
#include <QScrollArea>
#include <unordered_set>

#include "ui/kit/theme.h"

namespace rolk {

// The "canvas" of a region: a scroll area with a vertical scroll bar only, whose inner frame
// always spans its full width. It is also the outer frame the caller places.
class ScrollRegion : public QScrollArea {
  Q_OBJECT

 public:
  explicit ScrollRegion(QWidget* parent, Colour background = PANEL);
  ~ScrollRegion() override;

  QWidget* inner() const { return inner_; }

  // Pixels per wheel notch (20 unless changed).
  void set_scroll_step(int pixels);
  // A fixed visible height in pixels, as for a small panel nested in a list.
  void set_visible_height(int pixels);

  // True when the region cannot move further up (`up`) or down.
  bool at_edge(bool up) const;
  // Moves by `units` steps, negative upward; stops at the edges.
  void scroll_units(int units);

 private:
  QWidget* inner_;
  int step_ = 20;
};

struct Scrollable {
  ScrollRegion* outer;  // place this one
  QWidget* inner;       // put the content in this one (give it a layout)
};

Scrollable scrollable(QWidget* parent, Colour background = PANEL);

// Every live region; a region leaves it when it is destroyed. Only membership matters.
extern std::unordered_set<const QObject*> SCROLL_CANVASES;

// The shared wheel handler: `units` notches (negative = up) turned over `target`.
void scroll_handler(QWidget* target, int units);

// Puts the application-wide wheel routing in place (once; the first region does it too).
void install_wheel_router();

}  // namespace rolk
