#include "sheet/page_flow.h"

#include <utility>

namespace rolk::sheet {

PageFlow::PageFlow(PdfCanvas& canvas, std::function<void(std::size_t)> start_page)
    : canvas_(canvas), start_page_(std::move(start_page)) {}

void PageFlow::new_page() {
  canvas_.new_page();
  start_page_(++pages_);
  y = CONTENT_TOP;
}

bool PageFlow::fits(double top, double height) {
  // Heights are sums of millimetre lengths in points: allow for their rounding.
  return top - height >= PAGE_BOTTOM - 1e-6;
}

bool PageFlow::make_room(double height) {
  if (fits(y, height)) {
    return false;
  }
  new_page();
  return true;
}

}  // namespace rolk::sheet
