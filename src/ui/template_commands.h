#pragma once
// The template commands of the menus: a new character from a template, a template's entries
// added to the character shown, and the character shown saved as a template. Templates are
// read from the templates folder each time, so one just saved is offered at once.
#include <optional>

#include "config/campaign.h"
#include "model/document.h"

class QWidget;

namespace rolk {

class CharacterTab;

// Lets the user pick a template; its document, or nothing when there is none or the user
// cancelled (a folder without templates, or templates that cannot be read, are reported).
// The templates are those of `campaign` (the current one).
std::optional<Json> pick_template_for_new(QWidget* parent, const Campaign& campaign = default_campaign());
// Lets the user pick a template and adds its entries to the tab's character (one undo step).
void apply_template_to(CharacterTab& tab);
// Asks for a name and a description, then for the file, and writes the tab's character there
// as a template.
void save_as_template(CharacterTab& tab);

}  // namespace rolk
