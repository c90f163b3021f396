#pragma once
// What the Markdown and HTML exports show, in the order they show it: the character report laid
// out once into titled sections of labelled figures, tables and free text, with every label in
// the language in force. Each export only writes this out in its own markup.
#include <string>
#include <utility>
#include <vector>

#include "model/character_report.h"

namespace rolk {

struct ExportTable {
  std::vector<std::string> headings;
  std::vector<bool> numeric;  // per column: figures, aligned to the right
  std::vector<std::vector<std::string>> rows;
};

struct ExportFact {
  std::string label;
  std::string value;
  bool over = false;  // a budget spent beyond its total
};

struct ExportSection {
  std::string title;
  bool sub = false;  // a part of the section before it (a mecha's lists)
  std::vector<ExportFact> facts;
  std::vector<ExportTable> tables;
  std::string text;  // free text as typed, line breaks kept
};

struct ExportLayout {
  std::string title;     // the name, or "Unnamed"
  std::string portrait;  // the image's bytes, empty for none
  std::vector<ExportSection> sections;
};

ExportLayout export_layout(const CharacterReport& report);

}  // namespace rolk
