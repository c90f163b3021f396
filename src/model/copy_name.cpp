#include "model/copy_name.h"

#include <cstddef>
#include <utility>

namespace rolk {
namespace {

// The name without a trailing " (N)" of a copy, and N (1 for a name without one).
std::pair<std::string, long long> base_and_number(const std::string& name) {
  if (name.size() < 4 || name.back() != ')') return {name, 1};
  const std::size_t open = name.rfind(" (");
  if (open == std::string::npos) return {name, 1};
  const std::string digits = name.substr(open + 2, name.size() - open - 3);
  // Up to nine digits: a number of the name, never one that overflows.
  if (digits.empty() || digits.size() > 9 || digits.front() == '0') return {name, 1};
  for (char c : digits)
    if (c < '0' || c > '9') return {name, 1};
  return {name.substr(0, open), std::stoll(digits)};
}

}  // namespace

std::string copy_name(const std::string& name, const std::function<bool(const std::string&)>& taken) {
  auto [base, number] = base_and_number(name.empty() ? std::string("Unnamed") : name);
  // Each name tried is a distinct open character at most: this ends after as many tries.
  for (long long n = number + 1;; ++n) {
    std::string candidate = base + " (" + std::to_string(n) + ")";
    if (!taken || !taken(candidate)) return candidate;
  }
}

}  // namespace rolk
