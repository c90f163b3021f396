#pragma once
// One pool of play on screen (a character's HP or EP, a mecha's HP): the current value against
// the maximum in figures and as a bar, a field that takes "-7", "+3" or "12" (Enter applies)
// and the quick buttons -5 -1 +1 +5.
#include <QFrame>
#include <QString>
#include <functional>

#include "model/character_report.h"
#include "model/play.h"
#include "ui/kit/theme.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace rolk {

// The bar under the figures: the part of the maximum still there, in red below zero.
class PoolBar : public QWidget {
 public:
  explicit PoolBar(QWidget* parent);
  void show_pool(const PoolLine& pool);
  QSize sizeHint() const override { return {120, 10}; }
  QSize minimumSizeHint() const override { return {40, 8}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  PoolLine pool_;
};

class PoolControl : public QFrame {
  Q_OBJECT

 public:
  // Stacked: figures, bar, then field and buttons, each on its own line (the play panel, the
  // table window's cards). Inline: all on one line (a mecha's bar).
  enum class Shape { Stacked, Inline };
  // `caption` names the pool on screen ("HP"); `figure_pt` is the size of its figures.
  PoolControl(QWidget* parent, const QString& caption, Shape shape, int figure_pt, Colour bg);

  void show_pool(const PoolLine& pool);
  // Runs with what the user entered: the field's text on Enter, or a quick button. The field
  // empties when its text was taken, and turns red when it was not.
  std::function<void(const PoolEntry&)> on_entry;

  QLineEdit* field() const { return field_; }
  QLabel* figures() const { return figures_; }
  QPushButton* quick_button(int index) const { return quick_[index]; }

 private:
  void enter();
  void mark_field(bool refused);

  QString caption_;
  Colour bg_;
  QLabel* figures_ = nullptr;
  PoolBar* bar_ = nullptr;
  QLineEdit* field_ = nullptr;
  std::array<QPushButton*, 4> quick_{};
};

}  // namespace rolk
