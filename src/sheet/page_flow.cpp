#include "sheet/page_flow.h"

#include <utility>

namespace rolk::sheet {

PageFlow::PageFlow(PdfCanvas& canvas, std::function<void(std::size_t)> start_page, const PaperFrame& paper)
    : canvas_(canvas), start_page_(std::move(start_page)), paper_(paper) {}

void PageFlow::new_page() {
  canvas_.new_page(paper_);
  start_page_(++pages_);
  y = CONTENT_TOP;
}

bool PageFlow::fits(double top, double height) const {
  // Heights are sums of millimetre lengths in points: allow for their rounding.
  return top - height >= bottom() - 1e-6;
}

bool PageFlow::make_room(double height) {
  if (fits(y, height)) {
    return false;
  }
  new_page();
  return true;
}

}  // namespace rolk::sheet
