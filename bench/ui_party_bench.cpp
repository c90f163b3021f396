// The party's roster filling from a folder of 100 characters of 1,000 attribute rows each, in a
// shown main window: the folder is read on a worker, so the window handles its events all along.
// Counters: max_stall_ms, the longest the event loop was busy at one time while the roster
// filled (must stay under 50 ms), and main_thread_read_ms, what reading the same folder on the
// window's thread would have kept it busy (the stall this design avoids).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "app/rolk_app.h"
#include "common/files.h"
#include "config/config_loader.h"
#include "config/folders.h"
#include "model/document.h"
#include "model/roster_row.h"
#include "ui/kit/theme.h"
#include "ui/roster_window.h"

namespace rolk {
namespace {

namespace fs = std::filesystem;

constexpr int CHARACTERS = 100;
constexpr int ROWS = 1000;

void start_qt() {
  static std::unique_ptr<QApplication> app = [] {
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "ui_party_bench";
    static char* argv[] = {name, nullptr};
    auto a = std::make_unique<QApplication>(argc, argv);
    apply_theme(*a);
    set_config(build_config_from_file(std::string(ROLK_SOURCE_DATA_DIR) + "/rolk2nd_config_eng.toml", "eng"));
    return a;
  }();
}

fs::path make_folder() {
  const fs::path dir = fs::temp_directory_path() / ("rolk_party_bench_" + std::to_string(::getpid()));
  fs::create_directories(dir / "ROLK2nd Characters");
  Json attributes = Json::array();
  for (int i = 0; i < ROWS; ++i)
    attributes.push_back(Json{{"name", "Agility"}, {"base_cost", 2}, {"level", std::to_string(1 + i % 5)}});
  for (int c = 0; c < CHARACTERS; ++c)
    write_file_atomic(
        dir / "ROLK2nd Characters" / ("c" + std::to_string(c) + ".json"),
        document_text(Json{{"name", "Character " + std::to_string(c)}, {"attributes", attributes}}));
  return dir;
}

void BM_RosterFillsWithoutStalling(benchmark::State& state) {
  start_qt();
  const fs::path dir = make_folder();
  set_exe_dir(dir);
  double max_stall_ms = 0;
  {
    ROLKApp app;
    app.show();
    QApplication::processEvents();
    for (auto _ : state) {
      RosterWindow* roster = app.show_party();
      QElapsedTimer busy;
      // Each turn of the loop handles what is pending: its length is how long the window could
      // not answer.
      while (!(roster->idle() && roster->model().rowCount() >= CHARACTERS + 1)) {
        busy.start();
        QApplication::processEvents(QEventLoop::AllEvents);
        max_stall_ms = std::max(max_stall_ms, busy.nsecsElapsed() / 1e6);
        ::usleep(200);
      }
      state.PauseTiming();
      roster->close();
      QApplication::processEvents();
      state.ResumeTiming();
    }
  }
  QElapsedTimer read;
  read.start();
  for (const fs::path& file : character_files(CHARS_DIR()))
    benchmark::DoNotOptimize(read_roster_file(file, config()));
  state.counters["max_stall_ms"] = max_stall_ms;
  state.counters["main_thread_read_ms"] = read.nsecsElapsed() / 1e6;
  std::error_code ec;
  fs::remove_all(dir, ec);
  if (max_stall_ms >= 50) state.SkipWithError("the window stalled 50 ms or more");
}
BENCHMARK(BM_RosterFillsWithoutStalling)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace rolk
