#include "ui/kit/input_rules.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QPointer>

#include "ui/kit/scrollable.h"

namespace rolk {
namespace {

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
  }
};

}  // namespace

void drop_focus_within(QWidget* leaving) {
  QWidget* focused = QApplication::focusWidget();
  if (leaving != nullptr && focused != nullptr && leaving->isAncestorOf(focused)) focused->clearFocus();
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
