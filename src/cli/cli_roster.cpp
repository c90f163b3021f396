/*
 * Prints a folder's character files as a text table, CSV or JSON. print_roster reads the files
 * into RosterFile records under the configuration in force, so the rules must be loaded before it
 * is called. It orders the records once, so the three formats list them alike. Table and CSV share
 * rows of text cells, while JSON is built straight from the records. A file without figures still
 * gets its entry and leaves the exit status at 0.
 */
#include "cli/cli_roster.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>
#include <vector>

#include "common/unicode.h"
#include "config/config.h"
#include "model/roster_row.h"

namespace rolk {
namespace fs = std::filesystem;
namespace {

// The headings of table and CSV, in the order in which cells() fills a row; a change to one needs
// the same change in the other.
constexpr std::array<const char*, 10> COLUMNS = {"Name", "CP",  "Budget", "SP",      "HP",
                                                 "EP",   "ACV", "DCV",    "Changed", "File"};

// The file's last change, local time, to the minute: "2027-01-05 01:53".
std::string changed_text(const RosterFile& f) {
  if (!f.stamp) return "";
  // Nanoseconds to whole seconds; the fraction is dropped.
  const std::time_t seconds = static_cast<std::time_t>(f.stamp->mtime_ns / 1'000'000'000);
  std::tm local{};
  if (localtime_r(&seconds, &local) == nullptr) return "";
  std::array<char, 32> text{};
  std::strftime(text.data(), text.size(), "%Y-%m-%d %H:%M", &local);
  return text.data();
}

// What stands in the budget column: OK or OVER, or why the file shows no figures.
std::string status_text(const RosterFile& f) {
  std::string status = f.row ? (f.row->over_budget ? "OVER" : "OK") : "unreadable: " + f.error;
  if (f.conflict_of) status += " (conflict copy of " + *f.conflict_of + ")";
  return status;
}

// Both branches give one cell per heading, because print_table indexes each row by the number of
// COLUMNS. A file without figures keeps its status, change time and file name, with the other
// cells blank.
std::vector<std::string> cells(const RosterFile& f) {
  const std::string file = f.path.filename().string();
  if (!f.row) return {"", "", status_text(f), "", "", "", "", "", changed_text(f), file};
  const RosterRow& r = *f.row;
  return {r.name,
          r.cp_spent + "/" + r.cp_total,
          status_text(f),
          r.sp_spent + "/" + r.sp_total,
          r.hp,
          r.ep,
          r.acv,
          r.dcv,
          changed_text(f),
          file};
}

// One line of a text: a name typed with a line break must not break the table.
std::string one_line(std::string text) {
  // Each break character becomes a space of its own, so "\r\n" leaves two.
  std::replace(text.begin(), text.end(), '\n', ' ');
  std::replace(text.begin(), text.end(), '\r', ' ');
  return text;
}

// Widths count characters, not bytes, so that accented names still line up.
void print_table(const std::vector<std::vector<std::string>>& rows, std::ostream& out) {
  std::array<std::size_t, COLUMNS.size()> width{};
  for (std::size_t c = 0; c < COLUMNS.size(); ++c) width[c] = char_count(COLUMNS[c]);
  for (const auto& row : rows)
    for (std::size_t c = 0; c < COLUMNS.size(); ++c) width[c] = std::max(width[c], char_count(row[c]));
  const auto line = [&](const std::vector<std::string>& row) {
    std::string text;
    for (std::size_t c = 0; c < row.size(); ++c) {
      text += row[c];
      // Pads to the column's width plus a gap of two: in a column 6 wide, "OK" gets 6 - 2 + 2 = 6
      // spaces. The subtraction cannot go below zero, since the width is the maximum over headings
      // and rows. The last column gets no padding.
      if (c + 1 < row.size()) text += std::string(width[c] - char_count(row[c]) + 2, ' ');
    }
    out << text << '\n';
  };
  line(std::vector<std::string>(COLUMNS.begin(), COLUMNS.end()));
  for (const auto& row : rows) line(row);
}

// Quotes a field only when it needs it and doubles the quotes inside: Al "Red" becomes "Al
// ""Red""".
std::string csv_field(const std::string& text) {
  if (text.find_first_of(",\"\n\r") == std::string::npos) return text;
  std::string out = "\"";
  for (const char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + '"';
}

void print_csv(const std::vector<std::vector<std::string>>& rows, std::ostream& out) {
  const auto line = [&](const std::vector<std::string>& row) {
    for (std::size_t c = 0; c < row.size(); ++c) out << (c > 0 ? "," : "") << csv_field(row[c]);
    out << "\r\n";  // as RFC 4180 has it
  };
  line(std::vector<std::string>(COLUMNS.begin(), COLUMNS.end()));
  for (const auto& row : rows) line(row);
}

// The ordered type keeps the keys as inserted. Names keep their line breaks here, as one_line is
// applied to the table and CSV cells alone.
nlohmann::ordered_json json_of(const RosterFile& f) {
  nlohmann::ordered_json o;
  o["file"] = f.path.filename().string();
  if (f.row) {
    const RosterRow& r = *f.row;
    o["name"] = r.name;
    o["cp_spent"] = r.cp_spent;
    o["cp_total"] = r.cp_total;
    o["over_budget"] = r.over_budget;
    o["sp_spent"] = r.sp_spent;
    o["sp_total"] = r.sp_total;
    o["hp"] = r.hp;
    o["ep"] = r.ep;
    o["acv"] = r.acv;
    o["dcv"] = r.dcv;
  } else {
    o["error"] = f.error;
  }
  o["changed"] = changed_text(f);
  o["conflict_copy_of"] = f.conflict_of ? nlohmann::ordered_json(*f.conflict_of) : nullptr;
  return o;
}

}  // namespace

int print_roster(const fs::path& dir, RosterFormat format, std::ostream& out, std::ostream& err) {
  // With an error code, is_directory returns false for a missing path instead of throwing.
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    err << "Not a folder: " << dir.string() << '\n';
    return EXIT_LOAD_FAILURE;
  }
  std::vector<RosterFile> files;
  for (const fs::path& file : character_files(dir)) files.push_back(read_roster_file(file, config()));
  order_beside_originals(files);
  if (format == RosterFormat::Json) {
    nlohmann::ordered_json all = nlohmann::ordered_json::array();
    for (const RosterFile& f : files) all.push_back(json_of(f));
    // Texts of a file that are no valid UTF-8 (an error naming a strange path) are replaced.
    out << all.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    return 0;
  }
  std::vector<std::vector<std::string>> rows;
  for (const RosterFile& f : files) {
    std::vector<std::string> row = cells(f);
    for (std::string& cell : row) cell = one_line(std::move(cell));
    rows.push_back(std::move(row));
  }
  if (format == RosterFormat::Csv) {
    print_csv(rows, out);
  } else {
    print_table(rows, out);
  }
  return 0;
}

}  // namespace rolk
