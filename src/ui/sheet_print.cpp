#include "ui/sheet_print.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfDocument>
#include <QPrinter>
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace rolk {
namespace {

// A page is drawn as an image at the printer's resolution, but no finer than this: an A4 page
// at a printer's 1200 dpi would be an image of half a gigabyte.
constexpr int MAX_DPI = 300;

}  // namespace

void print_pdf(const std::string& pdf, QPrinter& printer) {
  QByteArray bytes(pdf.data(), static_cast<qsizetype>(pdf.size()));
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QPdfDocument doc;
  doc.load(&buffer);
  if (doc.status() != QPdfDocument::Status::Ready || doc.pageCount() < 1) {
    throw std::runtime_error("The sheet could not be read back for printing.");
  }
  int first = 1;
  int last = doc.pageCount();
  if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
    first = std::max(first, printer.fromPage());
    last = std::min(last, printer.toPage() > 0 ? printer.toPage() : last);
  }
  printer.setFullPage(true);  // the sheet has its own margins
  QPainter painter;
  if (!painter.begin(&printer)) {
    throw std::runtime_error("The printer could not be started.");
  }
  const int dpi = std::min(printer.resolution(), MAX_DPI);
  for (int page = first; page <= last; ++page) {
    if (page > first && !printer.newPage()) {
      painter.end();
      throw std::runtime_error("The printer refused a new page.");
    }
    const QSizeF points = doc.pagePointSize(page - 1);
    const QSize pixels(static_cast<int>(std::lround(points.width() * dpi / 72.0)),
                       static_cast<int>(std::lround(points.height() * dpi / 72.0)));
    QImage image = doc.render(page - 1, pixels);
    // The page at its own size, from the paper's corner, in the printer's units.
    const double scale = printer.resolution() / 72.0;
    painter.drawImage(QRectF(0, 0, points.width() * scale, points.height() * scale), image);
  }
  painter.end();
}

}  // namespace rolk
