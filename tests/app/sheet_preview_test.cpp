// The sheet on screen and on paper: the preview window follows the character shown, printing
// gives the exported pages, and an export offers to open its file.
#include "ui/sheet_preview.h"

#include <QBuffer>
#include <QDesktopServices>
#include <QImage>
#include <QLabel>
#include <QPdfDocument>
#include <QPdfView>
#include <QPushButton>
#include <QUrl>

#include "app_test_support.h"
#include "common/files.h"
#include "sheet/export_pdf.h"
#include "ui/page6_summary.h"

namespace rolk {
namespace {

// The pages of a PDF, each drawn in grey at 100 dpi of an A4 page (so pages of another size show
// in the wrong proportions), for comparing what two files show.
std::vector<QImage> pages_of(const QByteArray& pdf) {
  QBuffer buffer;
  buffer.setData(pdf);
  buffer.open(QIODevice::ReadOnly);
  QPdfDocument doc;
  doc.load(&buffer);
  std::vector<QImage> out;
  for (int i = 0; i < doc.pageCount(); ++i) {
    const QSizeF points = doc.pagePointSize(i);
    EXPECT_NEAR(points.width(), 595.3, 0.5);
    EXPECT_NEAR(points.height(), 841.9, 0.5);
    out.push_back(doc.render(i, QSize(827, 1169)).convertToFormat(QImage::Format_Grayscale8));
  }
  return out;
}

int page_count(const std::string& pdf) {
  QBuffer buffer;
  buffer.setData(pdf.data(), static_cast<qsizetype>(pdf.size()));
  buffer.open(QIODevice::ReadOnly);
  QPdfDocument doc;
  doc.load(&buffer);
  return doc.pageCount();
}

// The mean difference of two grey images of one size, 0 to 255.
double mean_difference(const QImage& a, const QImage& b) {
  long total = 0;
  for (int y = 0; y < a.height(); ++y) {
    const uchar* ra = a.constScanLine(y);
    const uchar* rb = b.constScanLine(y);
    for (int x = 0; x < a.width(); ++x) total += std::abs(ra[x] - rb[x]);
  }
  return static_cast<double>(total) / (static_cast<double>(a.width()) * a.height());
}

// Receives the files the program asks the desktop to open.
class OpenedFiles : public QObject {
  Q_OBJECT

 public:
  QList<QUrl> urls;
  Q_INVOKABLE void open(const QUrl& url) { urls << url; }
};

class SheetPreviewTest : public test::AppTest {
 protected:
  static void add_mecha(CharacterTab* tab) {
    tab->state->history->insert(list_ptr(tab->state->mechas), tab->state->mechas.size(),
                                tab->state->new_mecha());
    tab->update_all();
  }
};

TEST_F(SheetPreviewTest, ShowsTheSheetOfTheCharacterShownAndFollowsItsEdits) {
  ROLKApp app;
  activate(&app);
  QAction* action = test::menu_action(app.menuBar(), "actSheetPreview");
  ASSERT_NE(action, nullptr);
  action->trigger();
  SheetPreview* preview = app.sheet_preview();
  ASSERT_NE(preview, nullptr);
  EXPECT_TRUE(preview->isVisible());
  EXPECT_EQ(preview->windowTitle(), "Sheet preview");
  // The sheet is drawn on another thread and shown when ready.
  EXPECT_TRUE(QTest::qWaitFor([&] { return preview->page_count() == 1; }, 5000));
  auto* pages = preview->findChild<QLabel*>("previewPages");
  EXPECT_EQ(pages->text(), "Pages: 1");

  // A zoom of the user's own survives the redraws.
  preview->findChild<QPushButton*>("previewZoomIn")->click();
  const qreal zoom = preview->view()->zoomFactor();
  EXPECT_EQ(preview->view()->zoomMode(), QPdfView::ZoomMode::Custom);

  // The mechas take pages of their own: the count follows within a second.
  CharacterTab* first = app.active_tab();
  add_mecha(first);
  add_mecha(first);
  EXPECT_EQ(preview->page_count(), 1);  // not yet: the redraw waits for a pause
  QTest::qWait(100);
  EXPECT_FALSE(preview->drawing());
  const int with_mechas = page_count(render_sheet(*first->state));
  ASSERT_GT(with_mechas, 1);
  EXPECT_TRUE(QTest::qWaitFor([&] { return preview->page_count() == with_mechas; }, 5000));
  EXPECT_EQ(pages->text(), QString("Pages: %1").arg(with_mechas));
  EXPECT_EQ(preview->view()->zoomMode(), QPdfView::ZoomMode::Custom);
  EXPECT_EQ(preview->view()->zoomFactor(), zoom);

  // Another tab shown: its sheet; back again: the first one's.
  app.new_tab();
  EXPECT_EQ(preview->followed(), app.active_tab());
  EXPECT_TRUE(QTest::qWaitFor([&] { return preview->page_count() == 1; }, 5000));
  app.switch_to(0);
  EXPECT_TRUE(QTest::qWaitFor([&] { return preview->page_count() == with_mechas; }, 5000));
  // The button on the summary page opens the same window.
  preview->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(app.sheet_preview(), nullptr);
  first->show_page(5);
  auto* button = first->page6()->findChild<QPushButton*>("sheetPreviewButton");
  ASSERT_NE(button, nullptr);
  QTest::mouseClick(button, Qt::LeftButton);
  ASSERT_NE(app.sheet_preview(), nullptr);
  EXPECT_TRUE(QTest::qWaitFor([&] { return app.sheet_preview()->page_count() == with_mechas; }, 5000));
}

// Edits made while a sheet is being drawn: only the newest sheet is shown, and a sheet asked for
// before the tab went is never shown over the empty view.
TEST_F(SheetPreviewTest, ShowsOnlyTheNewestSheet) {
  ROLKApp app;
  activate(&app);
  SheetPreview* preview = app.show_sheet_preview();
  EXPECT_TRUE(QTest::qWaitFor([&] { return preview->page_count() == 1; }, 5000));
  CharacterTab* tab = app.active_tab();
  int shown = 0;
  QObject::connect(preview->document(), &QPdfDocument::statusChanged, preview,
                   [&](QPdfDocument::Status status) {
                     if (status == QPdfDocument::Status::Ready) ++shown;
                   });
  for (int i = 0; i < 3; ++i) {
    add_mecha(tab);
    preview->redraw();  // each replaces the one before, or makes it stale
  }
  EXPECT_TRUE(QTest::qWaitFor([&] { return !preview->drawing(); }, 5000));
  QCoreApplication::processEvents();
  EXPECT_EQ(shown, 1);
  const std::string newest = render_sheet(*tab->state);
  EXPECT_EQ(preview->page_count(), page_count(newest));

  add_mecha(tab);
  preview->redraw();
  preview->follow(nullptr);
  QTest::qWait(200);
  EXPECT_FALSE(preview->drawing());
  EXPECT_EQ(preview->page_count(), 0);
}

TEST_F(SheetPreviewTest, PrintingGivesTheExportedPagesAtTheirSize) {
  ROLKApp app;
  activate(&app);
  CharacterTab* tab = app.active_tab();
  tab->state->char_name->set("Ysolde of the Marsh");
  add_mecha(tab);
  const QString printed = QString::fromStdString((install.path() / "printed.pdf").string());
  fake->print_answers = {printed};
  QTest::keySequence(QApplication::focusWidget(), QKeySequence(Qt::CTRL | Qt::Key_P));
  ASSERT_EQ(fake->asked.size(), 1u);
  EXPECT_EQ(fake->asked[0].kind, "print_setup");
  EXPECT_EQ(fake->asked[0].text, "Ysolde of the Marsh");

  const std::string exported = render_sheet(*tab->state);
  const std::vector<QImage> want =
      pages_of(QByteArray(exported.data(), static_cast<qsizetype>(exported.size())));
  const std::vector<QImage> got =
      pages_of(QByteArray::fromStdString(read_file(install.path() / "printed.pdf")));
  ASSERT_EQ(want.size(), 2u);
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_LT(mean_difference(got[i], want[i]), 3.0);
  }
  // The measure tells pages apart: the first page is far from the mecha's.
  EXPECT_GT(mean_difference(got[0], want[1]), 10.0);
  // Printed to a file, the sheet is the exported PDF itself: vector pages and text.
  EXPECT_EQ(read_file(install.path() / "printed.pdf"), exported);
  // Cancelled: nothing printed, nothing said.
  QTest::keySequence(QApplication::focusWidget(), QKeySequence(Qt::CTRL | Qt::Key_P));
  EXPECT_EQ(fake->asked.size(), 2u);
}

TEST_F(SheetPreviewTest, ExportTakesCtrlEAndOffersToOpenTheFile) {
  ROLKApp app;
  activate(&app);
  OpenedFiles opened;
  QDesktopServices::setUrlHandler("file", &opened, "open");
  const QString out = QString::fromStdString((install.path() / "sheet.pdf").string());
  fake->file_answers = {out, out};
  fake->open_answers = {false, true};
  for (int i = 0; i < 2; ++i)
    QTest::keySequence(QApplication::focusWidget(), QKeySequence(Qt::CTRL | Qt::Key_E));
  QDesktopServices::unsetUrlHandler("file");
  ASSERT_EQ(fake->asked.size(), 4u);
  EXPECT_EQ(fake->asked[1].kind, "info_offer_open");
  EXPECT_EQ(fake->asked[1].title, "Exported");
  EXPECT_EQ(opened.urls, QList<QUrl>{QUrl::fromLocalFile(out)});
}

}  // namespace
}  // namespace rolk

#include "sheet_preview_test.moc"
