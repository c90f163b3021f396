#pragma once
// The ↶ and ↷ buttons beside the edits of a character or of the arsenal, and the Edit menu's
// Undo and Redo.
class QAction;
class QPushButton;

namespace rolk {

class History;

// Enables each button when `history` has a step for it, and names it after that step ("Undo
// delete 'Agility'") in its tooltip and for screen readers. While a write is still being
// recorded (a field's change notification runs), it looks again once the write is complete.
void refresh_history_buttons(QPushButton* undo, QPushButton* redo, const History& history);

// The same for the menu items: enabled when `history` (none: nothing to undo) has a step for
// each, and named after it ("Undo delete 'Agility'").
void name_history_actions(QAction* undo, QAction* redo, const History* history);

}  // namespace rolk
