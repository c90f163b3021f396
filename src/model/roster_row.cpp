/*
 * Turns character files into the rows a roster shows. The paths that character_files lists can go
 * one by one through read_roster_file, and order_beside_originals then sorts the results. Reading
 * loads the document into a temporary CharacterState under the given configuration, and roster_row
 * copies the texts and the portrait out of it, so a row stays usable without that state.
 */
#include "model/roster_row.h"

#include <algorithm>
#include <exception>
#include <system_error>
#include <tuple>

#include "common/files.h"
#include "common/sync_conflict.h"
#include "model/character_document.h"
#include "model/character_report.h"
#include "model/document.h"
#include "model/rules.h"

namespace rolk {
namespace fs = std::filesystem;
namespace {

std::string text_of(const Figure& figure) { return figure.ok() ? figure.value().text() : "?"; }

// "current/maximum" of a pool at the table, or the maximum alone where no current value is kept
// (a maximum beyond what play counts).
std::string pool_text(const Value& maximum, const std::string& stored) {
  const PoolLine line = pool_line(Figure(maximum), stored);
  if (!line.tracked) return maximum.text();
  return std::to_string(line.current) + "/" + std::to_string(line.max);
}

}  // namespace

RosterRow roster_row(const CharacterState& cs) {
  RosterRow row;
  row.name = cs.char_name->get();
  const Budget cp = cp_budget(cs);
  row.cp_spent = text_of(cp.spent);
  row.cp_total = text_of(cp.total);
  // CP alone sets this flag; overspent SP shows just in its two figures.
  row.over_budget = cp.over();
  const Budget sp = sp_budget(cs);
  row.sp_spent = text_of(sp.spent);
  row.sp_total = text_of(sp.total);
  const Computed<Derived> d = derived_figures(cs);
  if (d.ok()) {
    row.hp = pool_text(d.value().hp, cs.current_hp->get());
    row.ep = pool_text(d.value().ep, cs.current_ep->get());
    row.acv = d.value().acv.text();
    row.dcv = d.value().dcv.text();
  } else {
    row.hp = row.ep = row.acv = row.dcv = "?";
  }
  row.portrait = cs.portrait->get();
  return row;
}

std::vector<fs::path> character_files(const fs::path& dir) {
  std::vector<fs::path> files;
  std::error_code ec;
  // increment() sets ec afresh, so a failed is_regular_file() check skips that entry without
  // ending the listing. A failed increment ends it with the files found so far.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& path = it->path();
    if (path.extension() == ".json" && it->is_regular_file(ec)) files.push_back(path);
  }
  std::sort(files.begin(), files.end());
  return files;
}

RosterFile read_roster_file(const fs::path& file, const ConfigPtr& cfg) {
  RosterFile out;
  out.path = file;
  out.conflict_of = conflict_copy_of(file.filename().string());
  try {
    // The stamp first: a file rewritten while it is read shows as changed again.
    out.stamp = file_stamp(file);
    auto cs = CharacterState::create(cfg, [] {});
    from_dict(*cs, parse_document(read_text_file(file)));
    // Comes last, so a document that fails to load leaves the row unset and the catch fills in the
    // error.
    out.row = roster_row(*cs);
  } catch (const std::exception& e) {
    out.error = e.what();
  }
  return out;
}

void order_beside_originals(std::vector<RosterFile>& files) {
  const auto key = [](const RosterFile& f) {
    // A copy of a.json gets the key ("a.json", true, its own name), which sorts after ("a.json",
    // false, "a.json") and before b.json. Several copies of one file follow in the order of their
    // own names.
    const std::string own = f.path.filename().string();
    return std::make_tuple(f.conflict_of.value_or(own), f.conflict_of.has_value(), own);
  };
  std::sort(files.begin(), files.end(),
            [&](const RosterFile& a, const RosterFile& b) { return key(a) < key(b); });
}

}  // namespace rolk
