#include "ui/kit/lazy_rows.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "ui/kit/accessible.h"
#include "ui/kit/scrollable.h"

namespace rolk {
namespace {

// The height a row not filled yet keeps before any row has been measured.
constexpr int GUESSED_HEIGHT = 48;
// Filling what came into view can change heights and so what is in view: a few passes settle it.
constexpr int FILL_PASSES = 4;

// Whether `widget` is shown and can be hidden for a while: hiding it would move the focus out of it.
bool hideable(const QWidget* widget) {
  const QWidget* focus = QApplication::focusWidget();
  return !widget->isHidden() && (focus == nullptr || !widget->isAncestorOf(focus));
}

}  // namespace

LazyRows::LazyRows(ScrollRegion* region, QVBoxLayout* layout, std::function<void(std::size_t)> fill)
    : QObject(region), region_(region), fill_(std::move(fill)), layout_(layout) {
  QScrollBar* bar = region->verticalScrollBar();
  connect(bar, &QScrollBar::valueChanged, this, [this] { fill_in_view_soon(); });
  connect(bar, &QScrollBar::rangeChanged, this, [this] { fill_in_view_soon(); });
  region->installEventFilter(this);
  region->viewport()->installEventFilter(this);
}

bool LazyRows::eventFilter(QObject* /*watched*/, QEvent* event) {
  if (event->type() == QEvent::Show || event->type() == QEvent::Resize) {
    fill_in_view_soon();
  }
  return false;
}

void LazyRows::add(QFrame* frame) {
  if (rows_.size() % CHUNK_ROWS == 0) {
    Chunk chunk;
    chunk.widget = new QWidget(layout_->parentWidget());
    chunk.layout = new QVBoxLayout(chunk.widget);
    chunk.layout->setContentsMargins(0, 0, 0, 0);
    chunk.layout->setSpacing(layout_->spacing());
    chunk.widget->hide();  // until a row of it is shown
    layout_->addWidget(chunk.widget);
    chunks_.push_back(chunk);
  }
  frame->hide();  // until the caller shows it
  chunks_.back().layout->addWidget(frame);
  rows_.push_back(Row{frame});
  if (rows_.size() <= EAGER_ROWS) {
    fill(rows_.size() - 1);
  } else {
    apply_height(rows_.back());
  }
}

void LazyRows::show_row(std::size_t index, bool shown) {
  if (index >= rows_.size() || rows_[index].frame->isHidden() != shown) {
    return;
  }
  set_frame_shown(index, shown);
  show_chunk(index / CHUNK_ROWS);
}

void LazyRows::show_rows(const std::function<bool(std::size_t)>& shown) {
  bool any = false;
  for (std::size_t i = 0; i < rows_.size() && !any; ++i) {
    any = rows_[i].frame->isHidden() == shown(i);
  }
  if (!any) {
    return;
  }
  // The same holds for the blocks in the list: each block shown would lay out the list again,
  // squeezing and moving every block shown before it.
  QWidget* content = layout_->parentWidget();
  const bool regroup_all = hideable(content);
  if (regroup_all) {
    content->hide();
  }
  for (std::size_t c = 0; c < chunks_.size(); ++c) {
    const std::size_t begin = c * CHUNK_ROWS;
    const std::size_t end = std::min(begin + CHUNK_ROWS, rows_.size());
    bool changes = false;
    for (std::size_t i = begin; i < end && !changes; ++i) {
      changes = rows_[i].frame->isHidden() == shown(i);
    }
    if (!changes) {
      continue;
    }
    // Showing a widget lays out every shown widget around it at once: rows shown one by one in
    // a shown block would lay out the block and the list again for each row.
    const Regroup regroup(*this, c);
    for (std::size_t i = begin; i < end; ++i) {
      if (rows_[i].frame->isHidden() == shown(i)) {
        set_frame_shown(i, shown(i));
      }
    }
  }
  if (regroup_all) {
    content->show();
  }
}

void LazyRows::set_frame_shown(std::size_t index, bool shown) {
  Chunk& chunk = chunks_[index / CHUNK_ROWS];
  chunk.shown = shown ? chunk.shown + 1 : chunk.shown - 1;
  rows_[index].frame->setVisible(shown);
}

void LazyRows::show_chunk(std::size_t c) {
  Chunk& chunk = chunks_[c];
  chunk.widget->setVisible(chunk.shown > 0);
}

LazyRows::Regroup::Regroup(LazyRows& rows, std::size_t chunk) : rows_(rows), chunk_(chunk) {
  QWidget* block = rows_.chunks_[chunk_].widget;
  hid_ = block->isVisible() && hideable(block);
  if (hid_) {
    block->hide();
  }
}

LazyRows::Regroup::~Regroup() {
  if (hid_ || rows_.chunks_[chunk_].widget->isHidden()) {
    rows_.show_chunk(chunk_);
  } else if (rows_.chunks_[chunk_].shown == 0) {
    rows_.chunks_[chunk_].widget->hide();
  }
}

void LazyRows::fill(std::size_t index) {
  if (freeing_ || index >= rows_.size() || rows_[index].filled) {
    return;
  }
  Row& row = rows_[index];
  row.filled = true;
  row.frame->setMinimumHeight(0);
  row.frame->setMaximumHeight(QWIDGETSIZE_MAX);
  // Widgets made inside a frame on screen would wait for a later event to appear: made while it
  // is hidden, they appear with it, at once.
  const bool shown = !row.frame->isHidden();
  if (shown) {
    row.frame->hide();
  }
  fill_(index);
  if (shown) {
    row.frame->show();
  }
}

void LazyRows::fill_all() {
  QWidget* content = layout_->parentWidget();
  const bool regroup_all = hideable(content);
  if (regroup_all) {
    content->hide();
  }
  for (std::size_t c = 0; c < chunks_.size(); ++c) {
    {
      const Regroup regroup(*this, c);
      for (std::size_t i = c * CHUNK_ROWS; i < std::min((c + 1) * CHUNK_ROWS, rows_.size()); ++i) {
        fill(i);
      }
    }
    // New widgets post events (to be polished, laid out, painted), and Qt looks through every
    // event waiting for one to merge each with: handled a block at a time, the queue stays short.
    QCoreApplication::sendPostedEvents();
  }
  if (regroup_all) {
    content->show();
  }
}

std::size_t LazyRows::free_last(std::size_t count) {
  if (!freeing_) {
    // Nothing around the rows is laid out again as they go.
    layout_->setEnabled(false);
  }
  freeing_ = true;
  for (std::size_t n = 0; n < count && !rows_.empty(); ++n) {
    // A hidden block lets its rows go without laying out the rest of it each time.
    chunks_.back().widget->hide();
    delete rows_.back().frame;
    rows_.pop_back();
    if (rows_.size() % CHUNK_ROWS == 0) {
      // A layout turned off forgets no widget by itself.
      layout_->removeWidget(chunks_.back().widget);
      delete chunks_.back().widget;
      chunks_.pop_back();
    }
  }
  if (freed_) {
    freed_(rows_.size());
  }
  return rows_.size();
}

QFrame* LazyRows::filled_above(std::size_t index) const {
  for (std::size_t i = std::min(index, rows_.size()); i > 0; --i) {
    if (rows_[i - 1].filled) {
      return rows_[i - 1].frame;
    }
  }
  return nullptr;
}

void LazyRows::chain_tab_order(std::size_t index, QWidget* top) const {
  if (index >= rows_.size()) {
    return;
  }
  QFrame* above = filled_above(index);
  chain_tab_order_after(above == nullptr ? top : last_in_tab_order(above), rows_[index].frame);
}

void LazyRows::set_shape(std::size_t index, int shape) {
  if (index >= rows_.size()) {
    return;
  }
  Row& row = rows_[index];
  row.shape = shape;
  if (!row.filled) {
    apply_height(row);
  } else if (!heights_.contains(shape)) {
    // The first filled row of a shape tells how high its kind is; rows that guessed follow.
    heights_[shape] = row.frame->sizeHint().height();
    for (Row& other : rows_) {
      if (!other.filled && other.shape == shape) {
        apply_height(other);
      }
    }
  }
}

int LazyRows::height_of(int shape) const {
  if (const auto it = heights_.find(shape); it != heights_.end()) {
    return it->second;
  }
  return heights_.empty() ? GUESSED_HEIGHT : heights_.begin()->second;
}

void LazyRows::apply_height(Row& row) const {
  const int height = height_of(row.shape);
  if (row.frame->minimumHeight() != height || row.frame->maximumHeight() != height) {
    row.frame->setFixedHeight(height);
  }
}

void LazyRows::fill_in_view_soon() {
  if (pending_) {
    return;
  }
  pending_ = true;
  QTimer::singleShot(0, this, [this] {
    pending_ = false;
    fill_in_view();
  });
}

void LazyRows::fill_in_view() {
  if (filling_ || freeing_ || region_ == nullptr || !region_->isVisible() || region_->widget() == nullptr) {
    return;
  }
  filling_ = true;
  QWidget* content = region_->widget();
  for (int pass = 0; pass < FILL_PASSES; ++pass) {
    // Positions are read from the layouts: let every pending layout run first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const int view = region_->viewport()->height();
    const int shown_top = region_->verticalScrollBar()->value();
    const int top = shown_top - view;
    const int bottom = shown_top + 2 * view;
    QWidget* parent = nullptr;
    int offset = 0;
    bool filled_any = false;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
      const Row& row = rows_[i];
      if (row.filled || !row.frame->isVisible()) {
        continue;
      }
      if (row.frame->parentWidget() != parent) {
        parent = row.frame->parentWidget();
        if (parent == nullptr || (parent != content && !content->isAncestorOf(parent))) {
          break;
        }
        offset = parent->mapTo(content, QPoint(0, 0)).y();
      }
      const int y = offset + row.frame->y();
      if (y > bottom) {
        break;  // the rows stand in order
      }
      if (y + row.frame->height() >= top) {
        fill(i);
        filled_any = true;
      }
    }
    if (!filled_any) {
      break;
    }
  }
  filling_ = false;
}

}  // namespace rolk
