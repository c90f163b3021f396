// A key typed in a character's name with 1, 30 and 60 tabs open, through the real window under
// the offscreen platform: the name, the tab's label and its button, the status line and the
// figures of the page shown follow each key. A key may take 16 ms at most (one frame); the goal
// is under 2 ms of CPU time whatever the number of tabs (the CPU column). Then typing in a big
// character with the sheet preview open, as a player types: a key every 100 ms for four
// seconds while the preview follows; the longest time the main thread went without returning to
// the event loop is the longest a key waited (at most 16 ms, one frame):
//   build/release/bin/ui_typing_bench
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QKeyEvent>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <thread>

#include "app/rolk_app.h"
#include "config/config.h"
#include "config/config_loader.h"
#include "config/folders.h"
#include "config/languages.h"
#include "ui/character_tab.h"
#include "ui/kit/theme.h"
#include "ui/sheet_preview.h"
#include "ui_bench_support.h"

namespace rolk {
namespace {

namespace fs = std::filesystem;

void start_program() {
  static const bool started = [] {
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "ui_typing_bench";
    static char* argv[] = {name, nullptr};
    // Never destroyed: its end would come after that of the statics its widgets use.
    auto* app = new QApplication(argc, argv);
    apply_theme(*app);
    static const fs::path dir = fs::temp_directory_path() / ("rolk_typing_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(dir, ignored);
    });
    set_exe_dir(dir);
    fs::create_directories(CONFIG_DIR());
    fs::copy_file(fs::path(ROLK_SOURCE_DATA_DIR) / "rolk2nd_config_eng.toml",
                  CONFIG_DIR() / "rolk2nd_config_eng.toml", fs::copy_options::overwrite_existing);
    set_LANGS(available_langs());
    apply_lang("eng");
    return true;
  }();
  (void)started;
}

void type_key(QWidget* field, Qt::Key key, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(field, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(field, &release);
}

void BM_TypeInName(benchmark::State& s) {
  start_program();
  ROLKApp app;
  app.resize(1400, 860);
  app.show();
  for (int i = 1; i < s.range(0); ++i) app.new_tab();
  QWidget* name = app.active_tab()->findChild<QWidget*>("charName");
  name->setFocus();
  QApplication::processEvents();
  bool letter = false;
  for (auto _ : s) {
    // A letter, then a backspace: each is a key, and the name stays short.
    letter = !letter;
    if (letter) {
      type_key(name, Qt::Key_A, "a");
    } else {
      type_key(name, Qt::Key_Backspace, QString());
    }
    QApplication::processEvents();
  }
  s.counters["tabs"] = static_cast<double>(s.range(0));
  // The keys reached the name: it ends where it began, or one letter longer.
  const std::string& typed = app.active_tab()->state->char_name->get();
  if (typed != "New Character" && typed != "New Charactera")
    s.SkipWithError("the keys did not reach the name");
}
BENCHMARK(BM_TypeInName)->Arg(1)->Arg(30)->Arg(60)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// A character of `rows` rows (half attributes, a quarter defects, a quarter weapons) put into
// the tab as a load would, its lists rebuilt.
void fill_character(CharacterTab& tab, std::size_t rows) {
  bench::add_mixed_rows(*tab.state, rows);
  tab.rebuild_all_lists();
  tab.update_all();
}

using bench::thread_cpu_ms;

// The event loop run until `until`, a pass at a time with a short sleep between: the longest
// pass in main-thread CPU time and in wall time.
struct Stalls {
  double cpu_ms = 0;
  double wall_ms = 0;
};
void run_until(std::chrono::steady_clock::time_point until, Stalls& worst) {
  do {
    const double cpu = thread_cpu_ms();
    const auto wall = std::chrono::steady_clock::now();
    QApplication::processEvents();
    worst.cpu_ms = std::max(worst.cpu_ms, thread_cpu_ms() - cpu);
    worst.wall_ms =
        std::max(worst.wall_ms,
                 std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall).count());
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  } while (std::chrono::steady_clock::now() < until);
}

void BM_TypeWithPreview(benchmark::State& s) {
  start_program();
  const auto rows = static_cast<std::size_t>(s.range(0));
  ROLKApp app;
  app.resize(1400, 860);
  app.show();
  fill_character(*app.active_tab(), rows);
  SheetPreview* preview = app.show_sheet_preview();
  QWidget* name = app.active_tab()->findChild<QWidget*>("charName");
  app.activateWindow();
  name->setFocus();
  // The first sheet shown before the typing starts.
  const auto shown_by = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (preview->page_count() == 0 && std::chrono::steady_clock::now() < shown_by) {
    QApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  const int pages = preview->page_count();
  Stalls worst;
  int keys = 0;
  for (auto _ : s) {
    auto next = std::chrono::steady_clock::now();
    for (int i = 0; i < 40; ++i) {
      type_key(name, Qt::Key_A, "a");
      ++keys;
      next += std::chrono::milliseconds(100);
      run_until(next, worst);
    }
    // The last redraw after the typing ends.
    run_until(std::chrono::steady_clock::now() + std::chrono::milliseconds(1500), worst);
  }
  s.counters["rows"] = static_cast<double>(rows);
  s.counters["pages"] = pages;
  s.counters["stall_cpu_ms"] = worst.cpu_ms;
  s.counters["stall_wall_ms"] = worst.wall_ms;
  const std::string& typed = app.active_tab()->state->char_name->get();
  if (pages == 0 || typed.size() != std::string("New Character").size() + static_cast<std::size_t>(keys))
    s.SkipWithError("the preview showed no sheet or the keys did not reach the name");
}
BENCHMARK(BM_TypeWithPreview)->Arg(1000)->Arg(5000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rolk
