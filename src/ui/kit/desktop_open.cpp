/*
 * Starts xdg-open as a child process and turns its two ways of failing, not starting and ending
 * badly, into one call of the caller's function.
 */
#include "ui/kit/desktop_open.h"

#include <QCoreApplication>
#include <QProcess>
#include <memory>

namespace rolk {

void open_in_desktop(const QString& path, std::function<void()> failed) {
  // Qt's own opening counts as done once xdg-open has started: the outcome is what xdg-open says.
  auto* opener = new QProcess(QCoreApplication::instance());
  auto report = std::make_shared<std::function<void()>>(std::move(failed));
  const auto fail_once = [report] {
    // Emptied before it is called, so a second failure does nothing; an empty function is skipped.
    if (*report) std::exchange(*report, nullptr)();
  };
  QObject::connect(opener, &QProcess::errorOccurred, opener,
                   [opener, fail_once](QProcess::ProcessError error) {
                     // A crash is also followed by finished, whose handler reports and deletes;
                     // after FailedToStart that signal never comes.
                     if (error != QProcess::FailedToStart) return;
                     fail_once();
                     opener->deleteLater();
                   });
  QObject::connect(opener, &QProcess::finished, opener,
                   [opener, fail_once](int code, QProcess::ExitStatus status) {
                     if (status != QProcess::NormalExit || code != 0) fail_once();
                     opener->deleteLater();
                   });
  opener->setProcessChannelMode(QProcess::ForwardedChannels);
  opener->start("xdg-open", {path});
}

}  // namespace rolk
