#pragma once
// What the benchmarks of real windows share: dialogs that answer by themselves, a character of
// many rows, and the main thread's CPU time.
#include <time.h>

#include <QString>
#include <QStringList>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "config/config.h"
#include "model/character_state.h"
#include "ui/kit/dialogs.h"

namespace rolk::bench {

// Answers every question with yes (or its first answer) and every open-file dialog with `open_path`.
class AnsweringDialogs : public Dialogs {
 public:
  QString open_path;
  bool ask_yes_no(QWidget*, const QString&, const QString&) override { return true; }
  bool ask_yes_no_warning(QWidget*, const QString&, const QString&) override { return true; }
  int ask_choice(QWidget*, const QString&, const QString&, const QStringList& answers) override {
    // A tab is closed without saving: the measured runs never save.
    const auto without = answers.indexOf("Close without Saving");
    return without >= 0 ? static_cast<int>(without) : 0;
  }
  void info(QWidget*, const QString&, const QString&) override {}
  void warning(QWidget*, const QString&, const QString&) override {}
  void error(QWidget*, const QString&, const QString& text) override {
    fprintf(stderr, "%s\n", qPrintable(text));
  }
  std::optional<QString> save_file(QWidget*, const FileDialogRequest&) override { return std::nullopt; }
  std::optional<QString> open_file(QWidget*, const FileDialogRequest&) override { return open_path; }
  std::optional<QString> choose_folder(QWidget*, const FileDialogRequest&) override { return std::nullopt; }
  bool info_offer_open(QWidget*, const QString&, const QString&) override { return false; }
  bool print_setup(QWidget*, QPrinter&) override { return false; }
};

// `rows` rows added to `st`: half attributes, a quarter defects, a quarter weapons.
inline void add_mixed_rows(CharacterState& st, std::size_t rows) {
  const auto cfg = config();
  for (std::size_t i = 0; i < rows; ++i) {
    if (i % 4 < 2) {
      const CostedRow& row = cfg->ATTRIBUTES[i % cfg->ATTRIBUTES.size()];
      st.attributes.push_back(
          std::make_shared<LevelledEntry>(row.key, row.costs->front(), std::to_string(1 + i % 5)));
    } else if (i % 4 == 2) {
      const CostedRow& row = cfg->DEFECTS[i % cfg->DEFECTS.size()];
      st.defects.push_back(std::make_shared<LevelledEntry>(row.key, row.costs->front(), "1"));
    } else {
      auto w = std::make_shared<WeaponRecord>("Weapon " + std::to_string(i), std::to_string(1 + i % 4));
      w->advantages = {{cfg->WEAPON_ADVANTAGES[i % cfg->WEAPON_ADVANTAGES.size()].key, 1}};
      st.weapons.push_back(std::move(w));
    }
  }
}

// The CPU time of the calling thread in ms: what keeps the event loop from the next event.
inline double thread_cpu_ms() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

}  // namespace rolk::bench
