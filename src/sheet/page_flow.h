#pragma once
// The drawing position on the sheet's pages and the page breaks. A block that would reach below
// the bottom margin continues on a new page, which gets its header band like every page.
#include <cstddef>
#include <functional>

#include "sheet/pdf_canvas.h"
#include "sheet/sheet_geometry.h"

namespace rolk::sheet {

class PageFlow {
 public:
  // `start_page` draws the header band of the page numbered by its argument.
  PageFlow(PdfCanvas& canvas, std::function<void(std::size_t)> start_page, const PaperFrame& paper = {});

  PdfCanvas& canvas() { return canvas_; }
  const PaperFrame& paper() const { return paper_; }
  // The lowest y a block may reach on this paper.
  double bottom() const { return paper_.bottom(); }
  std::size_t pages() const { return pages_; }
  // Opens the next page; drawing goes on at the top of its content.
  void new_page();
  // Whether something `height` tall still fits between `top` and the bottom margin.
  bool fits(double top, double height) const;
  // Opens a new page unless something `height` tall fits under y; true when it did.
  bool make_room(double height);

  double y = CONTENT_TOP;  // where the next block starts

 private:
  PdfCanvas& canvas_;
  std::function<void(std::size_t)> start_page_;
  PaperFrame paper_;
  std::size_t pages_ = 0;
};

}  // namespace rolk::sheet
