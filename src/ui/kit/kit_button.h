#pragma once
// The kit's flat button. It keeps its colours and its command in itself: a dynamic property per
// colour, a context object for the command and an event filter for Enter cost each button a
// little, and a list of thousands of rows holds three buttons a row.
#include <QPushButton>
#include <functional>

#include "ui/kit/theme.h"

namespace rolk {

class KitButton : public QPushButton {
  Q_OBJECT

 public:
  KitButton(const QString& text, QWidget* parent, Colour bg, Colour fg);

  // Replaces what a click runs; an empty command runs nothing. Other connections to the
  // clicked signal are left alone.
  void set_command(std::function<void()> command) { command_ = std::move(command); }

  void set_colours(Colour bg, Colour fg);
  Colour bg() const { return bg_; }
  Colour fg() const { return fg_; }

 protected:
  // Enter and Return without modifiers press the button, as Space does.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void run_command() const;

  std::function<void()> command_;
  Colour bg_;
  Colour fg_;
};

}  // namespace rolk
