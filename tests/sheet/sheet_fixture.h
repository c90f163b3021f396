#pragma once
// A small configuration built in code and characters to print with it.
#include <filesystem>
#include <memory>
#include <string>

#include "config/config.h"
#include "model/character_state.h"

namespace rolk::test {

// Attribute formulas "Default" (base_cost * level), "Half" (floating-point) and "Broken"
// (divides by zero); stat formula
// "Default" (v * 2); settings "Modern" and "Fantasy"; a few display names, one in Greek; the
// UI texts of the sheet left to their fallbacks except `pdf_skills` ("Fähigkeiten & Straße").
std::shared_ptr<Config> sheet_config();
void install_sheet_config();

// Long names, 40 attributes and 3 defects, weapons with advantages, five skills and two mecha
// that need a page each: four pages.
std::shared_ptr<CharacterState> rich_character();

// A fresh folder that is removed with everything in it at the end of the test.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

// Runs a command and returns what it printed on standard output.
std::string run_command(const std::string& command);

}  // namespace rolk::test
