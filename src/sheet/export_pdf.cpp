#include "sheet/export_pdf.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "common/files.h"
#include "config/config.h"
#include "config/folders.h"
#include "formula/typed_value.h"
#include "model/rules.h"
#include "sheet/page_plan.h"
#include "sheet/pdf_canvas.h"
#include "sheet/png_decoder.h"
#include "sheet/sheet_geometry.h"
#include "sheet/sheet_helpers.h"
#include "sheet/sheet_sections.h"

namespace rolk {
namespace fs = std::filesystem;
using namespace sheet;

namespace {

const std::string DEFAULT_FORMULA = "Default";

SheetError::Kind kind_of(const FileError& e) {
  return e.kind() == FileError::Kind::NotFound ? SheetError::Kind::NotFound : SheetError::Kind::Other;
}

void draw_sheet(PdfCanvas& c, const CharacterState& cs) {
  const Derived d = derived(cs);
  const std::string formula = cs.attr_formula->get();
  const std::vector<AttrRow> attrs = attr_rows(cs.attributes, formula);
  const std::vector<AttrRow> defs = attr_rows(cs.defects, DEFAULT_FORMULA);
  const std::vector<SkillItem> skills = bought_skills(cs, d);

  const double skills_h = skill_h(skills.size());
  std::vector<double> mecha_heights;
  for (const auto& m : cs.mechas) {
    mecha_heights.push_back(mecha_block_h(m->attributes.size(), m->defects.size(), m->weapons.size()));
  }
  const PagePlan plan =
      plan_pages(attrs.size(), defs.size(), weap_h(cs.weapons.size()), skills_h, mecha_heights);
  auto first = [&](const std::vector<AttrRow>& rows) {
    return std::vector<AttrRow>(
        rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(std::min(plan.rows_fit, rows.size())));
  };
  auto rest = [&](const std::vector<AttrRow>& rows) {
    return std::vector<AttrRow>(
        rows.begin() + static_cast<std::ptrdiff_t>(std::min(plan.rows_fit, rows.size())), rows.end());
  };

  HeaderContent header;
  header.name = cs.char_name->get();
  c.set_info("ROLK 2E \u2014 " + header.name, "ROLK Character Creator");
  if (const auto logo = find_logo()) {
    header.logo = c.load_image(decode_png(read_file(*logo), logo->string()));
  }

  // Page 1: details, stats, the first rows of both columns, weapons, skills, notes.
  std::size_t page = 1;
  c.new_page();
  HeaderContent first_header = header;
  first_header.cp_text = cp_spent(cs).text() + "/" + int_value_or(cs.cp_total).text();
  first_header.sp_text = sp_spent(cs).text() + "/" + sp_total_effective(cs, &d).text();
  draw_header(c, page, plan.total_pages, first_header);
  double y = draw_char_details(c, CONTENT_TOP, cs.char_details->get());
  y = draw_stats(c, y, d) - mm(1);
  const double ya = section(c, M, y, COL_W, t("pdf_attributes", "Attributes"));
  const double yd = section(c, COL2_X, y, COL_W, t("pdf_defects", "Defects"));
  const double end_a = draw_attr_table(c, M, ya, COL_W, first(attrs), t("pdf_col_cp", "CP"));
  const double end_d = draw_attr_table(c, COL2_X, yd, COL_W, first(defs), t("pdf_col_refund", "Refund"));
  y = std::min(end_a, end_d) - mm(1);
  y = section(c, M, y, FULL_W, t("pdf_weapons", "Weapons"));
  y = draw_weapon_table(c, M, y, FULL_W, cs.weapons, t("pdf_col_cp", "CP"), formula);
  if (skills_h > 0) {
    y = section(c, M, y, FULL_W, t("pdf_skills", "Skills"));
    y = draw_skills(c, M, y, FULL_W, skills);
  }
  y = section(c, M, y - mm(1), FULL_W, t("pdf_equip_notes", "Equipment & Adventuring Notes"));
  draw_equip_notes(c, y, cs.equip_notes->get());

  // Page 2: what did not fit of either column.
  if (plan.need_p2) {
    c.new_page();
    draw_header(c, ++page, plan.total_pages, header);
    if (attrs.size() > plan.rows_fit) {
      const double y2 = section(c, M, CONTENT_TOP, COL_W, t("pdf_attrs_cont", "Attributes (continued)"));
      draw_attr_table(c, M, y2, COL_W, rest(attrs), t("pdf_col_cp", "CP"));
    }
    if (defs.size() > plan.rows_fit) {
      const double y2 = section(c, COL2_X, CONTENT_TOP, COL_W, t("pdf_defs_cont", "Defects (continued)"));
      draw_attr_table(c, COL2_X, y2, COL_W, rest(defs), t("pdf_col_refund", "Refund"));
    }
  }

  for (const auto& group : plan.mecha_pages) {
    c.new_page();
    draw_header(c, ++page, plan.total_pages, header);
    double ym = CONTENT_TOP;
    for (const std::size_t i : group) {
      ym = draw_mecha(c, ym, *cs.mechas[i], formula);
    }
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

std::string render_sheet(const CharacterState& state) {
  try {
    PdfCanvas canvas;
    draw_sheet(canvas, state);
    return canvas.save();
  } catch (const SheetError&) {
    throw;
  } catch (const FileError& e) {
    throw SheetError(kind_of(e), e.what());
  } catch (const std::exception& e) {
    // A formula that fails or a sum out of range: the rule's own message.
    throw SheetError(SheetError::Kind::Other, e.what());
  }
}

void export_pdf(const CharacterState& state, const fs::path& out_path) {
  const std::string bytes = render_sheet(state);
  try {
    write_file_atomic(out_path, bytes);
  } catch (const FileError& e) {
    throw SheetError(kind_of(e), e.what());
  }
}

}  // namespace rolk
