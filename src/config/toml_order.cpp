/*
 * Lists a table's members with pointers into it, so the table must outlive the list.
 */
#include "config/toml_order.h"

#include <algorithm>

namespace rolk {

std::vector<std::pair<std::string, const toml::node*>> in_file_order(const toml::table& table) {
  std::vector<std::pair<std::string, const toml::node*>> items;
  for (const auto& [key, node] : table) items.emplace_back(std::string(key.str()), &node);
  // Members with equal positions keep the table's own order.
  std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
    return a.second->source().begin < b.second->source().begin;
  });
  return items;
}

}  // namespace rolk
