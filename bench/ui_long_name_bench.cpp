// Loading a character whose name is 60 MB (inside the 64 MB file limit) into a shown main window:
// the file read and parsed, the name field and the tab button showing it, until the window has
// handled every event. The name field and the tab button show a bounded text, so this stays far
// from the seconds a layout of the whole name took. Counters: the tab button's width and height
// change against a normal long name (both must stay 0; the run fails otherwise).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QPushButton>
#include <filesystem>
#include <memory>
#include <string>

#include "app/rolk_app.h"
#include "common/files.h"
#include "config/config_loader.h"
#include "config/folders.h"
#include "model/document.h"
#include "ui/kit/theme.h"

namespace rolk {
namespace {

namespace fs = std::filesystem;

void start_qt() {
  static std::unique_ptr<QApplication> app = [] {
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "ui_long_name_bench";
    static char* argv[] = {name, nullptr};
    auto a = std::make_unique<QApplication>(argc, argv);
    apply_theme(*a);
    set_config(build_config_from_file(std::string(ROLK_SOURCE_DATA_DIR) + "/rolk2nd_config_eng.toml", "eng"));
    return a;
  }();
}

QSize load(ROLKApp& app, const fs::path& file) {
  if (!app.active_tab()->document().load_file(QString::fromStdString(file.string()))) return {};
  QApplication::processEvents();
  return app.findChild<QPushButton*>("tabButton0")->sizeHint();
}

void BM_LoadSixtyMegabyteName(benchmark::State& state) {
  start_qt();
  const fs::path dir = fs::temp_directory_path() / ("rolk_long_name_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  set_exe_dir(dir);
  const fs::path normal = dir / "normal.json";
  const fs::path huge = dir / "huge.json";
  write_file_atomic(normal,
                    document_text(Json{{"name", "Kestrel of the Long Road Kestrel of the Long Road "}}));
  std::string name;
  name.reserve(60u << 20);
  while (name.size() < (60u << 20)) name += "Kestrel of the Long Road ";
  write_file_atomic(huge, document_text(Json{{"name", std::move(name)}}));
  {
    ROLKApp app;
    app.resize(1260, 760);
    app.show();
    QApplication::processEvents();
    const QSize expected = load(app, normal);
    QSize shown;
    for (auto _ : state) {
      shown = load(app, huge);
      state.PauseTiming();
      load(app, normal);
      state.ResumeTiming();
    }
    state.counters["tab_width_change"] = shown.width() - expected.width();
    state.counters["tab_height_change"] = shown.height() - expected.height();
    if (shown != expected) state.SkipWithError("the tab button changed its size");
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_LoadSixtyMegabyteName)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
}  // namespace rolk
