#pragma once
// Deleting a widget that holds thousands of built list rows (a character tab scrolled through)
// takes most of a second, all of it in one event. delete_piecemeal() takes such a widget out of
// sight at once and frees its rows a slice at a time between events, each slice a few
// milliseconds long; what is left is deleted last.
//
//   delete_piecemeal(tab);   // in place of `delete tab`: gone from view and from the layout now
//
// The widget stays a child of its parent until its end, so a parent that goes first takes it
// along and nothing dangles. Meanwhile no input reaches it, the keyboard focus never enters it
// and its lists fill no rows.
class QWidget;

namespace rolk {

void delete_piecemeal(QWidget* widget);

}  // namespace rolk
