#include "ui/kit/tab_strip.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>

#include "ui/kit/accessible.h"
#include "ui/kit/entry.h"
#include "ui/kit/qt_text.h"
#include "ui/kit/theme.h"
#include "ui/kit/widgets.h"

namespace rolk {
namespace {

constexpr int STEP = 80;    // pixels per arrow press or wheel notch
constexpr int NOTCH = 120;  // wheel delta of one notch
// The most of a tab's text its label, tooltip and accessible name carry; far wider than a screen.
constexpr qsizetype MAX_LABEL_CHARS = 400;

// An arrow that cannot move further dims.
void set_arrow_enabled(QPushButton* arrow, bool enabled) {
  if (arrow->isEnabled() == enabled) return;
  arrow->setEnabled(enabled);
  set_btn_colors(arrow, CARD, enabled ? Colour("white") : Colour(TEXT_DIM));
}

}  // namespace

TabStrip::TabStrip(QWidget* parent, Colour background) : QWidget(parent) {
  set_colors(this, background);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(1);

  back_ = mk_btn(
      this, "◀", [this] { scroll_by(-STEP); }, CARD, "white", true);
  back_->setObjectName("stripBack");
  back_->setAutoRepeat(true);
  forward_ = mk_btn(
      this, "▶", [this] { scroll_by(STEP); }, CARD, "white", true);
  forward_->setObjectName("stripForward");
  forward_->setAutoRepeat(true);
  // The keyboard walks the tabs themselves, and the strip follows the focus.
  back_->setFocusPolicy(Qt::NoFocus);
  forward_->setFocusPolicy(Qt::NoFocus);
  name_arrows();

  area_ = new QScrollArea(this);
  area_->setFrameShape(QFrame::NoFrame);
  area_->setFocusPolicy(Qt::NoFocus);
  area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  set_colors(area_, background);
  set_colors(area_->viewport(), background);
  content_ = new QWidget;
  set_colors(content_, background);
  row_ = new QHBoxLayout(content_);
  row_->setContentsMargins(0, 0, 0, 0);
  area_->setWidgetResizable(true);
  area_->setWidget(content_);

  layout->addWidget(back_);
  layout->addWidget(area_, 1);
  layout->addWidget(forward_);
  back_->hide();
  forward_->hide();

  content_->installEventFilter(this);
  area_->viewport()->installEventFilter(this);
  connect(area_->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { update_arrows(); });
  // The range follows the tabs' width only after they are laid out: the chosen tab is brought
  // into view again then.
  connect(area_->horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this] {
    update_arrows();
    show_current();
  });
  // A tab reached with the Tab key comes into view.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (now != nullptr && content_->isAncestorOf(now)) area_->ensureWidgetVisible(now, 0, 0);
  });
}

void TabStrip::name_arrows() {
  name_symbol_button(back_, "a11y_tabs_back", "Earlier tabs");
  name_symbol_button(forward_, "a11y_tabs_forward", "Later tabs");
}

void TabStrip::keep_visible(QWidget* tab) {
  if (current_ != nullptr) current_->removeEventFilter(this);
  current_ = tab;
  if (tab == nullptr) return;
  tab->installEventFilter(this);
  show_current();
}

void TabStrip::show_current() {
  if (current_ != nullptr && current_->isVisible()) area_->ensureWidgetVisible(current_, 0, 0);
}

void TabStrip::scroll_by(int pixels) {
  QScrollBar* bar = area_->horizontalScrollBar();
  bar->setValue(std::clamp(bar->value() + pixels, bar->minimum(), bar->maximum()));
}

int TabStrip::scroll_pos() const { return area_->horizontalScrollBar()->value(); }

bool TabStrip::scrolls() const { return !back_->isHidden(); }

void TabStrip::update_arrows() {
  // Measured against the whole strip: showing the arrows only narrows the view, so the decision
  // cannot flip back and forth.
  const bool overflow = content_->minimumSizeHint().width() > width();
  back_->setVisible(overflow);
  forward_->setVisible(overflow);
  const QScrollBar* bar = area_->horizontalScrollBar();
  set_arrow_enabled(back_, bar->value() > bar->minimum());
  set_arrow_enabled(forward_, bar->value() < bar->maximum());
}

bool TabStrip::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::LayoutRequest:
      if (watched == content_) {
        area_->setFixedHeight(content_->sizeHint().height());
        update_arrows();
      }
      break;
    case QEvent::Resize:
    case QEvent::Show:
      show_current();
      break;
    case QEvent::Move:
      // The content moves whenever the strip scrolls: only the chosen tab moving brings it back.
      if (watched == current_) show_current();
      break;
    case QEvent::Wheel:
      if (watched == area_->viewport()) {
        scroll_for_wheel(static_cast<QWheelEvent*>(event));
        return true;
      }
      break;
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

void TabStrip::wheelEvent(QWheelEvent* event) { scroll_for_wheel(event); }

void TabStrip::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  update_arrows();
}

void TabStrip::scroll_for_wheel(QWheelEvent* event) {
  const QPoint delta = event->angleDelta();
  // Turning the wheel toward the user moves on to later tabs; a sideways turn moves its own way.
  const int turn = std::abs(delta.x()) > std::abs(delta.y()) ? delta.x() : delta.y();
  scroll_by(-turn * STEP / NOTCH);
  event->accept();
}

void set_elided_text(QAbstractButton* button, const QString& text, int max_width,
                     const QString& kept_suffix) {
  if (button == nullptr) return;
  const bool has_suffix = !kept_suffix.isEmpty() && text.endsWith(kept_suffix);
  // Eliding measures the whole text, and a line break would make the button lines high: only
  // what can show (the ends of a long name) is kept, on one line.
  const QString body = bounded_line(has_suffix ? text.chopped(kept_suffix.size()) : text, MAX_LABEL_CHARS);
  const QString suffix = has_suffix ? kept_suffix : QString();
  const QFontMetrics fm(button->font());
  const QString shown =
      fm.elidedText(body, Qt::ElideMiddle, std::max(max_width - fm.horizontalAdvance(suffix), 0));
  button->setText(button_label(shown + suffix));
  button->setToolTip(body);
  button->setAccessibleName(shown != body ? body : QString());
}

}  // namespace rolk
