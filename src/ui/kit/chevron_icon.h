#pragma once
// The "more" icon of a bar too narrow for its items (the menu bar's extension button): a double
// chevron drawn at whatever size is asked, in the palette's text colour. The style's own icon is
// a picture file, and reading it makes Qt load every image format plugin installed to ask which
// one reads it: a cost paid at start-up, since the menu bar makes its button at once.
#include <QIcon>

namespace rolk {

// Points right, or left for right-to-left text; down where `vertical`.
QIcon chevron_icon(bool vertical, bool right_to_left);

}  // namespace rolk
