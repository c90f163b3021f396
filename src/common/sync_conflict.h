#pragma once
// Conflict copies that file-syncing tools leave beside a file both sides changed.
#include <optional>
#include <string>

namespace rolk {

// The name of the file that `file_name` is a sync tool's conflict copy of: Syncthing's
// "a.sync-conflict-20270105-010203-ABCDEFG.json", Dropbox's "a (Ann's conflicted copy
// 2027-01-05).json" and Nextcloud's "a (conflicted copy 2027-01-05 010203).json" are all copies
// of "a.json". None for any other name.
std::optional<std::string> conflict_copy_of(const std::string& file_name);

}  // namespace rolk
