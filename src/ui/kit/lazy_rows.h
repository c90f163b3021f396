#pragma once
// The rows of a long list in a scroll region, whose content is built only when it comes near the
// visible part. Every row has its frame from the start, so the region's height, the stripes and
// the order are right at once; a frame not filled yet keeps the height that a filled row of its
// shape has (rows of one shape are equally high: the caller says which shape each row has).
// A list of a few rows never notices: the first EAGER_ROWS rows are filled as they are added.
//
//   LazyRows lazy(region, [this](std::size_t i) { fill_row(i); });
//   QFrame* frame = new QFrame;            // the caller puts it in its layout
//   lazy.add(frame);                       // fills it now when it is among the first rows
//   ...
//   lazy.set_shape(i, has_extra_line);     // at each rebuild, for rows not filled
//   lazy.fill_in_view_soon();              // after a rebuild
//
// Filled rows stay filled; hiding a frame (a filter, a surplus pooled row) is the caller's.
#include <QObject>
#include <QPointer>
#include <cstddef>
#include <functional>
#include <map>
#include <vector>

class QFrame;
class QWidget;

namespace rolk {

class ScrollRegion;

class LazyRows : public QObject {
 public:
  static constexpr std::size_t EAGER_ROWS = 24;

  // `fill(i)` builds the content of row i into its frame.
  LazyRows(ScrollRegion* region, std::function<void(std::size_t)> fill);

  // A new last row; filled at once when it is among the first EAGER_ROWS rows.
  void add(QFrame* frame);
  std::size_t size() const { return rows_.size(); }
  bool filled(std::size_t index) const { return index < rows_.size() && rows_[index].filled; }
  // Builds row `index` now unless it is filled already.
  void fill(std::size_t index);
  // Builds every row (a keyboard walk over the whole list, a test).
  void fill_all();
  // The nearest filled row above `index`, or nullptr: a row filled late comes after it in the
  // Tab order.
  QFrame* filled_above(std::size_t index) const;

  // The shape of a row not filled yet decides the height it keeps.
  void set_shape(std::size_t index, int shape);

  // Fills the rows within one visible height of the visible part, now or once control returns
  // to the event loop.
  void fill_in_view();
  void fill_in_view_soon();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Row {
    QFrame* frame = nullptr;
    int shape = 0;
    bool filled = false;
  };
  int height_of(int shape) const;
  void learn_heights();
  void apply_height(Row& row) const;

  QPointer<ScrollRegion> region_;
  std::function<void(std::size_t)> fill_;
  std::vector<Row> rows_;
  std::map<int, int> heights_;  // shape -> height of a filled row of that shape
  bool pending_ = false;
  bool filling_ = false;
};

}  // namespace rolk
