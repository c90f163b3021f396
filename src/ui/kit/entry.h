#pragma once
// The kit's single-line entry: a QLineEdit whose natural width is a number of characters of its
// own font, like the fields of a form, rather than Qt's default of about seventeen. It keeps that
// width in a layout unless the caller gives it a stretching size policy. What is typed, pasted or
// dropped into it stays on one line.
#include <QLineEdit>
#include <QValidator>
#include <string>

namespace rolk {

// Turns every line break (a CR LF pair counts as one) and tab of `text` into a single blank;
// `pos`, a position in `text`, is moved along. Everything else is kept.
QString one_line(const QString& text, int* pos = nullptr);

// `text` on one line (see one_line) and at most about `max_chars` characters long: a longer text
// keeps its beginning and its end with "…" between them. For labels and tips that show a name
// whose length nothing bounds: measuring or laying out megabytes would freeze the window.
QString bounded_line(const QString& text, qsizetype max_chars);
// The same for UTF-8 text, in bytes and without joining lines: for a name that is passed on
// (a label variable) before anything shows it, so that megabytes are never copied or converted.
std::string bounded_text(const std::string& text, std::size_t max_bytes);

// Accepts any text, made one line by one_line(): a line edit keeps what its validator made of
// an input, so pasted breaks never reach the field's variable.
class OneLineValidator : public QValidator {
  Q_OBJECT

 public:
  using QValidator::QValidator;
  State validate(QString& input, int& pos) const override;
};

class Entry : public QLineEdit {
  Q_OBJECT

 public:
  explicit Entry(QWidget* parent, int width_chars = 6);

  int width_chars() const { return width_chars_; }

  // Marks a text put in while the field had no focus and shown from its start: the next focus
  // from the keyboard or the program goes on at its end.
  void set_shown_from_start() { shown_from_start_ = true; }

  QSize sizeHint() const override;

 protected:
  // A field shows a text put in from outside from its start while not focused. Given the focus
  // then by the program or on the window's return (a new character's name), typing goes on at
  // the end as before; a click or Tab places the cursor or selects as usual.
  void focusInEvent(QFocusEvent* event) override;

 private:
  int width_chars_;
  bool shown_from_start_ = false;
};

}  // namespace rolk
