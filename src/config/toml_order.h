#pragma once
// The members of a TOML table in the order the file writes them.
#include <toml++/toml.h>

#include <string>
#include <utility>
#include <vector>

namespace rolk {

// toml++ keeps tables sorted by key; the file's order is recovered from source positions.
std::vector<std::pair<std::string, const toml::node*>> in_file_order(const toml::table& table);

}  // namespace rolk
