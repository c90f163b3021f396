#include "ui/sheet_preview.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/placeholders.h"
#include "model/character_report.h"
#include "ui/character_tab.h"
#include "ui/kit/dialog_scope.h"
#include "ui/kit/pdf_support.h"
#include "ui/kit/qt_text.h"
#include "ui/kit/theme.h"
#include "ui/kit/widgets.h"
#include "ui/sheet_options_dialog.h"

namespace rolk {
namespace {

// The pause after an edit before the sheet is drawn again: drawing is the slow part.
constexpr int REDRAW_PAUSE_MS = 300;
constexpr double ZOOM_STEP = 1.25;

}  // namespace

SheetPreview::SheetPreview(QWidget* parent)
    : QWidget(parent, Qt::Window),
      maker_(std::make_unique<SheetMaker>([this](SheetMaker::Result r) { show_sheet(std::move(r)); })) {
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
    if (viewer_ != nullptr) viewer_->zoom_by(factor);
  };
  zoom_out_ = mk_btn(
      this, QString(), [zoom_by] { zoom_by(1 / ZOOM_STEP); }, CARD, "white", true);
  zoom_in_ = mk_btn(
      this, QString(), [zoom_by] { zoom_by(ZOOM_STEP); }, CARD, "white", true);
  fit_ = mk_btn(
      this, QString(),
      [this] {
        if (viewer_ != nullptr) viewer_->fit_width();
      },
      CARD, "white", true);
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

  try {
    viewer_ = pdf_support().new_viewer(this);
    viewer_->widget()->setObjectName("previewView");
    layout->addWidget(viewer_->widget(), 1);
  } catch (const std::exception& e) {
    // The window stays, saying what is missing; the rest of the program works on.
    problem_->setText(qstr(
        fill_placeholders(t("preview_failed", "The sheet cannot be drawn: {cause}"), {{"cause", e.what()}})));
    problem_->show();
    layout->addStretch(1);
    for (QPushButton* b : {zoom_out_, zoom_in_, fit_}) b->setEnabled(false);
  }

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
  if (tab != nullptr)
    edits_ = connect(&tab->document(), &CharacterDocument::changed, this, &SheetPreview::schedule);
  redraw();
}

int SheetPreview::page_count() const { return viewer_ != nullptr ? viewer_->page_count() : 0; }

QPdfView* SheetPreview::view() const { return viewer_ != nullptr ? viewer_->view() : nullptr; }

QPdfDocument* SheetPreview::document() const { return viewer_ != nullptr ? viewer_->document() : nullptr; }

void SheetPreview::schedule() {
  // The first edit after a pause starts the clock; later ones ride along, so a long stretch of
  // typing redraws every 300 ms and once more at its end.
  if (!timer_.isActive()) timer_.start();
}

void SheetPreview::redraw() {
  timer_.stop();
  if (viewer_ == nullptr) return;
  if (tab_ == nullptr) {
    maker_->drop();
    problem_->hide();
    viewer_->show_pdf({});
    show_count();
    return;
  }
  // The report is the character's figures as they stand: the worker draws from this copy.
  maker_->request(character_report(*tab_->state), chosen_sheet_options());
}

void SheetPreview::show_sheet(SheetMaker::Result result) {
  if (viewer_ == nullptr) return;
  if (!result.error.empty()) {
    // The last sheet that could be drawn stays in view under the message.
    problem_->setText(qstr(fill_placeholders(t("preview_failed", "The sheet cannot be drawn: {cause}"),
                                             {{"cause", result.error}})));
    problem_->show();
    return;
  }
  problem_->hide();
  viewer_->show_pdf(result.pdf);
  show_count();
}

void SheetPreview::show_count() {
  pages_->setText(qstr(
      fill_placeholders(t("preview_pages", "Pages: {count}"), {{"count", std::to_string(page_count())}})));
}

void SheetPreview::closeEvent(QCloseEvent* event) {
  if (put_off_close(this, event)) return;
  QWidget::closeEvent(event);
}

}  // namespace rolk
