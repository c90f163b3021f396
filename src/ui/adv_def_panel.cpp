#include "ui/adv_def_panel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QStringList>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>
#include <vector>

#include "config/config.h"
#include "formula/typed_value.h"
#include "model/character_report.h"
#include "ui/kit/accessible.h"
#include "ui/kit/qt_text.h"
#include "ui/kit/scrollable.h"
#include "ui/kit/widgets.h"

namespace rolk {
namespace {

constexpr int PANEL_HEIGHT = 160;  // the panel sits inside a list row: it scrolls on its own
constexpr int PANEL_STEP = 10;

// A level spin box that also reports its arrow steps: a level is taken when an arrow is used or
// when the field is left, not on every keystroke of a number being typed.
class PanelSpinBox : public IntSpinBox {
 public:
  using IntSpinBox::IntSpinBox;
  std::function<void()> on_step;

  void stepBy(int steps) override {
    IntSpinBox::stepBy(steps);
    if (on_step) {
      on_step();
    }
  }
};

// What the closures of one panel share. It holds the owner of the sequences, so the references
// stay good for as long as any widget of the panel can call back.
struct PanelData {
  KeyLevels* advantages;
  KeyLevels* defects;
  std::function<void()> notify_cb;
  std::shared_ptr<const void> keep_alive;
};

void remove_key(KeyLevels& seq, const std::string& key) {
  std::erase_if(seq, [&key](const KeyLevel& e) { return e.key == key; });
}

// The level of the first stored entry of `key`, 0 when there is none.
std::int64_t stored_level(const KeyLevels& seq, const std::string& key) {
  const auto it = std::find_if(seq.begin(), seq.end(), [&key](const KeyLevel& e) { return e.key == key; });
  if (it == seq.end()) return 0;
  // A level past 64 bits (from a file) is shown at the end of the range it lies beyond.
  const Value level = it->level_or_1();
  if (level.fits_int64()) return level.to_int64();
  return less(level, Value(0)) ? std::numeric_limits<std::int64_t>::min()
                               : std::numeric_limits<std::int64_t>::max();
}

void style_check(QCheckBox* box, Colour fg, Colour bg) {
  // The cell behind the box already has the row's colour; a filled box would not match it.
  set_palette_colours(box, {{QPalette::Window, bg},
                            {QPalette::WindowText, fg},
                            {QPalette::Base, CARD},           // the indicator
                            {QPalette::Text, TEXT},           // the tick in it
                            {QPalette::Highlight, ACCENT}});  // the keyboard focus frame
}

// What one item weighs against the weapon's damage, signed as in the toggle's sum: "[+1]",
// "[-2/Lv]" for a defect that takes a level.
QString weight_text(const WeightedEntry& item, bool defect) {
  QString text = ui_text(item.levelled ? "pick_weight_per_level" : "pick_weight",
                         item.levelled ? "[{weight}/Lv]" : "[{weight}]");
  return text.replace("{weight}", (defect ? "-" : "+") + QString::number(item.weight));
}

void add_section(QWidget* parent, QVBoxLayout* layout, const Config& cfg,
                 const std::shared_ptr<PanelData>& data, bool defects, Colour bg) {
  const std::vector<WeightedEntry>& items = defects ? cfg.WEAPON_DEFECTS : cfg.WEAPON_ADVANTAGES;
  const Colour colour = defects ? ACCENT : GREEN;

  auto* heading = new QLabel(defects ? ui_text("label_weapon_defects_colon", "Weapon Defects:")
                                     : ui_text("label_advantages_colon", "Advantages:"),
                             parent);
  heading->setFont(georgia(8, true));
  set_colors(heading, bg, colour);
  layout->addWidget(heading);

  auto* grid_host = new QWidget(parent);
  set_colors(grid_host, bg);
  auto* grid = new QGridLayout(grid_host);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(2);
  grid->setVerticalSpacing(1);
  grid->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  const QString prefix = defects ? "def" : "adv";

  for (std::size_t i = 0; i < items.size(); ++i) {
    const WeightedEntry& item = items[i];
    const std::string key = item.key;
    const std::int64_t max = adv_def_max_level(key);
    KeyLevels& seq = defects ? *data->defects : *data->advantages;
    const std::int64_t current = stored_level(seq, key);
    const TextVarPtr level = make_text(std::to_string(std::clamp<std::int64_t>(current, 1, max)));

    auto* cell = new QWidget(grid_host);
    set_colors(cell, bg);
    auto* row = new QHBoxLayout(cell);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    const QString shown = qstr(display_name(cfg, key));
    auto* box = new QCheckBox(shown + qstr(house_mark(cfg, key)) + " " + weight_text(item, defects), cell);
    box->setObjectName(prefix + "_" + qstr(key));
    set_description(box, qstr(describe(cfg.DESCS.entries, key)));
    box->setFont(georgia(7));
    style_check(box, colour, bg);
    box->setChecked(current > 0);
    row->addWidget(box);

    auto clamped = [level, max] {
      const Value typed = int_value_or(level, 1);
      if (less(Value(max), typed)) return max;
      return less(typed, Value(1)) ? std::int64_t{1} : typed.to_int64();
    };
    auto store = [data, defects, key, clamped] {
      KeyLevels& s = defects ? *data->defects : *data->advantages;
      remove_key(s, key);
      s.push_back({key, clamped()});
    };
    QObject::connect(box, &QCheckBox::toggled, box, [data, defects, key, store](bool on) {
      KeyLevels& s = defects ? *data->defects : *data->advantages;
      remove_key(s, key);
      if (on) {
        store();
      }
      data->notify_cb();
    });

    if (item.levelled) {
      auto* spin = new PanelSpinBox(cell, 1, max, 2);
      spin->setObjectName(prefix + "Lv_" + qstr(key));
      spin->setFont(courier(7));
      spin->set_variable(level);
      set_accessible_name(spin, entry_field_name("a11y_level_of", "Level of {name}", shown));
      auto level_changed = [data, box, store] {
        if (box->isChecked()) {
          store();
          data->notify_cb();
        }
      };
      spin->on_step = level_changed;
      QObject::connect(spin, &QAbstractSpinBox::editingFinished, spin, [level, clamped, level_changed] {
        // Show the level that counts, not a number outside the item's range.
        const std::string shown = std::to_string(clamped());
        if (level->get() != shown) {
          level->set(shown);
        }
        level_changed();
      });
      row->addWidget(spin);
    }
    const int n = static_cast<int>(i);
    grid->addWidget(cell, n / 3, n % 3, Qt::AlignLeft);
  }
  layout->addWidget(grid_host);
}

}  // namespace

std::int64_t adv_def_max_level(const std::string& key) {
  return key == "Devastating" || key == "Ineffective" ? 3 : 20;
}

void clear_adv_def_panel(QWidget* container) {
  if (container == nullptr) {
    return;
  }
  for (QWidget* child : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    delete child;
  }
}

void build_adv_def_panel(QWidget* container, const Config& cfg, KeyLevels& advantages, KeyLevels& defects,
                         Colour bg, std::function<void()> notify_cb, std::shared_ptr<const void> keep_alive) {
  if (container == nullptr) {
    return;
  }
  clear_adv_def_panel(container);
  auto* outer_layout = qobject_cast<QVBoxLayout*>(container->layout());
  if (outer_layout == nullptr) {
    delete container->layout();
    outer_layout = new QVBoxLayout(container);
    outer_layout->setContentsMargins(0, 0, 0, 0);
    outer_layout->setSpacing(0);
  }
  auto data = std::make_shared<PanelData>(
      PanelData{&advantages, &defects, std::move(notify_cb), std::move(keep_alive)});
  if (!data->notify_cb) {
    data->notify_cb = [] {};
  }

  const Scrollable region = scrollable(container, bg);
  region.outer->setObjectName("advDefPanel");
  region.outer->set_visible_height(PANEL_HEIGHT);
  region.outer->set_scroll_step(PANEL_STEP);
  // Always the full height of its sections: the panel scrolls rather than squeezing them.
  region.inner->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  auto* layout = new QVBoxLayout(region.inner);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(0);
  add_section(region.inner, layout, cfg, data, false, bg);
  layout->addSpacing(4);
  add_section(region.inner, layout, cfg, data, true, bg);
  outer_layout->addWidget(region.outer);
}

QString adv_def_toggle_label(const Config& cfg, const KeyLevels& advantages, const KeyLevels& defects,
                             bool open) {
  QString weights;
  const auto [adv_weight, def_weight] = weapon_weights(cfg, advantages, defects);
  try {
    const Value& a = adv_weight.value();
    const Value& d = def_weight.value();
    QStringList parts;
    if (!equals(a, Value(0))) {
      parts << "+" + qstr(a.text());
    }
    if (!equals(d, Value(0))) {
      parts << "-" + qstr(d.text());
    }
    if (!parts.isEmpty()) {
      weights = "  [" + parts.join(", ") + "]";
    }
  } catch (const std::exception&) {
    weights = "  [error]";
  }
  QString text = QString(open ? "▼ " : "▶ ") + ui_text("label_adv_def", "Adv/Def");
  if (!open && (!advantages.empty() || !defects.empty())) {
    QStringList names;
    for (const KeyLevel& e : advantages) {
      names << qstr(display_name(cfg, e.key));
    }
    for (const KeyLevel& e : defects) {
      names << qstr(display_name(cfg, e.key));
    }
    text += "  " + names.join(", ");
  }
  return text + weights;
}

}  // namespace rolk
