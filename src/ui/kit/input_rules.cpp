#include "ui/kit/input_rules.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

#include "ui/kit/scrollable.h"

namespace rolk {
namespace {

// Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y belong to the program's history, which records typing too: a
// text field leaves them to the window's undo and redo commands instead of undoing on its own.
// Ctrl+E, Ctrl+N and Ctrl+P are the window's export, new character and print: a single-line
// field would take them as moves to the end of the line, to the next and the previous line.
// Ctrl with Tab, Page Up or Page Down goes from character to character, even from a text box.
class HistoryKeys : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::ShortcutOverride) {
      return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers mods = key->modifiers();
    const bool ctrl_only = (mods & Qt::ControlModifier) && !(mods & (Qt::AltModifier | Qt::MetaModifier));
    const bool history = key->key() == Qt::Key_Z || key->key() == Qt::Key_Y;
    const bool command = !(mods & Qt::ShiftModifier) &&
                         (key->key() == Qt::Key_E || key->key() == Qt::Key_N || key->key() == Qt::Key_P);
    const bool tabs = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab ||
                      key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown;
    if (ctrl_only && (history || command || tabs)) {
      event->ignore();
      return true;
    }
    return false;
  }
};

HistoryKeys* history_keys() {
  static QPointer<HistoryKeys> keys;
  if (keys == nullptr) {
    keys = new HistoryKeys(QCoreApplication::instance());
  }
  return keys;
}

// Adjusts each widget's focus policy when it is polished, before it is first shown: widgets made
// anywhere (message boxes and file dialogs included) follow the same rules.
class FocusRules : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Polish && watched->isWidgetType()) {
      apply(static_cast<QWidget*>(watched));
    }
    return false;
  }

 private:
  static void apply(QWidget* w) {
    const Qt::FocusPolicy policy = w->focusPolicy();
    if (qobject_cast<QAbstractButton*>(w) != nullptr && (policy & Qt::ClickFocus) != 0) {
      w->setFocusPolicy(Qt::TabFocus);
    } else if ((qobject_cast<QComboBox*>(w) != nullptr || qobject_cast<QAbstractSpinBox*>(w) != nullptr) &&
               policy == Qt::WheelFocus) {
      w->setFocusPolicy(Qt::StrongFocus);
    }
    if (qobject_cast<QLineEdit*>(w) != nullptr || qobject_cast<QAbstractSpinBox*>(w) != nullptr ||
        qobject_cast<QPlainTextEdit*>(w) != nullptr || qobject_cast<QTextEdit*>(w) != nullptr) {
      w->installEventFilter(history_keys());
    }
  }
};

}  // namespace

void drop_focus_within(QWidget* leaving) {
  if (leaving == nullptr) return;
  // While the window is not active (files opened at start-up, before it is shown) no widget has
  // the focus, but the window keeps the field it will give the keys to: that one is dropped too,
  // or typing would go into a field of a hidden tab.
  for (QWidget* focused : {QApplication::focusWidget(), leaving->window()->focusWidget()}) {
    if (focused != nullptr && leaving->isAncestorOf(focused)) focused->clearFocus();
  }
}

void install_input_rules() {
  static QPointer<FocusRules> rules;
  if (rules != nullptr || QCoreApplication::instance() == nullptr) {
    return;
  }
  rules = new FocusRules(QCoreApplication::instance());
  QCoreApplication::instance()->installEventFilter(rules);
  install_wheel_router();
}

}  // namespace rolk
