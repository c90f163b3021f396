#pragma once
// First-run installation: copying the shipped language files into the configuration folder with
// their default marking rewritten, and creating the data folders.
#include <filesystem>
#include <string>
#include <vector>

#include "config/default_line.h"

namespace rolk {

// How the installer lists a shipped file: its `lang.label`, else its code in upper case, else
// (when the file cannot be read or parsed) its base name without ".toml".
std::string bundled_row_label(const std::filesystem::path& file);

// The default row after row `unticked` lost its tick: the first other ticked row when the
// default was `unticked`, else the default unchanged.
int default_after_untick(const std::vector<bool>& ticked, int unticked, int current_default);

// Installs the ticked files (true only for `default_row`), creates the character, arsenal and
// mecha folders and copies the starter arsenal unless one is there. Throws FileError on failure.
// Fills the templates folder from the shipped templates (`templates/*.json` beside the shipped
// files): all of them when the folder does not exist yet, else those of a newer release that the
// folder lacks. Each is noted in the install manifest, so a template the user removed stays
// removed and a file of the user's own is never replaced. True when any was copied. Throws
// FileError on failure.
bool install_templates();

void install_languages(const std::vector<std::filesystem::path>& files, const std::vector<bool>& ticked,
                       int default_row);

}  // namespace rolk
