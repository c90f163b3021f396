/*
 * Lets a whole number be edited as free text held in a bound string variable. Typing, arrow steps
 * and set_value() all go through the line edit, which bind_var() ties to the variable; a watch on
 * that variable recomputes the invalid mark that the style draws. The bounds limit the numbers
 * that steps and set_value() write, not what is typed.
 */
#include "ui/kit/int_spinbox.h"

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QWheelEvent>
#include <algorithm>
#include <limits>

#include "common/int_or.h"
#include "ui/kit/entry.h"

namespace rolk {

IntSpinBox::IntSpinBox(QWidget* parent, std::int64_t lower, std::int64_t upper, int width_chars)
    : QAbstractSpinBox(parent),
      lower_(std::min(lower, upper)),
      upper_(std::max(lower, upper)),
      width_chars_(std::max(width_chars, 1)) {
  setWrapping(false);
  setAccelerated(false);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// The watch callback captures this, so it must not outlive the spin box.
IntSpinBox::~IntSpinBox() { drop_watch(); }

void IntSpinBox::set_variable(StringVarPtr var) {
  const bool first = var_ == nullptr;
  // Done while var_ still names the old variable, since watch_id_ was handed out by that one.
  // After a null variable var_ is empty again, so the next one counts as a first and goes
  // unchecked.
  drop_watch();
  var_ = std::move(var);
  bind_var(lineEdit(), var_);
  if (!var_) {
    return set_invalid(false);
  }
  watch_id_ = var_->watch([this] { check_variable(); }, this);
  if (first) {
    set_invalid(false);
  } else {
    check_variable();
  }
}

// A number already shown is left as it is. With 15 typed and new bounds 1 to 10, one step down
// computes 14 and lands on 10.
void IntSpinBox::set_range(std::int64_t lower, std::int64_t upper) {
  lower_ = std::min(lower, upper);
  upper_ = std::max(lower, upper);
  update();  // the arrows' enabled look follows the bounds
}

std::optional<std::int64_t> IntSpinBox::current() const { return parse_int_text(text().toStdString(), true); }

qlonglong IntSpinBox::value() const { return current().value_or(0); }

void IntSpinBox::set_value(qlonglong value) {
  lineEdit()->setText(QString::number(std::clamp<std::int64_t>(value, lower_, upper_)));
}

void IntSpinBox::stepBy(int steps) {
  const std::optional<std::int64_t> now = current();
  std::int64_t next = lower_;  // text that reads as no number starts again from the lower bound
  if (now) {
    // Near the ends of the 64-bit range the sum could overflow; it then saturates in the direction
    // of the step before the clamp.
    if (__builtin_add_overflow(*now, static_cast<std::int64_t>(steps), &next)) {
      next = steps > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    }
    next = std::clamp(next, lower_, upper_);
  }
  lineEdit()->setText(QString::number(next));
}

QAbstractSpinBox::StepEnabled IntSpinBox::stepEnabled() const {
  if (isReadOnly()) {
    return StepNone;
  }
  const std::optional<std::int64_t> now = current();
  if (!now) {
    // Both arrows stay usable, as stepBy() replaces such text with the lower bound in either
    // direction.
    return StepUpEnabled | StepDownEnabled;
  }
  StepEnabled enabled = StepNone;
  if (*now < upper_) {
    enabled |= StepUpEnabled;
  }
  if (*now > lower_) {
    enabled |= StepDownEnabled;
  }
  return enabled;
}

QValidator::State IntSpinBox::validate(QString& input, int& pos) const {
  // Typing is free, but a pasted line break or tab becomes a blank as in every one-line field.
  input = one_line(input, &pos);
  return QValidator::Acceptable;
}

// An ignored wheel event travels on to the parent widget.
void IntSpinBox::wheelEvent(QWheelEvent* event) { event->ignore(); }

QSize IntSpinBox::sizeHint() const {
  ensurePolished();
  const QFontMetrics fm(fontMetrics());
  const int text_width = width_chars_ * fm.horizontalAdvance(QLatin1Char('0')) + 2;  // 2: the cursor
  QStyleOptionSpinBox opt;
  initStyleOption(&opt);
  return style()->sizeFromContents(QStyle::CT_SpinBox, &opt,
                                   QSize(text_width, lineEdit()->sizeHint().height()), this);
}

QSize IntSpinBox::minimumSizeHint() const { return sizeHint(); }

void IntSpinBox::check_variable() {
  if (!var_) {
    return;
  }
  // An integer variable reads a decimal number truncated; any other text must be a whole number.
  const bool is_int_var = dynamic_cast<const IntVar*>(var_.get()) != nullptr;
  set_invalid(!is_int_text(var_->get(), is_int_var));
}

void IntSpinBox::set_invalid(bool invalid) {
  if (invalid == invalid_) {
    return;
  }
  invalid_ = invalid;
  update();  // the style draws the border from invalid()
}

void IntSpinBox::drop_watch() {
  if (var_) {
    var_->unwatch(watch_id_);
  }
  watch_id_ = 0;
}

}  // namespace rolk
