#include "ui/sheet_preview.h"

#include <QBuffer>
#include <QHBoxLayout>
#include <QLabel>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfView>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "config/placeholders.h"
#include "sheet/export_pdf.h"
#include "ui/character_tab.h"
#include "ui/kit/qt_text.h"
#include "ui/kit/theme.h"
#include "ui/kit/widgets.h"

namespace rolk {
namespace {

// The pause after an edit before the sheet is drawn again: drawing is the slow part.
constexpr int REDRAW_PAUSE_MS = 300;
constexpr double ZOOM_STEP = 1.25;
constexpr double ZOOM_MIN = 0.1;
constexpr double ZOOM_MAX = 8.0;

}  // namespace

SheetPreview::SheetPreview(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("sheetPreview");
  set_colors(this, BG);
  resize(720, 900);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  auto* bar = new QHBoxLayout;
  pages_ = new QLabel(this);
  pages_->setObjectName("previewPages");
  set_colors(pages_, BG);
  bar->addWidget(pages_);
  bar->addStretch(1);
  auto zoom_by = [this](double factor) {
    const double now = view_->zoomMode() == QPdfView::ZoomMode::Custom
                           ? view_->zoomFactor()
                           : view_->pageNavigator()->currentZoom();
    view_->setZoomMode(QPdfView::ZoomMode::Custom);
    view_->setZoomFactor(std::clamp((now > 0 ? now : 1.0) * factor, ZOOM_MIN, ZOOM_MAX));
  };
  zoom_out_ = mk_btn(
      this, QString(), [zoom_by] { zoom_by(1 / ZOOM_STEP); }, CARD, "white", true);
  zoom_in_ = mk_btn(
      this, QString(), [zoom_by] { zoom_by(ZOOM_STEP); }, CARD, "white", true);
  fit_ = mk_btn(
      this, QString(), [this] { view_->setZoomMode(QPdfView::ZoomMode::FitToWidth); }, CARD, "white", true);
  zoom_out_->setObjectName("previewZoomOut");
  zoom_in_->setObjectName("previewZoomIn");
  fit_->setObjectName("previewFit");
  for (QPushButton* b : {zoom_out_, zoom_in_, fit_}) bar->addWidget(b);
  layout->addLayout(bar);
  problem_ = new QLabel(this);
  problem_->setObjectName("previewProblem");
  problem_->setWordWrap(true);
  set_colors(problem_, BG, RED_C);
  problem_->hide();
  layout->addWidget(problem_);

  doc_ = new QPdfDocument(this);
  view_ = new QPdfView(this);
  view_->setObjectName("previewView");
  view_->setPageMode(QPdfView::PageMode::MultiPage);
  view_->setZoomMode(QPdfView::ZoomMode::FitToWidth);
  view_->setDocument(doc_);
  layout->addWidget(view_, 1);

  timer_.setSingleShot(true);
  timer_.setInterval(REDRAW_PAUSE_MS);
  connect(&timer_, &QTimer::timeout, this, &SheetPreview::redraw);
  relabel();
}

void SheetPreview::relabel() {
  setWindowTitle(ui_text("preview_title", "Sheet preview"));
  zoom_out_->setText(button_label(ui_text("preview_zoom_out", "Zoom out")));
  zoom_in_->setText(button_label(ui_text("preview_zoom_in", "Zoom in")));
  fit_->setText(button_label(ui_text("preview_fit", "Fit")));
  show_count();
  schedule();  // the sheet's own texts follow the language too
}

void SheetPreview::follow(CharacterTab* tab) {
  if (tab == tab_ && tab != nullptr) return;
  disconnect(edits_);
  tab_ = tab;
  if (tab != nullptr) edits_ = connect(tab, &CharacterTab::changed, this, &SheetPreview::schedule);
  redraw();
}

int SheetPreview::page_count() const {
  return doc_->status() == QPdfDocument::Status::Ready ? doc_->pageCount() : 0;
}

void SheetPreview::schedule() {
  // The first edit after a pause starts the clock; later ones ride along, so a long stretch of
  // typing redraws every 300 ms and once more at its end.
  if (!timer_.isActive()) timer_.start();
}

void SheetPreview::redraw() {
  timer_.stop();
  std::string pdf;
  if (tab_ != nullptr) {
    try {
      pdf = render_sheet(*tab_->state);
      problem_->hide();
    } catch (const std::exception& e) {
      // The last sheet that could be drawn stays in view under the message.
      problem_->setText(qstr(fill_placeholders(t("preview_failed", "The sheet cannot be drawn: {cause}"),
                                               {{"cause", e.what()}})));
      problem_->show();
      return;
    }
  }
  const int page = view_->pageNavigator()->currentPage();
  const int x = view_->horizontalScrollBar()->value();
  const int y = view_->verticalScrollBar()->value();
  doc_->close();
  delete buffer_;
  bytes_ = QByteArray(pdf.data(), static_cast<qsizetype>(pdf.size()));
  buffer_ = new QBuffer(&bytes_, this);
  buffer_->open(QIODevice::ReadOnly);
  if (!pdf.empty()) doc_->load(buffer_);
  // The new pages are laid out as the old ones were: the same place on the same page.
  view_->pageNavigator()->jump(std::min(page, std::max(0, page_count() - 1)), QPointF());
  view_->horizontalScrollBar()->setValue(x);
  view_->verticalScrollBar()->setValue(y);
  show_count();
}

void SheetPreview::show_count() {
  pages_->setText(qstr(
      fill_placeholders(t("preview_pages", "Pages: {count}"), {{"count", std::to_string(page_count())}})));
}

}  // namespace rolk
