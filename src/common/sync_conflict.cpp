/*
 * Recovers the name of the original file by cutting a sync tool's marker off the stem and putting
 * the extension back.
 */
#include "common/sync_conflict.h"

namespace rolk {

std::optional<std::string> conflict_copy_of(const std::string& file_name) {
  const std::size_t dot = file_name.rfind('.');
  const std::string stem = dot == std::string::npos ? file_name : file_name.substr(0, dot);
  const std::string ext = dot == std::string::npos ? std::string() : file_name.substr(dot);
  if (const std::size_t at = stem.find(".sync-conflict-"); at != std::string::npos && at > 0)
    return stem.substr(0, at) + ext;
  // The last " (" counts, so "a (x) (conflicted copy 1).json" gives "a (x).json".
  if (const std::size_t at = stem.rfind(" ("); at != std::string::npos && at > 0 && stem.back() == ')' &&
                                               stem.find("conflicted copy", at) != std::string::npos)
    return stem.substr(0, at) + ext;
  return std::nullopt;
}

}  // namespace rolk
