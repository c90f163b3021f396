#pragma once
// What a party's roster shows of one character, and reading it from a character file, with no
// window involved: a worker thread reads a campaign's folder with it.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/file_stamp.h"
#include "config/config.h"
#include "model/character_state.h"

namespace rolk {

struct RosterRow {
  std::string name;  // as typed, possibly empty
  // Figures as the program writes them; "?" where a formula fails.
  std::string cp_spent, cp_total;
  bool over_budget = false;
  std::string sp_spent, sp_total;
  std::string hp, ep;  // "current/maximum"
  std::string acv, dcv;
  std::string portrait;  // the image's bytes, empty for none
};

// The row of a character, costed under its own configuration.
RosterRow roster_row(const CharacterState& cs);

// A character file of a folder, read.
struct RosterFile {
  std::filesystem::path path;
  std::optional<FileStamp> stamp;  // as it was read
  std::optional<RosterRow> row;    // none when it could not be read
  std::string error;               // why not
  // The file name of the character this file is a sync tool's conflict copy of.
  std::optional<std::string> conflict_of;
};

// The character files (*.json, regular files) directly in `dir`, sorted by name; none when it
// cannot be listed.
std::vector<std::filesystem::path> character_files(const std::filesystem::path& dir);
// Reads `file` as loading it into a new tab would, costed under `cfg`. Never throws.
RosterFile read_roster_file(const std::filesystem::path& file, const ConfigPtr& cfg);
// Sorts by file name, with each conflict copy right after the file it is a copy of.
void order_beside_originals(std::vector<RosterFile>& files);

}  // namespace rolk
