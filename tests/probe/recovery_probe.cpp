// The program as it starts for real, driven without a screen for the recovery test: it starts
// in a given folder, and either edits the character shown and then runs until it is killed, or
// answers the recovery question, prints what it reopened and quits normally.
//   recovery_probe <folder> edit <name>
//   recovery_probe <folder> reopen|discard
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <string>

#include "app/recovery_offer.h"
#include "app/rolk_app.h"
#include "app/startup.h"
#include "config/folders.h"
#include "fake_dialogs.h"

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  QApplication qt(argc, argv);
  rolk::set_exe_dir(argv[1]);
  const std::string mode = argv[2];
  rolk::test::ScopedFakeDialogs fake;
  fake->yes_no_answers = {mode == "reopen", true};
  if (rolk::prepare_startup().exit_status) return 3;
  rolk::ROLKApp window;
  window.autosave().set_delays(100, 500);
  rolk::offer_recovery(window);

  if (mode == "edit" && argc > 3) {
    rolk::CharacterTab* tab = window.active_tab();
    tab->state->char_name->set(argv[3]);
    tab->state->body->set("4");
    return QApplication::exec();  // until killed
  }
  for (const auto& asked : fake->asked)
    std::printf("asked %s|%s|%s\n", qPrintable(asked.kind), qPrintable(asked.title), qPrintable(asked.text));
  for (rolk::CharacterTab* tab : window.tabs())
    std::printf("tab %s|%s|%s\n", tab->tab_label_var->get().c_str(), tab->state->body->get().c_str(),
                tab->file().path().value_or("").c_str());
  std::fflush(stdout);
  return 0;
}
