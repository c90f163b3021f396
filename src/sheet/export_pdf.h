#pragma once
// The PDF character sheet: one character drawn on A4 or US Letter pages and written as one file.
#include <filesystem>
#include <optional>
#include <string>

#include "model/character_report.h"
#include "model/character_state.h"
#include "sheet/sheet_error.h"
#include "sheet/sheet_options.h"

namespace rolk {

inline constexpr const char* LOGO_FILE = "ROLK2_Sorve_logo_mkvoz_250px.png";

// The logo beside the shipped files, beside the executable or in the working folder, the first
// that exists; none when it is in none of them (the sheet is then drawn without it).
std::optional<std::filesystem::path> find_logo();

// The whole sheet as the bytes of a PDF file. Throws SheetError; writes nothing.
std::string render_sheet(const CharacterState& state, const SheetOptions& options = {});
// The same from the character's report, which holds every figure it shows: a copy of it can be
// drawn on another thread while the character is edited.
std::string render_sheet(const CharacterReport& report, const SheetOptions& options = {});

// Draws the sheet completely in memory, then writes it to `out_path` in one atomic step: a
// failed export leaves no file behind and an existing file untouched. Every failure is a
// SheetError: of kind NotFound when a file the sheet is drawn from went missing, else Other (a
// missing output folder too: the sheet had all it needed).
void export_pdf(const CharacterState& state, const std::filesystem::path& out_path,
                const SheetOptions& options = {});

}  // namespace rolk
