#pragma once
// Showing and printing PDF documents needs Qt PDF and Qt Print Support, which bring a good many
// libraries with them (Qt Network and Kerberos among them). They are used from a module of the
// program's own, loaded the first time a sheet is previewed or printed, so that the program
// starts without loading them. This is the module's face; src/pdf_module is its body.
#include <QPageSize>
#include <QString>
#include <memory>
#include <string>

class QPdfDocument;
class QPdfView;
class QPrinter;
class QWidget;

namespace rolk {

// A PDF document in a widget of its own, which its parent widget owns.
class PdfViewer {
 public:
  virtual ~PdfViewer() = default;
  virtual QWidget* widget() = 0;
  // Shows `pdf` (no page when empty) where the last document was shown: the same page, zoom and
  // scroll position.
  virtual void show_pdf(const std::string& pdf) = 0;
  virtual int page_count() const = 0;
  virtual void zoom_by(double factor) = 0;
  virtual void fit_width() = 0;
  virtual QPdfView* view() = 0;
  virtual QPdfDocument* document() = 0;
};

// A printer for the print dialog to set up, starting on the paper the sheet is made for, then a
// PDF's pages drawn on it.
class PrintJob {
 public:
  virtual ~PrintJob() = default;
  virtual QPrinter& printer() = 0;
  // Prints the pages of `pdf` (those of the printer's page range, when the user chose one).
  // Throws std::runtime_error with a message for the user when the document cannot be read
  // back or the printer cannot be used.
  virtual void print(const std::string& pdf) = 0;
};

class PdfSupport {
 public:
  virtual ~PdfSupport() = default;
  virtual PdfViewer* new_viewer(QWidget* parent) = 0;
  virtual std::unique_ptr<PrintJob> new_print_job(const QString& document_name, const QPageSize& paper) = 0;
  // The platform's print dialog over `printer`; true when the user chose to print.
  virtual bool run_print_dialog(QWidget* parent, QPrinter& printer) = 0;
};

// The function the module exports. Its name carries the version of the classes above: a module
// left from another version of the program is refused rather than called.
inline constexpr const char* PDF_SUPPORT_ENTRY = "rolk_pdf_support_v2";
using PdfSupportEntry = PdfSupport* (*)();

// The module, loaded the first time this is called: from beside the executable (a build or a
// portable copy), else from where the package installs it. Throws std::runtime_error, saying
// which file and why, when it cannot be loaded; a later call tries again.
PdfSupport& pdf_support();

// The module in `file`. Throws std::runtime_error as pdf_support() does.
PdfSupport& load_pdf_support(const QString& file);

}  // namespace rolk
