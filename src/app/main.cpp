#include <QApplication>
#include <QTimer>
#include <iostream>

#include "app/app_args.h"
#include "app/app_identity.h"
#include "app/open_files.h"
#include "app/recovery_offer.h"
#include "app/rolk_app.h"
#include "app/startup.h"
#include "config/folders.h"
#include "config/house_rules.h"
#include "ui/kit/dialog_scope.h"
#include "ui/kit/dialogs.h"
#include "ui/kit/theme.h"

int main(int argc, char** argv) {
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
  rolk::apply_theme(app);
  const rolk::StartupOutcome outcome = rolk::prepare_startup(early.take_languages());
  if (outcome.exit_status) return *outcome.exit_status;
  early.finish();

  rolk::ROLKApp window;
  window.show();
  rolk::complete_window_icon_once_painted(&window);
  if (!args.files.empty()) {
    // After the recovery question, if one is still open: the files then open beside what it reopened.
    QTimer::singleShot(0, &window, [&window, &args] {
      rolk::when_no_dialog(&window, [&window, &args] { rolk::open_character_files(window, args.files); });
    });
  }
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
