#include "config/ui_keys.h"

#include <algorithm>
#include <array>

namespace rolk {
namespace {

// Where one key serves two places, its fallback is the wording that reads right in both.
constexpr std::array UI_KEY_TABLE = std::to_array<UiKey>({
    // Main window top bar
    {"btn_new_tab", "+ New Character"},
    // Character tab: page buttons, file buttons, status line
    {"page_core", "① Core"},
    {"page_attrs", "② Attr & Weapons"},
    {"page_defects", "③ Defects"},
    {"page_skills", "④ Skills"},
    {"page_mecha", "⑤ Mecha"},
    {"page_summary", "⑥ Summary"},
    {"btn_save", "💾 Save"},
    {"btn_load", "📂 Load"},
    {"btn_pdf", "📄 PDF"},
    {"btn_save_mecha", "🛡 Save Mecha"},
    {"btn_load_mecha", "🛠 Load Mecha"},
    {"label_cp_status", "CP:"},
    {"status_ok", "OK"},
    {"status_over", "OVER"},
    // Names read out by screen readers, never shown: the fields of list rows after the row's
    // entry, buttons that show only a symbol, the language drop-down beside its globe.
    {"a11y_level_of", "Level of {name}"},
    {"a11y_modifier_of", "Modifier of {name}"},
    {"a11y_desc_of", "Description of {name}"},
    {"a11y_cost_lv_of", "Cost per level of {name}"},
    {"a11y_gear_of", "Gear: {name}"},
    {"a11y_weapon_name", "Name of weapon {number}"},
    {"a11y_move_up", "Move up"},
    {"a11y_move_down", "Move down"},
    {"a11y_delete", "Delete"},
    {"a11y_close_tab", "Close tab"},
    {"a11y_language", "Language"},
    {"a11y_copy_to_char", "Copy to character"},
    {"a11y_new_weapon_name", "Name of the new weapon"},
    // Levelled list editor (attributes and defects)
    {"label_name_add", "Name:"},
    // Shared by the add panel and a row's cost-choice line, where the unit and a colon
    // follow ("Cost/Lv CP:"); without its own colon it reads right in both.
    {"label_cost_lv", "Cost/Lv"},
    {"label_level_add", "Level:"},
    {"label_modifier_add", "Modifier:"},
    {"label_desc", "Desc:"},
    {"label_added", "Added"},
    {"label_lv_short", "Lv:"},
    {"label_mod_short", "Mod:"},
    {"separator_mecha_only", "── Mecha Only ──"},
    // Weapon list editor
    {"label_gear_colon", "Gear:"},
    {"label_advantages_colon", "Advantages:"},
    {"label_weapon_defects_colon", "Weapon Defects:"},
    {"label_adv_def", "Adv/Def"},
    // Shared by the weapon list's add button and the arsenal's quick-add button;
    // "+ Add Weapon" fits both, "+ New Weapon" would not fit the list editor.
    {"btn_add_weapon", "+ Add Weapon"},
    {"label_added_weapons", "Added Weapons"},
    {"label_dmg_short", "Dmg:"},
    // Core stats page
    {"label_name_colon", "Character Name:"},
    {"label_cp_section", "Character Points"},
    {"label_cp_total_colon", "CP total:"},
    {"label_stat_formula", "Stat Cost Formula"},
    {"label_attr_formula", "Attribute Cost Formula"},
    {"label_stats", "Stats"},
    {"label_stat_col", "Stat"},
    {"label_value_col", "Value"},
    {"label_cp_cost_col", "CP Cost"},
    {"label_body", "Body"},
    {"label_mind", "Mind"},
    {"label_soul", "Soul"},
    {"label_total_colon", "Total:"},
    {"label_derived_mods", "Derived Value Modifiers"},
    {"label_hp_mod", "Health Modifier"},
    {"label_ep_mod", "Energy Points Modifier"},
    {"label_acv_mod", "ACV Modifier"},
    {"label_dcv_mod", "DCV Modifier"},
    {"label_sv_mod", "Shock Value Modifier"},
    {"label_derived", "Derived Values"},
    {"label_hp", "HP"},
    {"label_ep", "EP"},
    {"label_acv", "ACV"},
    {"label_dcv", "DCV"},
    {"label_sv", "SV"},
    {"label_details", "Character Details"},
    {"label_equipment", "Equipment & Adventuring Notes"},
    // Attribute, weapon and defect pages
    {"label_attributes", "Attributes"},
    {"label_cp", "CP"},
    {"label_weapons", "Weapons"},
    {"label_defects", "Defects"},
    {"label_cp_refund", "CP refund"},
    // Skills page
    {"label_base_sp_colon", "Base SP:"},
    {"label_setting", "Skill Setting"},
    {"label_sp_display", "SP:"},
    {"label_skills", "Skills"},
    {"label_combat_skills", "Combat Skills"},
    {"label_skill_col", "Skill"},
    {"label_lv_col", "Lv"},
    {"label_sp_lv_col", "SP/Lv"},
    {"label_mod_col", "Mod"},
    {"label_total_col", "Total"},
    {"label_description", "Description"},
    // Mecha pages
    {"label_mecha_name", "Mecha Name:"},
    // The leading blanks space it from the mecha name entry.
    {"label_mp_total_colon", "   MP total:"},
    {"label_mp_used", "MP used:"},
    {"label_hp_display", "HP:"},
    {"label_mecha_details", "Mecha Details:"},
    {"label_mp", "MP"},
    {"label_mp_refund", "MP refund"},
    {"label_mecha_section", "⚙  Mecha"},
    {"btn_add_mecha", "+ New Mecha"},
    // Summary page and text summary
    {"label_char_summary", "Character Summary"},
    {"btn_copy", "📋 Copy"},
    {"section_core_values", "Core Values"},
    {"label_stat_formula_row", "Stat Formula"},
    // Shared by the summary page and the text summary; the full wording reads
    // right in both.
    {"label_health_points", "Health Points"},
    {"label_energy_points", "Energy Points"},
    {"label_acv_long", "Attack Combat Value"},
    {"label_dcv_long", "Defence Combat Value"},
    {"label_shock_value", "Shock Value"},
    {"section_char_points", "Character Points"},
    {"label_cp_total_row", "CP total"},
    {"label_cp_spent", "CP spent"},
    {"section_attributes", "Attributes"},
    {"section_defects", "Defects"},
    {"section_weapons", "Weapons"},
    {"label_adv_short", "Adv:"},
    {"label_def_short", "Def:"},
    {"section_skill_points", "Skill Points"},
    {"label_base_sp", "Base SP"},
    {"label_sp_bonus", "SP bonus"},
    // Shared by the summary page and the text summary; the budget there includes the
    // attributes' SP bonus, which "available" says.
    {"label_total_sp", "Total SP available"},
    {"label_sp_spent", "SP spent"},
    // Text summary row; a key of its own so it is translated like its neighbours.
    {"label_sp_remaining", "SP remaining"},
    {"section_skills", "Skills"},
    {"section_combat_skills", "Combat Skills"},
    {"label_setting_short", "Setting:"},
    {"label_with", "with"},
    {"label_dmg_abbr", "Dmg"},
    {"label_mecha_prefix", "Mecha:"},
    {"label_mp_total_row", "MP total"},
    {"label_mp_spent", "MP spent"},
    {"msg_copied_title", "Copied"},
    {"msg_copied_body", "Summary copied to clipboard."},
    // PDF character sheet
    {"pdf_char_name", "Character Name"},
    {"pdf_char_points", "Character Points"},
    {"pdf_skill_points", "Skill Points"},
    {"pdf_page", "Page"},
    {"pdf_of", "/"},
    {"pdf_attributes", "Attributes"},
    {"pdf_defects", "Defects"},
    {"pdf_col_cp", "CP"},
    {"pdf_col_refund", "Refund"},
    {"pdf_weapons", "Weapons"},
    {"pdf_skills", "Skills"},
    {"pdf_equip_notes", "Equipment & Adventuring Notes"},
    {"pdf_attrs_cont", "Attributes (continued)"},
    {"pdf_defs_cont", "Defects (continued)"},
    {"pdf_char_details", "Character Details"},
    {"pdf_body", "BODY"},
    {"pdf_mind", "MIND"},
    {"pdf_soul", "SOUL"},
    {"pdf_hp", "HP"},
    {"pdf_ep", "EP"},
    {"pdf_sv", "SV"},
    {"pdf_acv", "ACV"},
    {"pdf_dcv", "DCV"},
    {"pdf_col_name", "Name"},
    {"pdf_col_notes", "Notes"},
    {"pdf_col_gm", "G/M"},
    {"pdf_col_desc", "Desc"},
    {"pdf_adv", "Adv:"},
    {"pdf_def", "Def:"},
    {"pdf_sp", "SP"},
    {"pdf_mp", "MP:"},
    {"pdf_hp_bar", "HP:"},
    {"pdf_mecha_attrs", "Mecha Attributes"},
    {"pdf_mecha_defects", "Mecha Defects"},
    {"pdf_col_mp", "MP"},
    {"pdf_mecha_weapons", "Mecha Weapons"},
    // Arsenal window and arsenal file
    {"arsenal_title", "⚔  The Arsenal"},
    {"arsenal_btn_save", "💾 Save Arsenal"},
    {"arsenal_btn_load", "📂 Load Arsenal"},
    {"arsenal_new_weapon", "New Weapon"},
    {"arsenal_btn_add", "+ Add to Arsenal"},
    {"arsenal_section_title", "Arsenal"},
    {"arsenal_copy_hint", "— click  ➤  to copy to the active character"},
    {"arsenal_btn_copy", "➤ Copy"},
    {"arsenal_empty", "No weapons yet."},
    {"arsenal_weapon_default_name", "Weapon"},
    {"arsenal_status_added", "Added \"{name}\"."},
    {"arsenal_status_removed", "Removed \"{name}\"."},
    {"arsenal_status_copied", "\"{name}\" copied to {char}."},
    {"arsenal_no_char_title", "No Character"},
    {"arsenal_no_char_body", "No character tab is open.\nOpen or create a character first."},
    {"arsenal_delete_title", "Delete Weapon"},
    {"arsenal_delete_body", "Remove \"{name}\" from the Arsenal?"},
    {"arsenal_save_title", "Save Arsenal"},
    {"arsenal_load_title", "Load Arsenal"},
    {"arsenal_status_saved", "Saved {n} weapon(s)."},
    {"arsenal_status_loaded", "Loaded {n} weapon(s)."},
    {"msg_error", "Error"},
    {"arsenal_invalid_file", "Invalid arsenal file."},
});

}  // namespace

constinit const std::span<const UiKey> UI_KEYS{UI_KEY_TABLE};

const UiKey* find_ui_key(std::string_view key) {
  // A linear scan: under two hundred short keys, looked up when widgets are labelled.
  const auto it =
      std::find_if(UI_KEY_TABLE.begin(), UI_KEY_TABLE.end(), [key](const UiKey& k) { return k.key == key; });
  return it == UI_KEY_TABLE.end() ? nullptr : &*it;
}

}  // namespace rolk
