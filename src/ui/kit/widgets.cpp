/*
 * Builds the kit's controls with their shared fonts, cursors and colours, each as a child of the
 * widget passed in, which then owns it. Colours are handed on as Colour values rather than
 * resolved ones, so they can follow the theme. A KitButton holds its own replaceable command,
 * while set_command() gives other push buttons one through a helper object. Text on list rows
 * draws in a palette role the row passes down where one matches, and gets colours of its own
 * otherwise.
 */
#include "ui/kit/widgets.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <utility>

#include "ui/kit/accessible.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/kit_style.h"

namespace rolk {
namespace {

// Object name by which set_command() finds the helper it made earlier; another direct child of a
// button with this name would be deleted in its place.
constexpr const char* COMMAND_CONTEXT = "rolk_command";

}  // namespace

Entry* mk_entry(QWidget* parent, const StringVarPtr& var, int width, const QFont& font) {
  auto* entry = new Entry(parent, width);
  entry->setFont(font);
  bind_var(entry, var);
  return entry;
}

IntSpinBox* mk_int_spinbox(QWidget* parent, StringVarPtr var, int width, const QFont& font,
                           std::int64_t lower, std::int64_t upper) {
  auto* spin = new IntSpinBox(parent, lower, upper, width);
  spin->setFont(font);
  spin->set_variable(std::move(var));
  return spin;
}

QPushButton* mk_btn(QWidget* parent, const QString& text, std::function<void()> command, Colour bg, Colour fg,
                    bool small) {
  auto* button = new KitButton(text, parent, bg, fg);
  button->setCursor(Qt::PointingHandCursor);
  button->setFont(small ? georgia(8) : georgia(10, true));
  button->set_command(std::move(command));
  return button;
}

void set_command(QPushButton* button, std::function<void()> command) {
  if (button == nullptr) {
    return;
  }
  // A KitButton stores its command itself and needs no helper object.
  if (auto* kit = qobject_cast<KitButton*>(button)) {
    return kit->set_command(std::move(command));
  }
  // The command's connection hangs on a context object of its own, so replacing it cuts exactly
  // that connection.
  delete button->findChild<QObject*>(COMMAND_CONTEXT, Qt::FindDirectChildrenOnly);
  // The old command is already gone, so an empty one leaves the button without a command.
  // Connecting it would make a click call an empty std::function, which throws.
  if (!command) {
    return;
  }
  // As a child of the button the helper is deleted with it, and the connection ends when the
  // helper does.
  auto* context = new QObject(button);
  context->setObjectName(COMMAND_CONTEXT);
  QObject::connect(button, &QPushButton::clicked, context, [command = std::move(command)] { command(); });
}

void set_btn_colors(QPushButton* button, Colour bg, Colour fg) {
  if (button == nullptr) {
    return;
  }
  // Drawn by the kit's style from the colours the button carries.
  mark_kit_button(button, bg, fg);
}

QLabel* mk_label(QWidget* parent, const QString& text, const QFont& font, Colour bg, Colour fg) {
  auto* label = new QLabel(text, parent);
  label->setFont(font);
  set_colors(label, bg, fg);
  return label;
}

RowCaption* mk_row_caption(QWidget* parent, const QString& text, const QFont& font) {
  auto* caption = new RowCaption(parent, text);
  caption->setFont(font);
  set_row_text_colour(caption, CARD, TEXT_DIM);  // either row colour: TEXT_DIM has its role
  return caption;
}

// `widget` must not be null, as the role branch uses it unchecked. `bg` matters only when no role
// matches.
void set_row_text_colour(QWidget* widget, Colour bg, Colour fg) {
  // The roles theme_palette() gives these colours; the row's own colour shows through.
  static const std::pair<Colour, QPalette::ColorRole> CARRIED[] = {{TEXT, QPalette::WindowText},
                                                                   {TEXT_DIM, QPalette::PlaceholderText},
                                                                   {ACCENT2, QPalette::Link},
                                                                   {ACCENT3, QPalette::LinkVisited}};
  for (const auto& [colour, role] : CARRIED) {
    // Compares what was asked for, not the shown value: a fixed colour that looks the same as TEXT
    // does not match and goes to set_colors().
    if (colour == fg) {
      widget->setForegroundRole(role);
      return;
    }
  }
  // GREEN, for example, is in no entry of the table, so the widget gets its own palette and a
  // filled background.
  set_colors(widget, bg, fg);
}

QCheckBox* mk_check_box(QWidget* parent, Colour bg) {
  auto* box = new QCheckBox(parent);
  // No colour here names a readable_against role, so each is used as asked in every theme.
  set_palette_colours(box, {{QPalette::Window, bg},
                            {QPalette::Base, CARD},           // the indicator
                            {QPalette::Text, TEXT},           // the tick in it
                            {QPalette::Highlight, ACCENT}});  // the keyboard focus frame
  return box;
}

QPushButton* mk_toggle_btn(QWidget* parent, Colour bg, int point_size, int side) {
  // A plain QPushButton, not a KitButton, so set_command() on it takes the helper object path.
  auto* button = new QPushButton(parent);
  button->setFont(georgia(point_size));
  button->setCursor(Qt::PointingHandCursor);
  button->setFlat(true);
  mark_toggle_button(button, bg, side);
  press_on_enter(button);
  return button;
}

QWidget* mk_row_line(QWidget* parent, QHBoxLayout*& layout, int spacing) {
  auto* w = new QWidget(parent);
  // Overwrites the caller's pointer; the layout belongs to the returned widget and must not be
  // used after it is gone.
  layout = new QHBoxLayout(w);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(spacing);
  return w;
}

QFrame* mk_form_frame(QWidget* parent, const char* name, QGridLayout*& grid) {
  auto* frame = new QFrame(parent);
  frame->setObjectName(name);
  set_colors(frame, PANEL);
  // `grid` is an output only, and the frame owns the layout it receives.
  grid = new QGridLayout(frame);
  grid->setContentsMargins(6, 6, 6, 6);
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(3);
  return frame;
}

int chars_width(const QFont& font, int chars) {
  // Multiplies the whole-pixel advance of one "0": at 7 pixels a digit, 6 characters give 42. No
  // room for a frame or padding is included.
  return QFontMetrics(font).horizontalAdvance(QLatin1Char('0')) * chars;
}

}  // namespace rolk
