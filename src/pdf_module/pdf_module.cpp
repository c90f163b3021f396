// The program's part that uses Qt PDF and Qt Print Support, loaded when a sheet is first
// previewed or printed (see ui/kit/pdf_support.h). It uses Qt alone: nothing of the program's
// own state, which lives in the executable.
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfView>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QSaveFile>
#include <QScrollBar>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "ui/kit/pdf_support.h"

namespace rolk {
namespace {

constexpr double ZOOM_MIN = 0.1;
constexpr double ZOOM_MAX = 8.0;
// A page is drawn as an image at the printer's resolution, but no finer than this: an A4 page
// at a printer's 1200 dpi would be an image of half a gigabyte.
constexpr int MAX_PRINT_DPI = 300;

QByteArray bytes_of(const std::string& text) { return {text.data(), static_cast<qsizetype>(text.size())}; }

class Viewer : public QPdfView, public PdfViewer {
 public:
  explicit Viewer(QWidget* parent) : QPdfView(parent), doc_(new QPdfDocument(this)) {
    setPageMode(PageMode::MultiPage);
    setZoomMode(ZoomMode::FitToWidth);
    setDocument(doc_);
  }
  // The document goes first: closing it tells the view, which must still be whole to hear it.
  ~Viewer() override {
    setDocument(nullptr);
    delete doc_;
  }
  Viewer(const Viewer&) = delete;
  Viewer& operator=(const Viewer&) = delete;

  QWidget* widget() override { return this; }
  QPdfView* view() override { return this; }
  QPdfDocument* document() override { return doc_; }

  void show_pdf(const std::string& pdf) override {
    const int page = pageNavigator()->currentPage();
    const int x = horizontalScrollBar()->value();
    const int y = verticalScrollBar()->value();
    doc_->close();
    delete buffer_;
    bytes_ = bytes_of(pdf);
    buffer_ = new QBuffer(&bytes_, this);
    buffer_->open(QIODevice::ReadOnly);
    if (!pdf.empty()) doc_->load(buffer_);
    // The new pages are laid out as the old ones were: the same place on the same page.
    pageNavigator()->jump(std::min(page, std::max(0, page_count() - 1)), QPointF());
    horizontalScrollBar()->setValue(x);
    verticalScrollBar()->setValue(y);
  }

  int page_count() const override {
    return doc_->status() == QPdfDocument::Status::Ready ? doc_->pageCount() : 0;
  }

  void zoom_by(double factor) override {
    const double now = zoomMode() == ZoomMode::Custom ? zoomFactor() : pageNavigator()->currentZoom();
    setZoomMode(ZoomMode::Custom);
    setZoomFactor(std::clamp((now > 0 ? now : 1.0) * factor, ZOOM_MIN, ZOOM_MAX));
  }

  void fit_width() override { setZoomMode(ZoomMode::FitToWidth); }

 private:
  QPdfDocument* doc_;
  QByteArray bytes_;
  QBuffer* buffer_ = nullptr;
};

class Job : public PrintJob {
 public:
  Job(const QString& document_name, const QPageSize& paper) : printer_(QPrinter::HighResolution) {
    printer_.setPageSize(paper);
    printer_.setDocName(document_name);
  }

  QPrinter& printer() override { return printer_; }

  // The sheet's own vector pages where the platform takes them: printing the whole sheet to a
  // file writes the exported PDF itself, and a printer of the print system (CUPS, through its
  // `lp` command) receives the PDF. Only elsewhere are the pages drawn as images.
  void print(const std::string& pdf) override {
    QByteArray bytes = bytes_of(pdf);
    const bool whole = printer_.printRange() != QPrinter::PageRange || printer_.fromPage() <= 0;
    if (printer_.outputFormat() == QPrinter::PdfFormat && !printer_.outputFileName().isEmpty() && whole) {
      write_pdf(bytes);
      return;
    }
    if (printer_.outputFormat() == QPrinter::NativeFormat && send_to_print_system(bytes)) {
      return;
    }
    print_images(bytes);
  }

 private:
  void write_pdf(const QByteArray& bytes) {
    QSaveFile file(printer_.outputFileName());
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
      throw std::runtime_error("The sheet could not be written to " +
                               printer_.outputFileName().toStdString() + ": " +
                               file.errorString().toStdString());
    }
  }

  // False when there is no print system to send to.
  bool send_to_print_system(const QByteArray& bytes) {
    const QString lp = QStandardPaths::findExecutable("lp");
    if (lp.isEmpty() || printer_.printerName().isEmpty()) {
      return false;
    }
    QStringList args = {"-d", printer_.printerName(),
                        "-t", printer_.docName(),
                        "-n", QString::number(std::max(1, printer_.copyCount()))};
    if (printer_.printRange() == QPrinter::PageRange && printer_.fromPage() > 0) {
      args << "-P"
           << QString("%1-%2").arg(printer_.fromPage()).arg(std::max(printer_.fromPage(), printer_.toPage()));
    }
    if (printer_.duplex() == QPrinter::DuplexLongSide) {
      args << "-o"
           << "sides=two-sided-long-edge";
    } else if (printer_.duplex() == QPrinter::DuplexShortSide) {
      args << "-o"
           << "sides=two-sided-short-edge";
    }
    if (printer_.colorMode() == QPrinter::GrayScale) {
      args << "-o"
           << "print-color-mode=monochrome";
    }
    QProcess process;  // the PDF goes on its standard input
    process.start(lp, args);
    if (!process.waitForStarted(10000)) {
      return false;
    }
    process.write(bytes);
    process.closeWriteChannel();
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
      throw std::runtime_error(
          "The print system refused the sheet: " +
          QString::fromLocal8Bit(process.readAllStandardError()).trimmed().toStdString());
    }
    return true;
  }

  void print_images(QByteArray& bytes) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument doc;
    doc.load(&buffer);
    if (doc.status() != QPdfDocument::Status::Ready || doc.pageCount() < 1) {
      throw std::runtime_error("The sheet could not be read back for printing.");
    }
    int first = 1;
    int last = doc.pageCount();
    if (printer_.printRange() == QPrinter::PageRange && printer_.fromPage() > 0) {
      first = std::max(first, printer_.fromPage());
      last = std::min(last, printer_.toPage() > 0 ? printer_.toPage() : last);
    }
    printer_.setFullPage(true);  // the sheet has its own margins
    QPainter painter;
    if (!painter.begin(&printer_)) {
      throw std::runtime_error("The printer could not be started.");
    }
    const int dpi = std::min(printer_.resolution(), MAX_PRINT_DPI);
    for (int page = first; page <= last; ++page) {
      if (page > first && !printer_.newPage()) {
        painter.end();
        throw std::runtime_error("The printer refused a new page.");
      }
      const QSizeF points = doc.pagePointSize(page - 1);
      const QSize pixels(static_cast<int>(std::lround(points.width() * dpi / 72.0)),
                         static_cast<int>(std::lround(points.height() * dpi / 72.0)));
      const QImage image = doc.render(page - 1, pixels);
      // The page at its own size, from the paper's corner, in the printer's units.
      const double scale = printer_.resolution() / 72.0;
      painter.drawImage(QRectF(0, 0, points.width() * scale, points.height() * scale), image);
    }
    painter.end();
  }

  QPrinter printer_;
};

class Support : public PdfSupport {
 public:
  PdfViewer* new_viewer(QWidget* parent) override { return new Viewer(parent); }
  std::unique_ptr<PrintJob> new_print_job(const QString& document_name, const QPageSize& paper) override {
    return std::make_unique<Job>(document_name, paper);
  }
  bool run_print_dialog(QWidget* parent, QPrinter& printer) override {
    // On the heap: a parent deleted while it shows takes it along.
    const QPointer<QPrintDialog> dialog = new QPrintDialog(&printer, parent);
    const bool accepted = dialog->exec() == QDialog::Accepted && !dialog.isNull();
    delete dialog.data();
    return accepted;
  }
};

}  // namespace
}  // namespace rolk

extern "C" Q_DECL_EXPORT rolk::PdfSupport* rolk_pdf_support_v2() {
  static rolk::Support support;
  return &support;
}
