#pragma once
// Keeps a copy of every unsaved character and of an unsaved arsenal in this program's recovery
// session, written a moment after the changes stop (and never later than a fixed time after the
// first of them), so typing never writes on every keystroke. A saved or closed window loses its
// copy at once; a normal end removes the whole session.
//
// A copy that cannot be written (a full disk, a blocked recovery folder, a character whose
// document cannot be built) is said aloud: once in a message box, and in every tab's navigation
// bar until copies are written again. It is tried again after the next change.
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/recovery_session.h"

namespace rolk {

class CharacterTab;
class RememberedFile;
class ROLKApp;

class Autosave : public QObject {
 public:
  explicit Autosave(ROLKApp& app);
  // A normal end: sessions taken over with replace() go as well.
  ~Autosave() override;

  // An unsaved tab is written soon; a tab that is clean again (saved, loaded) loses its copy now.
  void tab_changed(CharacterTab* tab);
  // The user closed the tab (after the question): its copy goes.
  void tab_closed(CharacterTab* tab);
  void arsenal_changed();
  // Writes every pending copy at once. True when none failed.
  bool write_now();
  // How long the changes must rest before a write, and the longest wait after the first change.
  void set_delays(int quiet_ms, int max_ms);
  // Takes over the sessions from which `documents` were reopened: those documents are removed
  // once every copy is written in this program's session and read back, or at a normal end.
  // Until then the sessions stay locked, so no other program offers them.
  void replace(std::vector<AbandonedSession> sessions, std::vector<std::filesystem::path> documents);
  // The message shown while copies cannot be written, empty otherwise.
  const QString& failure_notice() const { return notice_; }

 private:
  std::string name_of(const CharacterTab* tab);
  void schedule();
  void write(const std::string& name, const std::function<std::string()>& document,
             const RememberedFile& file);
  void drop(const std::string& name);
  // Shows a new failure, or clears the message once none is left.
  void report();
  void remove_replaced();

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
  // Why each copy that could not be written failed, by copy name.
  std::map<std::string, std::string> failures_;
  QString notice_;
  std::vector<AbandonedSession> replaced_;
  std::vector<std::filesystem::path> replaced_documents_;
};

}  // namespace rolk
