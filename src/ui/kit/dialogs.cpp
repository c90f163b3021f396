/*
 * Shows message boxes and file dialogs with Qt widgets and marks a dialog as running while it is
 * up. A call through dialogs() enters CountedDialogs, which opens a DialogScope and hands the call
 * to the object current() holds: a QtDialogs, or what set_dialogs() installed. Notices and yes/no
 * questions go through message_box(), which picks a plain or a scrolling box by the height of the
 * text. Boxes with buttons of their own are built in place, and saving and opening share
 * run_file_dialog(). A parent can be deleted during a run, so a dialog is read afterwards only
 * once it is known to have survived.
 */
#include "ui/kit/dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "ui/kit/dialog_scope.h"
#include "ui/kit/pdf_support.h"
#include "ui/kit/qt_text.h"

namespace rolk {
namespace {

// How wide the text of a scrolling message box is, in pixels.
constexpr int LONG_TEXT_WIDTH = 480;

// Made on first use and returned by reference, so set_dialogs() can swap the object while callers
// keep the same Dialogs& from dialogs().
std::unique_ptr<Dialogs>& current() {
  static std::unique_ptr<Dialogs> instance = std::make_unique<QtDialogs>();
  return instance;
}

// What the program calls: each dialog, the Qt one or a test's, runs inside a DialogScope.
class CountedDialogs final : public Dialogs {
 public:
  // The scope outlives the forwarded call, so dialog_running() is true even for a replacement that
  // shows no window. With QtDialogs the depth goes to 1 here and to 2 in HeldDialog::exec; put-off
  // actions are scheduled only when this outer scope brings it back to 0. A new method of Dialogs
  // needs the same wrapper.
  bool ask_yes_no(QWidget* parent, const QString& title, const QString& text) override {
    const DialogScope scope;
    return current()->ask_yes_no(parent, title, text);
  }
  bool ask_yes_no_warning(QWidget* parent, const QString& title, const QString& text) override {
    const DialogScope scope;
    return current()->ask_yes_no_warning(parent, title, text);
  }
  int ask_choice(QWidget* parent, const QString& title, const QString& text,
                 const QStringList& answers) override {
    const DialogScope scope;
    return current()->ask_choice(parent, title, text, answers);
  }
  void info(QWidget* parent, const QString& title, const QString& text) override {
    const DialogScope scope;
    current()->info(parent, title, text);
  }
  void warning(QWidget* parent, const QString& title, const QString& text) override {
    const DialogScope scope;
    current()->warning(parent, title, text);
  }
  void error(QWidget* parent, const QString& title, const QString& text) override {
    const DialogScope scope;
    current()->error(parent, title, text);
  }
  std::optional<QString> save_file(QWidget* parent, const FileDialogRequest& request) override {
    const DialogScope scope;
    return current()->save_file(parent, request);
  }
  std::optional<QString> open_file(QWidget* parent, const FileDialogRequest& request) override {
    const DialogScope scope;
    return current()->open_file(parent, request);
  }
  std::optional<QString> choose_folder(QWidget* parent, const FileDialogRequest& request) override {
    const DialogScope scope;
    return current()->choose_folder(parent, request);
  }
  bool info_offer_open(QWidget* parent, const QString& title, const QString& text) override {
    const DialogScope scope;
    return current()->info_offer_open(parent, title, text);
  }
  // QtDialogs::print_setup opens no scope itself, so this one is what marks the print dialog as
  // running.
  bool print_setup(QWidget* parent, QPrinter& printer) override {
    const DialogScope scope;
    return current()->print_setup(parent, printer);
  }
};

// Every dialog below is made on the heap and held by a HeldDialog: a parent deleted while it
// shows takes it along instead of freeing a dialog on this stack.
std::optional<QString> run_file_dialog(QWidget* parent, const FileDialogRequest& request, bool saving) {
  HeldDialog<QFileDialog> dialog(new QFileDialog(parent, request.title));
  dialog->setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // AnyFile lets the user name a file that does not exist yet; ExistingFile refuses such a name.
  dialog->setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (request.initial_dir) dialog->setDirectory(*request.initial_dir);
  if (!request.initial_file.isEmpty()) dialog->selectFile(request.initial_file);
  if (!request.default_suffix.isEmpty()) dialog->setDefaultSuffix(request.default_suffix);
  if (!request.filters.isEmpty()) dialog->setNameFilters(request.filters);
  // The order of the tests matters: exec() gives Rejected when the parent took the dialog along,
  // and the second test, which uses the dialog, is then skipped.
  if (dialog.exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return std::nullopt;
  return dialog->selectedFiles().front();
}

// Whether `text` would make a message box taller than half the screen.
bool too_tall(QWidget* parent, const QString& text) {
  const QScreen* screen = parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
  if (screen == nullptr) return false;
  const QFontMetrics metrics(QApplication::font("QMessageBox"));
  // The rectangle is made far taller than any screen so that only the width limits the layout.
  // With 1000 pixels of available height the limit is 500: a text 500 high still gets the plain
  // box, one 501 high the scrolling one.
  const QRect bounds = metrics.boundingRect(QRect(0, 0, LONG_TEXT_WIDTH, 1 << 20), Qt::TextWordWrap, text);
  return bounds.height() > screen->availableGeometry().height() / 2;
}

// A message box whose text scrolls, for a text too tall for the screen (a list of many files):
// its buttons stay on the screen. Returns the button pressed.
QMessageBox::StandardButton scrolling_box(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                          const QString& text, QMessageBox::StandardButtons buttons) {
  HeldDialog<QDialog> held(new QDialog(parent));
  // Valid only until the run ends, since the parent may delete the dialog during it; nothing after
  // held.exec() may use it or its children.
  QDialog& dialog = *held.get();
  dialog.setWindowTitle(title);
  auto* layout = new QVBoxLayout(&dialog);
  auto* row = new QHBoxLayout;
  layout->addLayout(row);
  auto* mark = new QLabel(&dialog);
  mark->setPixmap(QMessageBox::standardIcon(icon));
  row->addWidget(mark, 0, Qt::AlignTop);
  auto* scroll = new QScrollArea(&dialog);
  scroll->setObjectName("messageScroll");
  // The label follows the width of the scroll area, so its text wraps there; with the horizontal
  // bar off, a wider label would be cut.
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* label = new QLabel(text);
  label->setObjectName("messageText");
  label->setWordWrap(true);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // The scroll area takes ownership of the label, which was made without a parent.
  scroll->setWidget(label);
  row->addWidget(scroll, 1);
  // Standard buttons have the same values in both classes.
  auto* box = new QDialogButtonBox(QDialogButtonBox::StandardButtons(buttons.toInt()), &dialog);
  // The pressed button's own value becomes the dialog's result, which held.exec() returns: Yes
  // ends the run with the value of QMessageBox::Yes.
  QObject::connect(box, &QDialogButtonBox::clicked, &dialog,
                   [dialog = &dialog, box](QAbstractButton* b) { dialog->done(box->standardButton(b)); });
  layout->addWidget(box);
  const QScreen* screen = parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
  // There is a screen here: too_tall() answers false without one, and message_box() then does not
  // come this way.
  const int room = screen->availableGeometry().height() / 2;
  const int bar = scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  // Room for the vertical scroll bar is added, so the text keeps the full width its height is
  // computed for.
  scroll->setMinimumWidth(LONG_TEXT_WIDTH + bar);
  scroll->setFixedHeight(std::min(room, label->heightForWidth(LONG_TEXT_WIDTH)));
  const int pressed = held.exec();
  // Escape, the window's close button and a deleted parent all end as Rejected, which callers see
  // as NoButton.
  return pressed == QDialog::Rejected ? QMessageBox::NoButton
                                      : static_cast<QMessageBox::StandardButton>(pressed);
}

// A message box of the usual kind, or a scrolling one for a text too tall for the screen.
QMessageBox::StandardButton message_box(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                        const QString& text, QMessageBox::StandardButtons buttons) {
  // The break points go in before measuring, so the height is that of the text really shown.
  const QString shown = breakable(text);
  if (too_tall(parent, shown)) return scrolling_box(parent, icon, title, shown, buttons);
  HeldDialog<QMessageBox> box(new QMessageBox(icon, title, shown, buttons, parent));
  const int pressed = box.exec();
  return box.get() != nullptr ? static_cast<QMessageBox::StandardButton>(pressed) : QMessageBox::NoButton;
}

}  // namespace

QString breakable(const QString& text, int run) {
  // A run of zero or less means no breaking, and must leave here because the reserve below divides
  // by it.
  if (run <= 0 || text.size() <= run) return text;
  QString out;
  out.reserve(text.size() + text.size() / run);
  int since_space = 0;
  for (const QChar c : text) {
    if (c.isSpace()) {
      since_space = 0;
    } else if (since_space >= run && !c.isLowSurrogate() && !c.isMark()) {  // never inside a character
      out += QChar(0x200B);
      since_space = 0;
    }
    out += c;
    if (!c.isSpace()) ++since_space;
  }
  return out;
}

QString file_filter(const char* key, const char* fallback, const char* patterns) {
  return ui_text(key, fallback) + " (" + patterns + ")";
}

Dialogs& dialogs() {
  static CountedDialogs counted;
  return counted;
}

std::unique_ptr<Dialogs> set_dialogs(std::unique_ptr<Dialogs> replacement) {
  auto previous = std::move(current());
  // The slot was emptied by the move above and is filled again at once, as the wrapper calls
  // through it without a null check. The caller owns the returned object and can pass it back to
  // reinstall it.
  current() = replacement ? std::move(replacement) : std::make_unique<QtDialogs>();
  return previous;
}

bool QtDialogs::ask_yes_no(QWidget* parent, const QString& title, const QString& text) {
  // Only Yes counts as consent; No and a box closed without an answer both give false.
  return message_box(parent, QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No) ==
         QMessageBox::Yes;
}

bool QtDialogs::ask_yes_no_warning(QWidget* parent, const QString& title, const QString& text) {
  return message_box(parent, QMessageBox::Warning, title, text, QMessageBox::Yes | QMessageBox::No) ==
         QMessageBox::Yes;
}

int QtDialogs::ask_choice(QWidget* parent, const QString& title, const QString& text,
                          const QStringList& answers) {
  HeldDialog<QMessageBox> box(
      new QMessageBox(QMessageBox::Warning, title, breakable(text), QMessageBox::NoButton, parent));
  // Kept in the order of `answers`, so a button's position is the index to return: the second of
  // three answers gives 1.
  std::vector<QAbstractButton*> buttons;
  for (const QString& answer : answers) buttons.push_back(box->addButton(answer, QMessageBox::AcceptRole));
  // Escape and the window's close button then count as Cancel, which is not in `buttons` and so
  // gives -1.
  box->setEscapeButton(box->addButton(QMessageBox::Cancel));
  box.exec();
  // Must come before the search: the buttons were deleted together with the box.
  if (box.get() == nullptr) return -1;
  const auto chosen = std::find(buttons.begin(), buttons.end(), box->clickedButton());
  return chosen == buttons.end() ? -1 : static_cast<int>(chosen - buttons.begin());
}

bool QtDialogs::info_offer_open(QWidget* parent, const QString& title, const QString& text) {
  HeldDialog<QMessageBox> box(
      new QMessageBox(QMessageBox::Information, title, breakable(text), QMessageBox::Ok, parent));
  QPushButton* open = box->addButton(ui_text("btn_open_file", "Open"), QMessageBox::ActionRole);
  // Enter then dismisses the notice; opening the file takes a deliberate choice.
  box->setDefaultButton(QMessageBox::Ok);
  box.exec();
  // The null test comes first because `open` belongs to the box and is gone with it.
  return box.get() != nullptr && box->clickedButton() == open;
}

bool QtDialogs::print_setup(QWidget* parent, QPrinter& printer) {
  return pdf_support().run_print_dialog(parent, printer);
}

void QtDialogs::info(QWidget* parent, const QString& title, const QString& text) {
  // The button pressed is ignored: a notice has no answer to pass on.
  message_box(parent, QMessageBox::Information, title, text, QMessageBox::Ok);
}

void QtDialogs::warning(QWidget* parent, const QString& title, const QString& text) {
  message_box(parent, QMessageBox::Warning, title, text, QMessageBox::Ok);
}

void QtDialogs::error(QWidget* parent, const QString& title, const QString& text) {
  message_box(parent, QMessageBox::Critical, title, text, QMessageBox::Ok);
}

std::optional<QString> QtDialogs::save_file(QWidget* parent, const FileDialogRequest& request) {
  return run_file_dialog(parent, request, true);
}

std::optional<QString> QtDialogs::open_file(QWidget* parent, const FileDialogRequest& request) {
  return run_file_dialog(parent, request, false);
}

std::optional<QString> QtDialogs::choose_folder(QWidget* parent, const FileDialogRequest& request) {
  HeldDialog<QFileDialog> dialog(new QFileDialog(parent, request.title));
  // Directory mode makes the selection a folder; ShowDirsOnly below has effect only in this mode.
  dialog->setFileMode(QFileDialog::Directory);
  dialog->setOption(QFileDialog::ShowDirsOnly);
  if (request.initial_dir) dialog->setDirectory(*request.initial_dir);
  if (dialog.exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return std::nullopt;
  return dialog->selectedFiles().front();
}

}  // namespace rolk
