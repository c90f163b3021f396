#pragma once
// Every message box and file dialog of the program goes through this seam, so tests can answer
// them with a scripted fake instead of blocking on a modal window.
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QPrinter;
class QWidget;

namespace rolk {

struct FileDialogRequest {
  QString title;
  std::optional<QString> initial_dir;  // no value: wherever the toolkit opens by default
  QString initial_file;
  QString default_suffix;  // without the dot, e.g. "json"
  QStringList filters;     // "Character files (*.json)", "All files (*)"
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  virtual bool ask_yes_no(QWidget* parent, const QString& title, const QString& text) = 0;
  // A yes/no question before something that cannot be undone: shown with a warning icon.
  virtual bool ask_yes_no_warning(QWidget* parent, const QString& title, const QString& text) = 0;
  // A question with several answers, one button each, and Cancel: the index of the answer
  // chosen, or -1 when cancelled. Shown with a warning icon.
  virtual int ask_choice(QWidget* parent, const QString& title, const QString& text,
                         const QStringList& answers) = 0;
  virtual void info(QWidget* parent, const QString& title, const QString& text) = 0;
  virtual void warning(QWidget* parent, const QString& title, const QString& text) = 0;
  virtual void error(QWidget* parent, const QString& title, const QString& text) = 0;
  // The chosen path, or no value when the user cancelled.
  virtual std::optional<QString> save_file(QWidget* parent, const FileDialogRequest& request) = 0;
  virtual std::optional<QString> open_file(QWidget* parent, const FileDialogRequest& request) = 0;
  // An existing folder (the request's title and initial folder only), or no value when cancelled.
  virtual std::optional<QString> choose_folder(QWidget* parent, const FileDialogRequest& request) = 0;
  // A notice with "Open" beside OK; true when the user chose Open.
  virtual bool info_offer_open(QWidget* parent, const QString& title, const QString& text) = 0;
  // The platform's print dialog, which sets up `printer`; false when the user cancelled.
  virtual bool print_setup(QWidget* parent, QPrinter& printer) = 0;
};

// The dialogs in force: the Qt ones unless a test installed another.
Dialogs& dialogs();
// Installs `replacement` (nullptr restores the Qt dialogs); returns the previous one.
std::unique_ptr<Dialogs> set_dialogs(std::unique_ptr<Dialogs> replacement);

// A file dialog's filter in the language in force: the UI text of `key` (`fallback`) and the
// file name patterns, "ROLK Character (*.json)". A "{patterns}" left to translators could break.
QString file_filter(const char* key, const char* fallback, const char* patterns);

// `text` with an invisible break opportunity (a zero-width space) after every `run` characters of
// a longer run without white space: a message box wraps a long name or path there instead of
// growing wider than the screen. Shorter words are left as they are.
QString breakable(const QString& text, int run = 40);

class QtDialogs : public Dialogs {
 public:
  bool ask_yes_no(QWidget* parent, const QString& title, const QString& text) override;
  bool ask_yes_no_warning(QWidget* parent, const QString& title, const QString& text) override;
  int ask_choice(QWidget* parent, const QString& title, const QString& text,
                 const QStringList& answers) override;
  void info(QWidget* parent, const QString& title, const QString& text) override;
  void warning(QWidget* parent, const QString& title, const QString& text) override;
  void error(QWidget* parent, const QString& title, const QString& text) override;
  std::optional<QString> save_file(QWidget* parent, const FileDialogRequest& request) override;
  std::optional<QString> open_file(QWidget* parent, const FileDialogRequest& request) override;
  std::optional<QString> choose_folder(QWidget* parent, const FileDialogRequest& request) override;
  bool info_offer_open(QWidget* parent, const QString& title, const QString& text) override;
  bool print_setup(QWidget* parent, QPrinter& printer) override;
};

}  // namespace rolk
