#pragma once
// One program per user and settings file: a second start (a double click on a character file in
// the file manager) hands its files to the program already running, which opens them and comes
// to the front, and ends. Two programs then never overwrite each other's settings and recent
// files. A portable copy or another --data-dir keeps its own settings, so it runs as its own.
#include <QObject>
#include <QString>
#include <filesystem>
#include <functional>
#include <vector>

class QLocalServer;

namespace rolk {

// The name the running program answers under: per user and per settings file.
QString instance_name(const QString& settings_file);

// Gives `files` (made absolute) to the program answering under `name`. True when one took them;
// false at once where none runs, and after `timeout_ms` where one does not answer.
bool hand_over_to_running(const QString& name, const std::vector<std::filesystem::path>& files,
                          int timeout_ms = 3000);

// The running program's end: answers under `name` and calls `open` with the files of each
// later start. Taking over the name of a program that ended without giving it back.
class InstanceServer : public QObject {
  Q_OBJECT

 public:
  using Opener = std::function<void(const std::vector<std::filesystem::path>& files)>;
  InstanceServer(const QString& name, Opener open, QObject* parent = nullptr);
  // Whether it answers (another program may have taken the name first).
  bool listening() const;

 private:
  void take_connection();
  QLocalServer* server_;
  Opener open_;
};

}  // namespace rolk
