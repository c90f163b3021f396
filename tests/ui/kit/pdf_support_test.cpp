/*
 * Loads the PDF module at run time and checks both outcomes: a viewer and a print job that take
 * their settings, or a runtime_error that names the file.
 */
#include "ui/kit/pdf_support.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <QWidget>
#include <memory>
#include <stdexcept>

namespace rolk {
namespace {

TEST(PdfSupport, TheModuleBesideTheProgramShowsPdfPages) {
  QWidget parent;
  PdfViewer* viewer = pdf_support().new_viewer(&parent);
  EXPECT_EQ(viewer->page_count(), 0);
  EXPECT_EQ(viewer->widget()->parentWidget(), &parent);
  viewer->show_pdf("");
  EXPECT_EQ(viewer->page_count(), 0);
  const auto job = pdf_support().new_print_job("Ann", QPageSize(QPageSize::Letter));
  EXPECT_EQ(job->printer().docName(), "Ann");
  EXPECT_EQ(job->printer().pageLayout().pageSize().id(), QPageSize::Letter);
}

TEST(PdfSupport, AModuleThatCannotBeLoadedIsNamedWithTheReason) {
  QTemporaryDir dir;
  const QString missing = dir.filePath("rolk2nd-pdf.so");
  const QString not_a_module = dir.filePath("broken.so");
  QFile file(not_a_module);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("plain text");
  // Closed before loading, so that the text has reached the file and the loader meets something
  // that exists but is no library.
  file.close();
  for (const QString& path : {missing, not_a_module}) {
    SCOPED_TRACE(path.toStdString());
    try {
      load_pdf_support(path);
      // FAIL() returns from the test and throws nothing, so the catch below cannot take it for the
      // expected error.
      FAIL() << "loaded";
    } catch (const std::runtime_error& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find("could not be loaded"), std::string::npos) << message;
      EXPECT_NE(message.find(path.toStdString()), std::string::npos) << message;
    }
  }
}

}  // namespace
}  // namespace rolk
