/*
 * Loads the PDF module as a shared library on first use and hands out the object its exported
 * function returns. One function turns a path into that object or throws; the other picks the path
 * and keeps the result for later calls.
 */
#include "ui/kit/pdf_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibrary>
#include <stdexcept>

namespace rolk {

PdfSupport& load_pdf_support(const QString& file) {
  // The module stays loaded when the QLibrary goes: what it makes lives as long as the program.
  QLibrary library(file);
  library.setLoadHints(QLibrary::PreventUnloadHint);
  // resolve() loads the file itself, so null covers both a module that won't load and one lacking
  // this versioned name.
  const auto entry = reinterpret_cast<PdfSupportEntry>(library.resolve(PDF_SUPPORT_ENTRY));
  if (entry == nullptr) {
    throw std::runtime_error(QString("The program's part for PDF pages (%1) could not be loaded: %2")
                                 .arg(file, library.errorString())
                                 .toStdString());
  }
  return *entry();
}

PdfSupport& pdf_support() {
  static PdfSupport* support = nullptr;
  if (support == nullptr) {
    const QDir programs(QCoreApplication::applicationDirPath());
    const QString beside = programs.filePath(ROLK_PDF_MODULE_FILE);
    const QString installed = QDir::cleanPath(
        programs.filePath(QStringLiteral(ROLK_PDF_MODULE_FROM_PROGRAM "/" ROLK_PDF_MODULE_FILE)));
    // A throw leaves the pointer null, which is why a later call can try again.
    support = &load_pdf_support(QFile::exists(beside) ? beside : installed);
  }
  return *support;
}

}  // namespace rolk
