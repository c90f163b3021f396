// The first scroll through a long list, as a player meets it: a character of N attributes loaded
// into a tab of the shown window, then the wheel turned notch by notch over the attributes list
// until its end, each notch followed by what the event loop does for it (the rows coming into
// view built, laid out and painted). Reports the main thread's CPU time per notch: its median,
// 95th percentile and maximum. A frame at 60 fps is 16 ms:
//   build/release/bin/ui_scroll_bench
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/rolk_app.h"
#include "config/config.h"
#include "config/config_loader.h"
#include "config/folders.h"
#include "config/languages.h"
#include "model/character_document.h"
#include "model/document.h"
#include "ui/character_tab.h"
#include "ui/kit/dialogs.h"
#include "ui/kit/scrollable.h"
#include "ui/kit/theme.h"
#include "ui_bench_support.h"

namespace rolk {
namespace {

namespace fs = std::filesystem;

using OpeningDialogs = bench::AnsweringDialogs;

OpeningDialogs* answers = nullptr;

fs::path start_program() {
  static const fs::path dir = [] {
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "ui_scroll_bench";
    static char* argv[] = {name, nullptr};
    // Never destroyed: its end would come after that of the statics its widgets use.
    auto* app = new QApplication(argc, argv);
    apply_theme(*app);
    static const fs::path d = fs::temp_directory_path() / ("rolk_scroll_" + std::to_string(::getpid()));
    fs::create_directories(d);
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(d, ignored);
    });
    set_exe_dir(d);
    fs::create_directories(CONFIG_DIR());
    fs::copy_file(fs::path(ROLK_SOURCE_DATA_DIR) / "rolk2nd_config_eng.toml",
                  CONFIG_DIR() / "rolk2nd_config_eng.toml", fs::copy_options::overwrite_existing);
    set_LANGS(available_langs());
    apply_lang("eng");
    auto owned = std::make_unique<OpeningDialogs>();
    answers = owned.get();
    set_dialogs(std::move(owned));
    return d;
  }();
  return dir;
}

// A character of `rows` attributes, written where the next Load finds it.
void offer_attributes(std::size_t rows) {
  const auto state = CharacterState::create(config(), [] {});
  const auto cfg = config();
  for (std::size_t i = 0; i < rows; ++i) {
    const CostedRow& row = cfg->ATTRIBUTES[i % cfg->ATTRIBUTES.size()];
    state->attributes.push_back(
        std::make_shared<LevelledEntry>(row.key, row.costs->front(), std::to_string(1 + i % 5)));
  }
  const fs::path file = start_program() / ("attributes_" + std::to_string(rows) + ".json");
  std::ofstream(file, std::ios::binary) << document_text(to_dict(*state));
  answers->open_path = QString::fromStdString(file.string());
}

using bench::thread_cpu_ms;

void turn_wheel(QWidget* viewport) {
  const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
  QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(viewport, &wheel);
}

void BM_FirstScroll(benchmark::State& s) {
  const auto rows = static_cast<std::size_t>(s.range(0));
  start_program();
  offer_attributes(rows);
  std::vector<double> steps;
  for (auto _ : s) {
    s.PauseTiming();
    ROLKApp app;
    app.resize(1400, 860);
    app.show();
    app.active_tab()->document().load();
    app.active_tab()->show_page(1);
    QApplication::processEvents();
    auto* region = app.active_tab()->findChild<ScrollRegion*>("listRegion");
    QScrollBar* bar = region->verticalScrollBar();
    s.ResumeTiming();
    steps.clear();
    while (bar->value() < bar->maximum()) {
      const double start = thread_cpu_ms();
      turn_wheel(region->viewport());
      QApplication::processEvents();
      steps.push_back(thread_cpu_ms() - start);
    }
  }
  if (steps.empty()) {
    s.SkipWithError("the list did not scroll");
    return;
  }
  std::sort(steps.begin(), steps.end());
  const auto at = [&](double q) {
    return steps[static_cast<std::size_t>(q * static_cast<double>(steps.size() - 1))];
  };
  s.counters["notches"] = static_cast<double>(steps.size());
  s.counters["p50_ms"] = at(0.5);
  s.counters["p95_ms"] = at(0.95);
  s.counters["max_ms"] = steps.back();
  s.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_FirstScroll)->Arg(1000)->Arg(5000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rolk
