#pragma once
// Showing a file in the desktop's own program for it (the PDF viewer for a sheet).
#include <QString>
#include <functional>

namespace rolk {

// Opens `path` with xdg-open and calls `failed` once it turns out that nothing opened it: no
// xdg-open to start, or xdg-open ending unsuccessfully (it does when no program takes the file
// type). Returns at once; `failed` runs later on the event loop.
void open_in_desktop(const QString& path, std::function<void()> failed);

}  // namespace rolk
