#pragma once
// The rows of a long list in a scroll region, whose content is built only when it comes near the
// visible part. Every row has its frame from the start, so the region's height, the stripes and
// the order are right at once; a frame not filled yet keeps the height that a filled row of its
// shape has (rows of one shape are equally high: the caller says which shape each row has).
// A list of a few rows never notices: the first EAGER_ROWS rows are filled as they are added.
//
// The frames stand in blocks of CHUNK_ROWS rows, each block a plain widget placed in the rows'
// layout: Qt works out what a moved widget overlaps by going over all of its siblings, so with
// every row a sibling of every other one, laying out a long list took time with the square of
// its rows.
//
//   auto* lazy = new LazyRows(region, rows_layout, [this](std::size_t i) { fill_row(i); });
//   lazy->add(new QFrame);                 // placed, and filled now when among the first rows
//   ...
//   lazy->set_shape(i, has_extra_line);    // at each rebuild, for every row
//   lazy->show_row(i, i < count);          // rather than the frame's own show() and hide()
//   lazy->fill_in_view_soon();             // after a rebuild
//
// Filled rows stay filled. A list on its way out frees its rows a few at a time (free_last), so
// that thousands of them never keep the window busy at once.
#include <QObject>
#include <QPointer>
#include <cstddef>
#include <functional>
#include <map>
#include <vector>

class QFrame;
class QVBoxLayout;
class QWidget;

namespace rolk {

class ScrollRegion;

class LazyRows : public QObject {
  Q_OBJECT

 public:
  static constexpr std::size_t EAGER_ROWS = 24;
  static constexpr std::size_t CHUNK_ROWS = 64;

  // `fill(i)` builds the content of row i into its frame. The rows go at the end of `layout`,
  // a layout inside `region`, spaced as it spaces its items.
  LazyRows(ScrollRegion* region, QVBoxLayout* layout, std::function<void(std::size_t)> fill);

  // A new last row, placed; filled at once when it is among the first EAGER_ROWS rows.
  void add(QFrame* frame);
  // Shows or hides row `index` (a block whose rows are all hidden hides too).
  void show_row(std::size_t index, bool shown);
  // Shows each row that `shown` says, hides the others: a block at a time.
  void show_rows(const std::function<bool(std::size_t)>& shown);
  std::size_t size() const { return rows_.size(); }
  bool filled(std::size_t index) const { return index < rows_.size() && rows_[index].filled; }
  // Builds row `index` now unless it is filled already.
  void fill(std::size_t index);
  // Builds every row (a keyboard walk over the whole list, a test).
  void fill_all();
  // The nearest filled row above `index`, or nullptr.
  QFrame* filled_above(std::size_t index) const;
  // Puts the filled row `index` in the Tab order right after the filled row above it, or after
  // `top` (what Tab reaches before the list) when there is none. A row filled late would
  // otherwise be reached after everything else.
  void chain_tab_order(std::size_t index, QWidget* top) const;

  // Deletes the last `count` rows (all that are left when fewer), each block hidden before its
  // rows go so that nothing is laid out around them, and tells the owner how many are left
  // (set_on_freed). From the first call on, no row is filled any more. Returns the rows left.
  std::size_t free_last(std::size_t count);
  void set_on_freed(std::function<void(std::size_t)> freed) { freed_ = std::move(freed); }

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
  struct Chunk {
    QWidget* widget = nullptr;
    QVBoxLayout* layout = nullptr;
    std::size_t shown = 0;  // rows of the block not hidden
  };
  // A shown block hidden while its rows change (unless it holds the focus), then shown again if
  // any of its rows is.
  class Regroup {
   public:
    Regroup(LazyRows& rows, std::size_t chunk);
    ~Regroup();
    Regroup(const Regroup&) = delete;
    Regroup& operator=(const Regroup&) = delete;

   private:
    LazyRows& rows_;
    std::size_t chunk_;
    bool hid_ = false;
  };
  void set_frame_shown(std::size_t index, bool shown);
  void show_chunk(std::size_t chunk);
  int height_of(int shape) const;
  void apply_height(Row& row) const;

  QPointer<ScrollRegion> region_;
  std::function<void(std::size_t)> fill_;
  std::function<void(std::size_t)> freed_;
  QVBoxLayout* layout_;
  std::vector<Row> rows_;
  std::vector<Chunk> chunks_;
  std::map<int, int> heights_;  // shape -> height of a filled row of that shape
  bool pending_ = false;
  bool filling_ = false;
  bool freeing_ = false;
};

}  // namespace rolk
