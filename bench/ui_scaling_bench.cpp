// How the windows grow with their contents, through the real commands and widgets under the
// offscreen platform: loading a character of N rows into a new tab (Load to rows shown and the
// status line right), building every row of its lists, closing its tab, loading an arsenal of N weapons into
// its window, and switching the language with many tabs open. Each prints the time and the memory per row, so
// growth worse than linear shows as a rising figure per row:
//   build/release/bin/ui_scaling_bench
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <QApplication>
#include <QPointer>
#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/rolk_app.h"
#include "arsenal/core/arsenal_file.h"
#include "arsenal/ui/arsenal_window.h"
#include "common/files.h"
#include "config/config.h"
#include "config/config_loader.h"
#include "config/folders.h"
#include "config/languages.h"
#include "model/character_document.h"
#include "model/document.h"
#include "ui/character_tab.h"
#include "ui/kit/dialogs.h"
#include "ui/kit/theme.h"
#include "ui/levelled_list.h"
#include "ui/page2_attrs.h"
#include "ui/page3_defects.h"
#include "ui/weapon_list.h"
#include "ui_bench_support.h"

namespace rolk {
namespace {

namespace fs = std::filesystem;

using bench::AnsweringDialogs;

AnsweringDialogs* answers = nullptr;

// The heap in use in kB: what the widgets and their styling allocate. Resident memory would
// also count freed pages the allocator keeps and pages not yet touched, so it moves in steps
// unrelated to the load being measured.
double heap_kb() {
  const struct mallinfo2 info = ::mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd) / 1024.0;
}

// The application, the shipped languages installed in a scratch folder, and the answering dialogs.
fs::path start_program() {
  static const fs::path dir = [] {
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    mallopt(M_MXFAST, 0);  // as the program does
    static int argc = 1;
    static char name[] = "ui_scaling_bench";
    static char* argv[] = {name, nullptr};
    // Never destroyed: its end would come after that of the statics its widgets use.
    auto* app = new QApplication(argc, argv);
    apply_theme(*app);
    const fs::path d = fs::temp_directory_path() / ("rolk_scaling_" + std::to_string(::getpid()));
    fs::create_directories(d);
    static const fs::path scratch = d;
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(scratch, ignored);
    });
    set_exe_dir(d);
    fs::create_directories(CONFIG_DIR());
    for (const char* code : {"eng", "fra"}) {
      const std::string file = std::string("rolk2nd_config_") + code + ".toml";
      fs::copy_file(fs::path(ROLK_SOURCE_DATA_DIR) / file, CONFIG_DIR() / file,
                    fs::copy_options::overwrite_existing);
    }
    set_LANGS(available_langs());
    apply_lang("eng");
    auto d_answers = std::make_unique<AnsweringDialogs>();
    answers = d_answers.get();
    set_dialogs(std::move(d_answers));
    return d;
  }();
  return dir;
}

// A character of `rows` rows: half attributes, a quarter defects, a quarter weapons.
Json character_doc(std::size_t rows) {
  const auto state = CharacterState::create(config(), [] {});
  CharacterState& st = *state;
  st.char_name->set("Scaling " + std::to_string(rows));
  bench::add_mixed_rows(st, rows);
  return to_dict(st);
}

void write_text(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Writes a character of `rows` rows and makes it the file the next Load opens.
void offer_character(std::size_t rows) {
  const fs::path file = start_program() / ("character_" + std::to_string(rows) + ".json");
  write_text(file, document_text(character_doc(rows)));
  answers->open_path = QString::fromStdString(file.string());
}

void BM_CharacterLoad(benchmark::State& s) {
  const auto rows = static_cast<std::size_t>(s.range(0));
  offer_character(rows);
  ROLKApp app;
  app.resize(1400, 860);
  app.show();
  QApplication::processEvents();
  double kb = 0;
  for (auto _ : s) {
    s.PauseTiming();
    app.new_tab();
    CharacterTab* tab = app.active_tab();
    tab->show_page(1);
    QApplication::processEvents();
    const double before = heap_kb();
    s.ResumeTiming();
    tab->document().load();
    QApplication::processEvents();
    benchmark::DoNotOptimize(tab->status_text());
    s.PauseTiming();
    kb = heap_kb() - before;
    app.close_tab(app.active_idx());
    QApplication::processEvents();
    s.ResumeTiming();
  }
  s.counters["kB_per_row"] = kb / static_cast<double>(rows);
  s.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_CharacterLoad)
    ->Arg(10)
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->Arg(5000)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

// Every row of every list of a character of N rows built, as after a walk through each list
// (scrolling to its end, or Tab through it), then laid out and painted: the time and the heap
// per row actually built, which must not grow with the rows built before.
void fill_every_row(CharacterTab& tab) {
  tab.page2()->attr_list()->fill_all_rows();
  tab.page2()->weap_list()->fill_all_rows();
  tab.page3()->def_list()->fill_all_rows();
}

void BM_BuildEveryRow(benchmark::State& s) {
  const auto rows = static_cast<std::size_t>(s.range(0));
  offer_character(rows);
  ROLKApp app;
  app.resize(1400, 860);
  app.show();
  QApplication::processEvents();
  double kb = 0;
  for (auto _ : s) {
    s.PauseTiming();
    app.new_tab();
    CharacterTab* tab = app.active_tab();
    tab->show_page(1);
    tab->document().load();
    QApplication::processEvents();
    const double before = heap_kb();
    s.ResumeTiming();
    fill_every_row(*tab);
    QApplication::processEvents();
    s.PauseTiming();
    kb = heap_kb() - before;
    app.close_tab(app.active_idx());
    QApplication::processEvents();
    s.ResumeTiming();
  }
  s.counters["kB_per_row"] = kb / static_cast<double>(rows);
  s.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_BuildEveryRow)
    ->Arg(1000)
    ->Arg(5000)
    ->Iterations(2)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// Closing a tab of N rows: as loaded (`built` 0), and with every row of its lists built. The
// tab leaves at once and is freed a slice at a time afterwards: `longest_slice_ms` is the
// longest the event loop was kept by one of those slices (CPU time of the main thread).
void BM_CloseTab(benchmark::State& s) {
  const auto rows = static_cast<std::size_t>(s.range(0));
  const bool built = s.range(1) != 0;
  offer_character(rows);
  ROLKApp app;
  app.resize(1400, 860);
  app.show();
  QApplication::processEvents();
  double longest_slice = 0;
  for (auto _ : s) {
    s.PauseTiming();
    app.new_tab();
    QPointer<CharacterTab> tab = app.active_tab();
    tab->show_page(1);
    tab->document().load();
    if (built) fill_every_row(*tab);
    QApplication::processEvents();
    s.ResumeTiming();
    app.close_tab(app.active_idx());
    QApplication::processEvents();
    s.PauseTiming();
    while (tab != nullptr) {
      const double start = bench::thread_cpu_ms();
      QApplication::processEvents();
      longest_slice = std::max(longest_slice, bench::thread_cpu_ms() - start);
    }
    s.ResumeTiming();
  }
  s.counters["longest_slice_ms"] = longest_slice;
  s.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_CloseTab)
    ->Args({1000, 0})
    ->Args({5000, 0})
    ->Args({1000, 1})
    ->Args({5000, 1})
    ->Iterations(3)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

void BM_ArsenalLoad(benchmark::State& s) {
  const fs::path dir = start_program();
  const auto count = static_cast<std::size_t>(s.range(0));
  ArsenalWeapons weapons;
  for (std::size_t i = 0; i < count; ++i) {
    auto w = std::make_shared<ArsenalWeapon>();
    w->name = "Weapon " + std::to_string(i);
    w->level = std::to_string(1 + i % 4);
    weapons.push_back(std::move(w));
  }
  const fs::path file = dir / ("arsenal_" + std::to_string(count) + ".json");
  write_arsenal_file(file, weapons);
  answers->open_path = QString::fromStdString(file.string());
  double kb = 0;
  for (auto _ : s) {
    s.PauseTiming();
    const double before = heap_kb();
    auto window = std::make_unique<ArsenalWindow>(nullptr);
    window->show();
    QApplication::processEvents();
    s.ResumeTiming();
    window->load();
    QApplication::processEvents();
    s.PauseTiming();
    kb = heap_kb() - before;
    window.reset();
    QApplication::processEvents();
    s.ResumeTiming();
  }
  s.counters["kB_per_weapon"] = kb / static_cast<double>(count);
}
BENCHMARK(BM_ArsenalLoad)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

// A character whose details text is one paragraph of `mb` megabytes, near the largest file read.
void BM_HugeDetailsLoad(benchmark::State& s) {
  const fs::path dir = start_program();
  const auto mb = static_cast<std::size_t>(s.range(0));
  const auto state = CharacterState::create(config(), [] {});
  std::string text;
  text.reserve(mb << 20);
  while (text.size() < (mb << 20)) text += "A long tale of the hero, told once more. ";
  state->char_details->set(text);
  const fs::path file = dir / ("details_" + std::to_string(mb) + ".json");
  write_text(file, document_text(to_dict(*state)));
  answers->open_path = QString::fromStdString(file.string());
  ROLKApp app;
  app.resize(1400, 860);
  app.show();
  QApplication::processEvents();
  for (auto _ : s) {
    s.PauseTiming();
    app.new_tab();
    CharacterTab* tab = app.active_tab();
    QApplication::processEvents();
    s.ResumeTiming();
    tab->document().load();
    QApplication::processEvents();
    s.PauseTiming();
    app.close_tab(app.active_idx());
    QApplication::processEvents();
    s.ResumeTiming();
  }
}
BENCHMARK(BM_HugeDetailsLoad)->Arg(1)->Arg(8)->Arg(60)->Iterations(1)->Unit(benchmark::kMillisecond);

// `tabs` more empty tabs opened in the shown window, each shown and painted: the time and the
// memory one more tab costs.
void BM_NewTab(benchmark::State& s) {
  start_program();
  const auto tabs = static_cast<std::size_t>(s.range(0));
  double kb = 0;
  for (auto _ : s) {
    s.PauseTiming();
    auto app = std::make_unique<ROLKApp>();
    app->resize(1400, 860);
    app->show();
    QApplication::processEvents();
    const double before = heap_kb();
    s.ResumeTiming();
    for (std::size_t i = 0; i < tabs; ++i) {
      app->new_tab();
      QApplication::processEvents();
    }
    s.PauseTiming();
    kb = heap_kb() - before;
    app.reset();
    QApplication::processEvents();
    s.ResumeTiming();
  }
  s.counters["heap_kB_per_tab"] = kb / static_cast<double>(tabs);
  s.counters["tabs"] = static_cast<double>(tabs);
}
BENCHMARK(BM_NewTab)->Arg(10)->Iterations(2)->Unit(benchmark::kMillisecond);

// The CPU time `work` takes, in ms: the summary page's goal is set in CPU time.
template <typename Fn>
double cpu_ms(Fn&& work) {
  const std::clock_t start = std::clock();
  work();
  return 1000.0 * static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
}

// The summary page of a character of N rows: its first show after the load, then later shows
// with one level changed in between (each show goes through the attributes page, as a player
// would). Both are reported as CPU time.
void BM_SummaryShow(benchmark::State& s) {
  const auto rows = static_cast<std::size_t>(s.range(0));
  offer_character(rows);
  ROLKApp app;
  app.resize(1400, 860);
  app.show();
  QApplication::processEvents();
  double first = 0;
  double later = 0;
  int later_shows = 0;
  for (auto _ : s) {
    app.new_tab();
    CharacterTab* tab = app.active_tab();
    tab->document().load();
    tab->show_page(1);
    QApplication::processEvents();
    first = cpu_ms([&] {
      tab->show_page(5);
      QApplication::processEvents();
    });
    for (int i = 0; i < 3; ++i) {
      tab->show_page(1);
      tab->state->attributes.front()->level->set(std::to_string(2 + i));
      QApplication::processEvents();
      later += cpu_ms([&] {
        tab->show_page(5);
        QApplication::processEvents();
      });
      ++later_shows;
    }
    s.PauseTiming();
    app.close_tab(app.active_idx());
    QApplication::processEvents();
    s.ResumeTiming();
  }
  s.counters["first_show_cpu_ms"] = first;
  s.counters["later_show_cpu_ms"] = later / later_shows;
  s.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_SummaryShow)->Arg(100)->Arg(5000)->Iterations(1)->Unit(benchmark::kMillisecond);

// A switch to the other language with `tabs` tabs of `rows` rows each, every tab showing its
// attributes and weapons.
void BM_LanguageSwitch(benchmark::State& s) {
  const auto tabs = static_cast<std::size_t>(s.range(0));
  const auto rows = static_cast<std::size_t>(s.range(1));
  offer_character(rows);
  ROLKApp app;
  app.resize(1400, 860);
  app.show();
  for (std::size_t i = 0; i < tabs; ++i) {
    if (i > 0) app.new_tab();
    app.active_tab()->document().load();
    app.active_tab()->show_page(1);
  }
  QApplication::processEvents();
  bool french = false;
  for (auto _ : s) {
    french = !french;
    app.switch_language(french ? "fra" : "eng");
    QApplication::processEvents();
  }
  s.counters["tabs"] = static_cast<double>(tabs);
  s.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_LanguageSwitch)
    ->Args({1, 10})
    ->Args({1, 100})
    ->Args({1, 1000})
    ->Args({1, 5000})
    ->Args({10, 30})
    ->Args({30, 30})
    ->Args({30, 1000})
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rolk
