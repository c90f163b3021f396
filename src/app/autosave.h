#pragma once
// Keeps a copy of every unsaved character and of an unsaved arsenal in this program's recovery
// session, written a moment after the changes stop (and never later than a fixed time after the
// first of them), so typing never writes on every keystroke. A saved or closed window loses its
// copy at once; a normal end removes the whole session.
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <map>
#include <set>
#include <string>

#include "common/recovery_session.h"

namespace rolk {

class CharacterTab;
class ROLKApp;

class Autosave : public QObject {
 public:
  explicit Autosave(ROLKApp& app);

  // An unsaved tab is written soon; a tab that is clean again (saved, loaded) loses its copy now.
  void tab_changed(CharacterTab* tab);
  // The user closed the tab (after the question): its copy goes.
  void tab_closed(CharacterTab* tab);
  void arsenal_changed();
  // Writes every pending copy at once.
  void write_now();
  // How long the changes must rest before a write, and the longest wait after the first change.
  void set_delays(int quiet_ms, int max_ms);

 private:
  std::string name_of(const CharacterTab* tab);
  void schedule();

  ROLKApp& app_;
  RecoverySession session_;
  std::map<const CharacterTab*, std::string> names_;
  std::set<const CharacterTab*> pending_;
  bool arsenal_pending_ = false;
  int next_id_ = 1;
  QTimer timer_;
  QElapsedTimer first_change_;
  int quiet_ms_ = 3000;
  int max_ms_ = 20000;
};

}  // namespace rolk
