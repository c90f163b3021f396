/*
 * Turns the differences between recorded and current rules into text, and shows that text in a
 * panel with buttons for what can be done. The text is built line by line, with a line only for a
 * kind of difference that is present. The panel takes it once, when constructed, and picks its
 * buttons from the same differences and from the actions the caller supplied.
 */
#include "ui/rules_notice.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/placeholders.h"
#include "ui/kit/qt_text.h"
#include "ui/kit/theme.h"

namespace rolk {
namespace {

// Placeholders are filled after the translation is looked up, so a translation can put them in
// another order.
QString filled(const char* key, const char* fallback, const Placeholders& values) {
  return qstr(fill_placeholders(t(key, fallback), values));
}

// Puts the separator before an item once there is text: "a" and "b" give "a, b", and an empty list
// gives an empty string.
std::string joined(const std::vector<std::string>& items) {
  std::string out;
  for (const std::string& item : items) out += (out.empty() ? "" : ", ") + item;
  return out;
}

std::string effect_text(const EffectChange& e) {
  // An empty figure stands for an effect absent on that side, so a weight that went from 3 to
  // nothing reads "3 → none".
  const auto shown = [](const std::string& figure) {
    return figure.empty() ? t("notice_none", "none") : figure;
  };
  const Placeholders values{{"name", e.name}, {"saved", shown(e.saved)}, {"current", shown(e.current)}};
  switch (e.kind) {
    case EffectChange::Kind::Weight:
      return fill_placeholders(t("notice_weight", "{name} weight {saved} → {current}"), values);
    case EffectChange::Kind::SkillPrice:
      return fill_placeholders(t("notice_skill_price", "{name} {saved} → {current} SP/Lv"), values);
    case EffectChange::Kind::Modifies:
      // Leaves the switch for the general wording below, which names no unit.
      break;
  }
  return fill_placeholders(t("notice_effect", "{name} {saved} → {current}"), values);
}

}  // namespace

// Returns an empty string when no difference yields a line.
QString rules_notice_text(const RulesDifferences& d) {
  QStringList lines;
  // Counts the files the character recorded, so added files are left out: 1 missing and 2 changed
  // make 3.
  const std::size_t recorded_files = d.missing_files.size() + d.changed_files.size();
  // The other campaign is named only when a file is missing. With changed files alone, just the
  // line about those appears.
  if (!d.other_campaign.empty() && !d.missing_files.empty()) {
    const Placeholders values{{"campaign", d.other_campaign}, {"count", std::to_string(recorded_files)}};
    lines << (recorded_files == 1
                  ? filled("notice_other_campaign_one",
                           "Built under the house rules of '{campaign}' (1 file), which this campaign lacks.",
                           values)
                  : filled("notice_other_campaign",
                           "Built under the house rules of '{campaign}' ({count} files), which this campaign "
                           "lacks.",
                           values));
  } else if (!d.missing_files.empty()) {
    lines << filled("notice_missing_files", "Built under house rules this campaign lacks: {files}.",
                    {{"files", joined(d.missing_files)}});
  }
  if (!d.changed_files.empty())
    lines << filled("notice_changed_files", "Its house rules read otherwise here: {files}.",
                    {{"files", joined(d.changed_files)}});
  if (!d.added_files.empty())
    lines << filled("notice_added_files", "Saved before these house rules of the campaign: {files}.",
                    {{"files", joined(d.added_files)}});
  if (d.language_changed)
    lines << ui_text("notice_language", "Saved under another version of the language's rules.");
  if (!d.prices.empty()) {
    std::vector<std::string> items;
    for (const PriceChange& p : d.prices) {
      // An entry no longer offered has no current price; its wording below does not use that
      // placeholder, so the empty string never shows.
      const Placeholders values{{"name", p.name},
                                {"saved", p.saved.text()},
                                {"current", p.current ? std::to_string(*p.current) : std::string()}};
      items.push_back(p.current
                          ? fill_placeholders(t("notice_price", "{name} {saved} → {current} CP/Lv"), values)
                          : fill_placeholders(
                                t("notice_price_gone", "{name} {saved} CP/Lv (no longer offered)"), values));
    }
    const Placeholders values{{"count", std::to_string(d.prices.size())},
                              {"list", joined(items)},
                              {"saved", d.cp_saved.spent.text()},
                              {"current", d.cp_current.spent.text()}};
    // One and many have separate keys, so a translation can word each in full. The CP totals
    // appear only in this line, and so only when a price differs.
    lines << (d.prices.size() == 1
                  ? filled("notice_prices_one",
                           "1 entry costs differently: {list}; CP spent {saved} → {current}.", values)
                  : filled("notice_prices",
                           "{count} entries cost differently: {list}; CP spent {saved} → {current}.",
                           values));
  }
  if (!d.effects.empty()) {
    std::vector<std::string> items;
    for (const EffectChange& e : d.effects) items.push_back(effect_text(e));
    lines << filled("notice_effects", "Now different: {list}.", {{"list", joined(items)}});
  }
  // Compares the totals as they would be printed, so the line cannot show the same figure on both
  // sides.
  if (d.figures_differ() && d.sp_saved.spent.text() != d.sp_current.spent.text())
    lines << filled("notice_sp", "SP spent {saved} → {current}.",
                    {{"saved", d.sp_saved.spent.text()}, {"current", d.sp_current.spent.text()}});
  return lines.join('\n');
}

RulesNotice::RulesNotice(const RulesDifferences& differences, RulesNoticeActions actions, QWidget* parent)
    : QFrame(parent) {
  setObjectName("rulesNotice");
  set_colors(this, PANEL);
  setFrameShape(QFrame::StyledPanel);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 6, 8, 6);
  auto* label = new QLabel(rules_notice_text(differences), this);
  label->setObjectName("noticeText");
  label->setWordWrap(true);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(label);
  auto* row = new QHBoxLayout();
  layout->addLayout(row);
  // An empty action makes no button. Otherwise the action is moved into the click handler, which
  // keeps it for as long as the button exists.
  const auto button = [&](const char* name, const char* key, const char* fallback,
                          std::function<void()> action) {
    if (!action) return;
    auto* b = new QPushButton(ui_text(key, fallback), this);
    b->setObjectName(name);
    connect(b, &QPushButton::clicked, this, [action = std::move(action)] { action(); });
    row->addWidget(b);
  };
  // Both actions work from the recorded files, so they are offered when one is missing or reads
  // otherwise. Files only added by the campaign leave nothing to install.
  if (!differences.missing_files.empty() || !differences.changed_files.empty()) {
    button("noticeInstall", "btn_notice_install", "Install These House Rules", std::move(actions.install));
    button("noticeNewCampaign", "btn_notice_new_campaign", "New Campaign from Them",
           std::move(actions.new_campaign));
  }
  // One entry still on offer is enough: of two prices, one gone and one now 6, the button appears.
  // If all are gone there is no current price to use.
  const bool priced = std::any_of(differences.prices.begin(), differences.prices.end(),
                                  [](const PriceChange& p) { return p.current.has_value(); });
  if (priced)
    button("noticeUsePrices", "btn_notice_prices", "Use Current Prices", std::move(actions.use_prices));
  // This button is always there, as its action is never empty. The notice is deleted later, not at
  // once, because the click comes from a button it owns and that is still handling its signal. The
  // other buttons only run their actions and do not close the notice here.
  button("noticeKeep", "btn_notice_keep", "Keep As It Is", [this] { deleteLater(); });
  row->addStretch(1);
}

// Finds the label by the object name set in the constructor. The two must stay the same, as the
// result is used without a null check.
QString RulesNotice::text() const { return findChild<QLabel*>("noticeText")->text(); }

}  // namespace rolk
