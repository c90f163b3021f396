#pragma once
// The rows of a list editor: every list of the program (a character's or a mecha's attributes,
// defects and weapons, the arsenal's weapons) shows its items through one of these.
//
// `Row` is a plain struct of widget pointers with at least `QFrame* row` (the row's frame) and
// `Colour bg` (the stripe of its position). A row is made once per list position and
// pointed at whichever item holds that position at each rebuild; the pool only grows, and a
// list that shrinks hides its surplus rows. The widgets of a row are made when it first comes
// near the visible part (LazyRows), so a list of thousands opens as fast as one of a few dozen,
// and each filled row takes its place in the Tab order as it is shown.
//
//   RowList<MyRow>::Setup setup;
//   setup.frame_name = "row";                      // frames "row0", "row1", …
//   setup.tab_top = add_button;                    // what Tab reaches just before the rows
//   setup.fill = [this](MyRow& row, std::size_t i) { … make the widgets inside row.row … };
//   setup.bind = [this](MyRow& row, std::size_t i) { … point them at item i, rows_->watch(…) … };
//   setup.first_field = [](const MyRow& row) -> QWidget* { return row.level; };
//   rows_ = std::make_unique<RowList<MyRow>>(region, rows_layout, std::move(setup));
//   rows_->rebuild(items.size());   // after every change of the items' membership or order
//   rows_->reveal(i);               // after an add or an undo: the row in view, its field focused
#include <QFrame>
#include <QPointer>
#include <QString>
#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "common/observable.h"
#include "ui/kit/accessible.h"
#include "ui/kit/binders.h"
#include "ui/kit/lazy_rows.h"
#include "ui/kit/theme.h"

class QVBoxLayout;

namespace rolk {

class ScrollRegion;

// Scrolls every region around `widget`, innermost first, so that the whole of it is in view
// (its top part when it is higher than the view), once pending layouts have run. False when
// `widget` is not shown within its window.
bool scroll_into_view(QWidget* widget);

// The lower part of a list editor, added to `column`: a caption ("Added") and below it the region
// that scrolls the rows, taking the rest of the height. `rows` is the layout the rows go in.
struct RowsArea {
  ScrollRegion* region;
  QVBoxLayout* rows;
};
RowsArea add_rows_area(QVBoxLayout* column, QWidget* parent, const QString& caption,
                       const QString& region_name);

// The position a row moves to by `step` (−1 up, +1 down) in a list of `count`, or nothing at
// the ends.
std::optional<std::size_t> move_target(std::size_t index, int step, std::size_t count);

template <typename Row>
class RowList {
 public:
  struct Setup {
    QString frame_name;            // the frames are named this and their position
    QWidget* tab_top = nullptr;    // what Tab reaches just before the rows
    QWidget* tab_after = nullptr;  // what Tab reaches after the lowest row, if anything is kept there
    std::function<void(Row&, std::size_t)> fill;      // makes the widgets of row i in its frame
    std::function<void(Row&, std::size_t)> bind;      // points row i at item i
    std::function<QWidget*(const Row&)> first_field;  // what a reveal focuses
    std::function<int(std::size_t)> shape;            // item i's kind of row (equal heights); 0 if unset
    std::function<bool(std::size_t)> shown;           // whether item i is shown (a filter); all if unset
    std::function<void(Row&)> release;                // a filled row that no longer shows an item
  };

  RowList(ScrollRegion* region, QVBoxLayout* layout, Setup setup)
      : setup_(std::move(setup)),
        lazy_(new LazyRows(region, layout, [this](std::size_t i) { fill_row(i); })) {
    lazy_->set_on_freed([this](std::size_t left) { forget_rows_from(left); });
  }
  RowList(const RowList&) = delete;
  RowList& operator=(const RowList&) = delete;
  ~RowList() {
    // The items outlive the rows (in their list or in the edit history): take the watches away.
    strip_watches();
    delete lazy_.data();
  }

  // Shows items [0, count): rows made for new positions, every filled row pointed at its item
  // again with fresh watches, the rows beyond hidden.
  void rebuild(std::size_t count) {
    strip_watches();
    count_ = count;
    rebuilding_ = true;
    while (pool_.size() < count) {
      add_row();
    }
    for (std::size_t i = 0; i < count; ++i) {
      if (lazy_->filled(i)) {
        setup_.bind(pool_[i], i);
      }
      lazy_->set_shape(i, setup_.shape ? setup_.shape(i) : 0);
    }
    rebuilding_ = false;
    show_rows();
    for (std::size_t i = count; i < pool_.size(); ++i) {
      if (setup_.release && lazy_->filled(i)) {
        setup_.release(pool_[i]);
      }
    }
    lazy_->fill_in_view_soon();
  }

  // Shows or hides each item's row as `shown` says now.
  void show_rows() {
    lazy_->show_rows([this](std::size_t i) { return i < count_ && (!setup_.shown || setup_.shown(i)); });
  }

  // Watches `var` for the row being bound; the watch goes at the next rebuild.
  void watch(const std::shared_ptr<ObservableBase>& var, WatchFn fn) {
    var->watch(std::move(fn), this);
    watched_.push_back(var);
  }

  // Scrolls row `index` wholly into view and focuses the field that shows `var`, or the row's
  // first field; its widgets are made first if need be.
  void reveal(std::size_t index, const ObservableBase* var = nullptr) {
    if (index >= count_) {
      return;
    }
    lazy_->fill(index);
    if (!lazy_->filled(index)) {
      return;  // a list on its way out makes no rows
    }
    const Row& row = pool_[index];
    QWidget* field = var != nullptr ? bound_widget(row.row, var) : nullptr;
    if (field == nullptr) {
      field = setup_.first_field(row);
    }
    if (scroll_into_view(row.row)) {
      field->setFocus(Qt::OtherFocusReason);
    }
  }

  const std::vector<Row>& pool() const { return pool_; }
  Row& at(std::size_t index) { return pool_[index]; }
  std::size_t count() const { return count_; }
  // True when row `index` shows an item and has its widgets.
  bool bound(std::size_t index) const { return index < count_ && lazy_->filled(index); }
  void fill(std::size_t index) { lazy_->fill(index); }
  void fill_all() { lazy_->fill_all(); }

 private:
  void add_row() {
    const std::size_t index = pool_.size();
    Row row;
    row.bg = index % 2 == 0 ? CARD : PANEL;
    row.row = new QFrame;
    row.row->setObjectName(setup_.frame_name + QString::number(index));
    set_colors(row.row, row.bg);
    pool_.push_back(row);
    lazy_->add(row.row);
  }

  void fill_row(std::size_t index) {
    Row& row = pool_[index];
    // Made with the row's widgets, so that it stands in the focus ring just before them.
    add_tab_walk_fence(row.row);
    setup_.fill(row, index);
    lazy_->chain_tab_order(index, setup_.tab_top);
    if (setup_.tab_after != nullptr && lazy_->filled_above(lazy_->size()) == row.row) {
      if (QWidget* last = last_in_tab_order(row.row)) {
        QWidget::setTabOrder(last, setup_.tab_after);
      }
    }
    if (!rebuilding_ && index < count_) {
      setup_.bind(row, index);  // came into view after the rebuild
    }
  }

  // The rows from `left` on were deleted (the list is on its way out): nothing points at them.
  void forget_rows_from(std::size_t left) {
    strip_watches();
    if (left < pool_.size()) {
      pool_.erase(pool_.begin() + static_cast<std::ptrdiff_t>(left), pool_.end());
    }
    count_ = std::min(count_, left);
  }

  void strip_watches() {
    for (const std::weak_ptr<ObservableBase>& weak : watched_) {
      if (const auto var = weak.lock()) {
        var->unwatch_owner(this);
      }
    }
    watched_.clear();
  }

  Setup setup_;
  QPointer<LazyRows> lazy_;
  std::vector<Row> pool_;
  std::size_t count_ = 0;
  bool rebuilding_ = false;
  std::vector<std::weak_ptr<ObservableBase>> watched_;
};

}  // namespace rolk
