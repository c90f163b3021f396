#pragma once
// The widget kit: themed entry, integer spin box and flat button, built the same way everywhere.
#include <QFont>
#include <QPushButton>
#include <QString>
#include <cstdint>
#include <functional>

#include "ui/kit/binders.h"
#include "ui/kit/entry.h"
#include "ui/kit/int_spinbox.h"
#include "ui/kit/row_caption.h"
#include "ui/kit/theme.h"

class QCheckBox;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;

namespace rolk {

// A single-line entry bound to `var`, `width` characters wide.
Entry* mk_entry(QWidget* parent, const StringVarPtr& var, int width = 6, const QFont& font = courier(10));

// A spin box bound to `var`, stepping by one between `lower` and `upper`; typing is free.
IntSpinBox* mk_int_spinbox(QWidget* parent, StringVarPtr var, int width = 4, const QFont& font = courier(8),
                           std::int64_t lower = 0, std::int64_t upper = 999);

// A flat button with a hand cursor; hovered or pressed it turns ACCENT2 with black text.
// Font ("Georgia", 8) when small, ("Georgia", 10, bold) otherwise.
QPushButton* mk_btn(QWidget* parent, const QString& text, std::function<void()> command, Colour bg = ACCENT,
                    Colour fg = "white", bool small = false);

// Replaces the command a kit button runs (pooled rows hand their buttons to another record).
// Other connections to the button's clicked signal are left alone.
void set_command(QPushButton* button, std::function<void()> command);

// Gives a button of the kit other colours.
void set_btn_colors(QPushButton* button, Colour bg, Colour fg = "white");

// A label in `font`, `fg` on `bg`.
QLabel* mk_label(QWidget* parent, const QString& text, const QFont& font, Colour bg, Colour fg = TEXT_DIM);

// A caption of a list row in `font`: TEXT_DIM on the row's colour, as mk_label gives it. It
// draws with the colours the row passes down (TEXT_DIM reads well on either row colour in every
// theme) and keeps no palette of its own: a list of thousands of rows holds thousands of them.
// A caption that names a field as its buddy is a QLabel, built with set_row_text_colour.
RowCaption* mk_row_caption(QWidget* parent, const QString& text, const QFont& font);

// Shows `widget`, on a list row whose colour is `bg`, in `fg` on that colour as set_colors would.
// Where the theme's palette carries `fg` in a role the row passes down (TEXT, TEXT_DIM, ACCENT2,
// ACCENT3, each reading well on either row colour in every theme), the widget draws in that role
// and keeps no palette of its own; any other colour is set on it.
void set_row_text_colour(QWidget* widget, Colour bg, Colour fg);

// A tick box on `bg` whose indicator sits on CARD, so it shows on either row colour.
QCheckBox* mk_check_box(QWidget* parent, Colour bg);

// The flat, left-aligned button that opens and closes an advantages/defects panel;
// `side` is the padding before the text.
QPushButton* mk_toggle_btn(QWidget* parent, Colour bg, int point_size, int side);

// A bare widget holding one horizontal line of a list row, without margins; `layout` receives
// its layout.
QWidget* mk_row_line(QWidget* parent, QHBoxLayout*& layout, int spacing);

// The frame of a list editor's add form, on `PANEL` and named `name`, with the grid of its
// fields: 6 px around them, 6 px between columns, 3 px between rows.
QFrame* mk_form_frame(QWidget* parent, const char* name, QGridLayout*& grid);

// The pixel width of `chars` digits in `font`.
int chars_width(const QFont& font, int chars);

}  // namespace rolk
