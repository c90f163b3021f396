#pragma once
// A spin box for whole numbers that leaves typing free: the variable holds exactly what the user
// typed (a half-typed or mistyped number counts as 0 wherever it is read), the arrows step by
// one within the bounds, and a text that reads as no whole number shows a RED_C border while
// the field has no focus.
#include <QAbstractSpinBox>
#include <cstdint>
#include <optional>

#include "common/observable.h"
#include "ui/kit/binders.h"

namespace rolk {

class IntSpinBox : public QAbstractSpinBox {
  Q_OBJECT
  // True while the shown variable holds no whole number (the style marks the border).
  Q_PROPERTY(bool invalid READ invalid)
  // Read and written by assistive technology, which reaches a spin box's number through these.
  Q_PROPERTY(qlonglong value READ value WRITE set_value)
  Q_PROPERTY(qlonglong minimum READ minimum)
  Q_PROPERTY(qlonglong maximum READ maximum)

 public:
  IntSpinBox(QWidget* parent, std::int64_t lower, std::int64_t upper, int width_chars = 4);
  ~IntSpinBox() override;

  // Shows and edits `var` from now on. The first variable a spin box gets is not checked until
  // it is next written; any later one (a pooled row re-pointed at another record) is checked at
  // once. A null variable unbinds the spin box.
  void set_variable(StringVarPtr var);
  const StringVarPtr& variable() const { return var_; }

  void set_range(std::int64_t lower, std::int64_t upper);
  std::int64_t lower() const { return lower_; }
  std::int64_t upper() const { return upper_; }

  bool invalid() const { return invalid_; }

  // The whole number shown (0 when the text reads as none); setting it types the number, bounded.
  qlonglong value() const;
  void set_value(qlonglong value);
  qlonglong minimum() const { return lower_; }
  qlonglong maximum() const { return upper_; }

  void stepBy(int steps) override;
  QValidator::State validate(QString& input, int& pos) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  StepEnabled stepEnabled() const override;
  // The wheel belongs to the scrollable region around the spin box, never to its value.
  void wheelEvent(QWheelEvent* event) override;

 private:
  std::optional<std::int64_t> current() const;
  void check_variable();
  void set_invalid(bool invalid);
  void drop_watch();

  StringVarPtr var_;
  WatchId watch_id_ = 0;
  std::int64_t lower_;
  std::int64_t upper_;
  int width_chars_;
  bool invalid_ = false;
};

}  // namespace rolk
