// A key typed in a character's name with 1, 30 and 60 tabs open, through the real window under
// the offscreen platform: the name, the tab's label and its button, the status line and the
// figures of the page shown follow each key. A key may take 16 ms at most (one frame); the goal
// is under 2 ms of CPU time whatever the number of tabs (the CPU column):
//   build/release/bin/ui_typing_bench
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QKeyEvent>
#include <cstdlib>
#include <filesystem>

#include "app/rolk_app.h"
#include "config/config.h"
#include "config/config_loader.h"
#include "config/folders.h"
#include "config/languages.h"
#include "ui/kit/theme.h"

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

}  // namespace
}  // namespace rolk
