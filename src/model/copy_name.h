#pragma once
// The name of a copy of a character: "<name> (2)", or the next number free when that is taken.
#include <functional>
#include <string>

namespace rolk {

// "Ayla" gives "Ayla (2)"; a copy of "Ayla (2)" counts on from "Ayla" ("Ayla (3)"); a number is
// skipped while `taken` says a character already has that name. An empty name counts as
// "Unnamed".
std::string copy_name(const std::string& name, const std::function<bool(const std::string&)>& taken);

}  // namespace rolk
