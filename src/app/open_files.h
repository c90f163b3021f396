#pragma once
// Opening the character files named on the command line.
#include <filesystem>
#include <vector>

namespace rolk {

class ROLKApp;

// Opens each file in its own tab of `window`; the first one goes into the window's single tab
// while that is still untouched (never saved or loaded). A file that cannot be read shows the
// usual error box and leaves no tab behind; the first file that loaded is shown.
void open_character_files(ROLKApp& window, const std::vector<std::filesystem::path>& files);

}  // namespace rolk
