#pragma once
// The files of one recovered window: its document "<name>.json", a normal character or arsenal
// document, and beside it "<name>.origin" with the file the window was last saved to.
#include <filesystem>
#include <string>

#include "ui/kit/remembered_file.h"

namespace rolk {

inline constexpr const char* RECOVERY_ARSENAL = "arsenal";

// The origin's text for `remembered`, empty when the window remembers no file.
std::string origin_text(const RememberedFile& remembered);
// Reads "<document without .json>.origin" beside `document` into `into`; a missing or unreadable
// origin leaves it without a file.
void read_origin(const std::filesystem::path& document, RememberedFile& into);

}  // namespace rolk
