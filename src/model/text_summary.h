#pragma once
// The plain-text summary of a character that the summary page copies to the clipboard and the
// command-line tool prints: meant for a fixed-width font, pasted into chats and forum posts.
#include <string>
#include <vector>

#include "model/character_report.h"
#include "model/character_state.h"

namespace rolk {

// Every line of the summary joined with line feeds, without one after the last line. Labels
// come from the configuration in force, numbers from the character's report. Throws what the
// rules throw (FormulaError, ArithmeticError) when a formula fails while being evaluated.
std::string build_text_summary(const CharacterState& cs);
std::string build_text_summary(const CharacterReport& report);

// The summaries of several characters in one text, a blank line between one and the next (each
// opens with its name between rules).
std::string join_summaries(const std::vector<std::string>& summaries);

// A unit taken from a text written for a "Label:" position ("SP:" gives "SP"): only the trailing
// colons go, a blank before them stays.
std::string without_trailing_colons(std::string text);

}  // namespace rolk
