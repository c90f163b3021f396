#pragma once
// Small widgets shared by the arsenal's add form and its rows.
#include <QString>

class QCheckBox;
class QLabel;
class QPushButton;
class QWidget;

namespace rolk {

// A Georgia caption in TEXT_DIM on `bg`.
QLabel* arsenal_caption(QWidget* parent, const QString& text, const char* bg, int point_size);

// The gear tick box, its indicator on CARD so it shows on either row colour.
QCheckBox* arsenal_gear_box(QWidget* parent, const char* bg);

// The flat, left-aligned button that opens and closes an advantages/defects panel.
// `side` is the padding before the text.
QPushButton* arsenal_toggle_button(QWidget* parent, const char* bg, int point_size, int side);

// The pixel width of `chars` digits of `widget`'s font.
int arsenal_chars_width(const QWidget* widget, int chars);

}  // namespace rolk
