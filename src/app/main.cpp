#include <malloc.h>

#include <QApplication>
#include <QTimer>
#include <iostream>

#include "app/app_args.h"
#include "app/app_identity.h"
#include "app/app_settings.h"
#include "app/open_files.h"
#include "app/recovery_offer.h"
#include "app/rolk_app.h"
#include "app/single_instance.h"
#include "app/startup.h"
#include "config/config.h"
#include "config/folders.h"
#include "config/house_rules.h"
#include "ui/kit/dialog_scope.h"
#include "ui/kit/dialogs.h"
#include "ui/kit/qt_translations.h"
#include "ui/kit/theme.h"

int main(int argc, char** argv) {
  // Small freed blocks are merged at once instead of waiting in glibc's fast bins: merged in bulk
  // later, they stalled the window for a tenth of a second while a closed tab of thousands of
  // rows was being freed a slice at a time.
  mallopt(M_MXFAST, 0);
  // The command line is read before Qt starts, so --help and --version need no display.
  const auto parsed = rolk::parse_app_args(std::vector<std::string_view>(argv + 1, argv + argc));
  if (const auto* error = std::get_if<std::string>(&parsed)) {
    std::cerr << "ROLK2nd_CharGen: " << *error << "\n" << rolk::app_usage();
    return rolk::EXIT_APP_USAGE;
  }
  const auto& args = std::get<rolk::AppArgs>(parsed);
  if (args.help || args.version) {
    std::cout << (args.help ? rolk::app_help() : rolk::app_version());
    return 0;
  }
  if (args.data_dir) rolk::set_data_dir(*args.data_dir);
  rolk::EarlyStart early;

  QApplication app(argc, argv);
  rolk::apply_app_identity(app);
  // A program already running for these settings takes the files and comes to the front.
  const QString instance = rolk::instance_name(rolk::AppSettings::file_path());
  if (rolk::hand_over_to_running(instance, args.files)) return 0;
  // Files handed over by later starts wait for the window, then open as those named here do.
  rolk::ROLKApp* shown = nullptr;
  std::vector<std::filesystem::path> handed_over;
  const rolk::InstanceServer server(instance, [&shown, &handed_over](const auto& files) {
    if (shown == nullptr) {
      handed_over.insert(handed_over.end(), files.begin(), files.end());
      return;
    }
    rolk::ROLKApp* window = shown;
    window->show_in_front();
    rolk::when_no_dialog(window, [window, files] { rolk::open_character_files(*window, files); });
  });
  // The saved theme already for the questions start-up may ask before the window shows.
  rolk::set_theme(rolk::AppSettings().theme());
  rolk::apply_theme(app);
  const rolk::StartupOutcome outcome = rolk::prepare_startup(early.take_languages());
  if (outcome.exit_status) return *outcome.exit_status;
  rolk::use_qt_translations(rolk::current_lang());
  early.finish();

  rolk::ROLKApp window;
  window.show();
  rolk::complete_window_icon_once_painted(&window);
  handed_over.insert(handed_over.begin(), args.files.begin(), args.files.end());
  if (!handed_over.empty()) {
    // After the recovery question, if one is still open: the files then open beside what it reopened.
    QTimer::singleShot(0, &window, [&window, files = std::move(handed_over)] {
      rolk::when_no_dialog(&window, [&window, files] { rolk::open_character_files(window, files); });
    });
  }
  shown = &window;
  rolk::offer_recovery(window);
  if (outcome.warning) {
    const QString title = QString::fromStdString(outcome.warning_title);
    const QString text = QString::fromStdString(*outcome.warning);
    QTimer::singleShot(200, &window,
                       [&window, title, text] { rolk::dialogs().warning(&window, title, text); });
  }
  rolk::show_startup_notes(window, outcome);
  return QApplication::exec();
}
