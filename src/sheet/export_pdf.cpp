#include "sheet/export_pdf.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <span>
#include <system_error>
#include <vector>

#include "common/files.h"
#include "config/config.h"
#include "config/folders.h"
#include "formula/typed_value.h"
#include "model/character_report.h"
#include "sheet/campaign_blocks.h"
#include "sheet/compact_sheet.h"
#include "sheet/page_flow.h"
#include "sheet/page_plan.h"
#include "sheet/pdf_canvas.h"
#include "sheet/play_blocks.h"
#include "sheet/png_decoder.h"
#include "sheet/sheet_geometry.h"
#include "sheet/sheet_helpers.h"
#include "sheet/sheet_sections.h"

namespace rolk {
namespace fs = std::filesystem;
using namespace sheet;

namespace {

SheetError::Kind kind_of(const FileError& e) {
  return e.kind() == FileError::Kind::NotFound ? SheetError::Kind::NotFound : SheetError::Kind::Other;
}

// The logo's samples, decoded once while its file stays the same: every sheet draws it, and the
// preview draws a sheet after every edit, on its own thread.
std::shared_ptr<const DecodedPng> logo_samples(const fs::path& file) {
  struct Decoded {
    std::string bytes;
    std::shared_ptr<const DecodedPng> png;
  };
  static std::mutex mutex;
  static Decoded last;
  std::string bytes = read_file(file);
  {
    const std::scoped_lock lock(mutex);
    if (last.png && last.bytes == bytes) {
      return last.png;
    }
  }
  auto png = std::make_shared<const DecodedPng>(decode_png(bytes, file.string()));
  const std::scoped_lock lock(mutex);
  last = {std::move(bytes), png};
  return png;
}

// Draws the whole sheet, the page numbers last, once the blocks that continue on more pages have
// made them all.
void draw_sheet(PdfCanvas& c, const CharacterReport& cs, const SheetOptions& options) {
  const auto first_page = static_cast<std::size_t>(c.page_count());
  const Derived& d = cs.derived.value();
  const PaperFrame paper = paper_frame(options.paper);
  const SheetSections& with = options.sections;
  const std::vector<AttrRow> attrs = attr_rows(cs.attributes);
  const std::vector<AttrRow> defs = attr_rows(cs.defects);
  const std::vector<SkillItem> skills = bought_skills(cs);

  std::vector<double> mecha_heights;
  if (with.mecha) {
    for (const MechaReport& m : cs.mechas) {
      mecha_heights.push_back(mecha_block_h(m.attributes.size(), m.defects.size(), m.weapons.size()) +
                              mecha_pool_h(m));
    }
  }
  const PagePlan plan = plan_pages(attrs.size(), defs.size(), weap_h(cs.weapons.size()),
                                   skill_h(skills.size()), mecha_heights, paper.bottom());
  const std::size_t on_page1 =
      page1_rows(plan.rows_fit, attrs.size(), defs.size(), cs.weapons.size(), skills.size(), paper.bottom());
  const bool continued = attrs.size() > on_page1 || defs.size() > on_page1;
  const std::span<const AttrRow> all_attrs(attrs), all_defs(defs);
  auto first = [&](std::span<const AttrRow> rows) { return rows.first(std::min(on_page1, rows.size())); };
  auto rest = [&](std::span<const AttrRow> rows) { return rows.subspan(std::min(on_page1, rows.size())); };

  HeaderContent header;
  header.name = cs.name;
  c.set_info("ROLK 2E \u2014 " + header.name, "ROLK Character Creator");
  if (const auto logo = find_logo()) {
    header.logo = c.load_image(*logo_samples(*logo));
  }
  HeaderContent first_header = header;
  first_header.cp_text = cs.cp.spent.value().text() + "/" + cs.cp.total.value().text();
  first_header.sp_text = cs.sp.spent.value().text() + "/" + cs.sp.total.value().text();
  PageFlow flow(
      c, [&](std::size_t page) { draw_header(c, page == 1 ? first_header : header, paper); }, paper);
  // Numbered among this character's pages: a party's sheets each count their own.
  const auto number_pages = [&] {
    for (std::size_t page = 0; page < flow.pages(); ++page) {
      c.to_page(first_page + page);
      draw_page_number(c, page + 1, flow.pages(), paper);
    }
  };
  if (options.compact) {
    flow.new_page();
    draw_compact_sheet(flow, cs, attrs, defs);
    number_pages();
    return;
  }

  // Page 1: details, stats, the first rows of both columns, weapons, skills, notes; the blocks
  // after the columns continue on the next pages when they reach the page-number line.
  flow.new_page();
  // A portrait takes the right end of the details and stats rows, which narrow to make room.
  const bool portrait = with.portrait && !cs.portrait.empty();
  const double top_w = portrait ? BESIDE_PORTRAIT_W : FULL_W;
  if (portrait) {
    draw_portrait(c, cs.portrait);
  }
  std::vector<std::string> details_rest;
  double y = draw_char_details(c, CONTENT_TOP, cs.details, top_w, &details_rest);
  y = draw_stats(c, y, d, top_w) - mm(1);
  const double ya = section(c, M, y, COL_W, t("pdf_attributes", "Attributes"));
  const double yd = section(c, COL2_X, y, COL_W, t("pdf_defects", "Defects"));
  const double end_a = draw_attr_table(c, M, ya, COL_W, first(all_attrs), t("pdf_col_cp", "CP"));
  const double end_d = draw_attr_table(c, COL2_X, yd, COL_W, first(all_defs), t("pdf_col_refund", "Refund"));
  flow.y = std::min(end_a, end_d) - mm(1);
  draw_weapon_table(flow, M, FULL_W, t("pdf_weapons", "Weapons"), cs.weapons, t("pdf_col_cp", "CP"));
  draw_skills(flow, M, FULL_W, t("pdf_skills", "Skills"), skills);
  if (with.advancement && !cs.awards.empty()) {
    draw_advancement(flow, cs, with.notes ? mm(1) + SECT_H + EQUIP_H : 0);
  }
  std::vector<std::string> notes_rest;
  if (with.notes) {
    flow.make_room(mm(1) + SECT_H + EQUIP_H);
    const double notes_top =
        section(c, M, flow.y - mm(1), FULL_W, t("pdf_equip_notes", "Equipment & Adventuring Notes"));
    notes_rest = draw_equip_notes(c, notes_top, cs.equip_notes);
    flow.y = notes_top - EQUIP_H - mm(2);
  }
  // What the details and notes boxes do not hold follows them, on further pages where it must.
  draw_continued_text(flow, t("pdf_details_cont", "Character Details (continued)"), details_rest, C_YELLOW);
  draw_continued_text(flow, t("pdf_notes_cont", "Equipment & Adventuring Notes (continued)"), notes_rest,
                      C_GREEN);
  // Play goes next when this page has the room, else after the continued columns.
  const bool play_now = play_fits(flow, cs);
  if (play_now) {
    draw_play(flow, cs, 0);
  }

  // Then what did not fit of either column, on as many pages as it takes.
  if (continued) {
    flow.new_page();
    draw_columns(flow,
                 {t("pdf_attrs_cont", "Attributes (continued)"), t("pdf_col_cp", "CP"), rest(all_attrs)},
                 {t("pdf_defs_cont", "Defects (continued)"), t("pdf_col_refund", "Refund"), rest(all_defs)});
  }
  if (!play_now) {
    if (!continued) {
      flow.new_page();
    }
    draw_play(flow, cs, 0);
  }

  for (const auto& group : plan.mecha_pages) {
    flow.new_page();
    for (const std::size_t i : group) {
      draw_mecha(flow, cs.mechas[i]);
    }
  }
  number_pages();
}

// What `work` returns; every failure of it a SheetError.
template <typename Fn>
auto as_sheet_errors(Fn&& work) {
  try {
    return work();
  } catch (const SheetError&) {
    throw;
  } catch (const FileError& e) {
    throw SheetError(kind_of(e), e.what());
  } catch (const std::exception& e) {
    // A formula that fails or a sum out of range: the rule's own message.
    throw SheetError(SheetError::Kind::Other, e.what());
  }
}

// A failure of one of several sheets names its character; a sheet alone needs no name.
std::string naming(std::span<const CharacterState* const> characters, std::size_t at,
                   const std::string& cause) {
  if (characters.size() < 2 || at >= characters.size()) {
    return cause;
  }
  const std::string& name = characters[at]->char_name->get();
  return (name.empty() ? std::string("Unnamed") : name) + ": " + cause;
}

void write_sheet(const std::string& bytes, const fs::path& out_path) {
  try {
    write_file_atomic(out_path, bytes);
  } catch (const FileError& e) {
    // What is missing here is where the sheet goes, not what it is drawn from.
    throw SheetError(SheetError::Kind::Other, e.what());
  }
}

}  // namespace

std::optional<fs::path> find_logo() {
  std::vector<fs::path> folders = {bundle_dir(), exe_dir()};
  std::error_code ec;
  if (fs::path cwd = fs::current_path(ec); !ec) {
    folders.push_back(cwd);
  }
  for (const fs::path& folder : folders) {
    const fs::path candidate = folder / LOGO_FILE;
    if (fs::exists(candidate, ec)) {
      return candidate;
    }
  }
  return std::nullopt;
}

std::string render_sheet(const CharacterReport& report, const SheetOptions& options) {
  return as_sheet_errors([&] {
    PdfCanvas canvas;
    draw_sheet(canvas, report, options);
    return canvas.save();
  });
}

std::string render_sheet(const CharacterState& character, const SheetOptions& options) {
  return render_sheet(as_sheet_errors([&] { return character_report(character); }), options);
}

std::string render_sheets(std::span<const CharacterState* const> characters, const SheetOptions& options) {
  if (characters.empty()) {
    throw SheetError(SheetError::Kind::Other, "No character to draw.");
  }
  std::size_t at = 0;
  try {
    return as_sheet_errors([&] {
      PdfCanvas canvas;
      for (; at < characters.size(); ++at) {
        draw_sheet(canvas, character_report(*characters[at]), options);
      }
      return canvas.save();
    });
  } catch (const SheetError& e) {
    throw SheetError(e.kind(), naming(characters, at, e.what()));
  }
}

void export_pdf(const CharacterState& state, const fs::path& out_path, const SheetOptions& options) {
  write_sheet(render_sheet(state, options), out_path);
}

void export_pdf(std::span<const CharacterState* const> characters, const fs::path& out_path,
                const SheetOptions& options) {
  write_sheet(render_sheets(characters, options), out_path);
}

}  // namespace rolk
