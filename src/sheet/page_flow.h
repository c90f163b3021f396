#pragma once
// The drawing position on the sheet's pages and the page breaks. A block that would reach below
// the page-number line continues on a new page, which gets its header band like every page.
#include <cstddef>
#include <functional>

#include "sheet/pdf_canvas.h"
#include "sheet/sheet_geometry.h"

namespace rolk::sheet {

class PageFlow {
 public:
  // `start_page` draws the header band of the page numbered by its argument.
  PageFlow(PdfCanvas& canvas, std::function<void(std::size_t)> start_page);

  PdfCanvas& canvas() { return canvas_; }
  std::size_t pages() const { return pages_; }
  // Opens the next page; drawing goes on at the top of its content.
  void new_page();
  // Whether something `height` tall still fits between `top` and the page-number line.
  static bool fits(double top, double height);
  // Opens a new page unless something `height` tall fits under y; true when it did.
  bool make_room(double height);

  double y = CONTENT_TOP;  // where the next block starts

 private:
  PdfCanvas& canvas_;
  std::function<void(std::size_t)> start_page_;
  std::size_t pages_ = 0;
};

}  // namespace rolk::sheet
