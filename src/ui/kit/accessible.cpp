#include "ui/kit/accessible.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <unordered_set>
#include <vector>

#include "ui/kit/qt_text.h"

namespace rolk {
namespace {

// One filter serves every button: Enter or Return without modifiers clicks the button it reaches.
class EnterPresses : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) {
      return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (!enter || mods != Qt::NoModifier || button == nullptr || !button->isEnabled()) {
      return false;
    }
    button->click();
    return true;
  }
};

constexpr const char* WINDOW_ROLE = "rolkWindowRole";

// Qt gives a bare top-level widget the role of a client area; the windows that ask for it answer
// as windows.
QAccessibleInterface* window_interface(const QString& /*class_name*/, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (widget == nullptr || !widget->isWindow() || !widget->property(WINDOW_ROLE).isValid()) return nullptr;
  return new QAccessibleWidget(widget, static_cast<QAccessible::Role>(widget->property(WINDOW_ROLE).toInt()));
}

EnterPresses* enter_presses() {
  static auto* filter = new EnterPresses;  // lives for the process, like the application
  return filter;
}

}  // namespace

QString spoken_caption(const QString& caption) {
  QString text = caption.trimmed();
  if (text.endsWith(':') || text.endsWith(QChar(0xFF1A))) {
    text.chop(1);
  }
  return text.trimmed();
}

void set_accessible_name(QWidget* field, const QString& name) {
  if (field == nullptr) {
    return;
  }
  // Pooled rows are renamed on every rebuild; an unchanged name costs no accessibility event.
  if (field->accessibleName() == name) {
    return;
  }
  field->setAccessibleName(name);
  if (auto* spin = qobject_cast<QAbstractSpinBox*>(field)) {
    if (auto* edit = spin->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly)) {
      edit->setAccessibleName(name);
    }
  }
}

void set_description(QWidget* widget, const QString& text) {
  if (widget == nullptr) {
    return;
  }
  if (widget->toolTip() != text) {
    widget->setToolTip(text);
  }
  if (widget->accessibleDescription() != text) {
    widget->setAccessibleDescription(text);
  }
}

void name_after(QWidget* field, QLabel* caption) {
  if (field == nullptr || caption == nullptr) {
    return;
  }
  // A label with a buddy shows '&' as a keyboard mnemonic: "Equipment & Notes" would lose its
  // ampersand on screen, so such a label only lends its text.
  if (!caption->text().contains('&')) {
    caption->setBuddy(field);
  }
  set_accessible_name(field, spoken_caption(caption->text()));
}

QString entry_field_name(const char* key, const char* fallback, const QString& entry) {
  QString text = ui_text(key, fallback);
  return text.replace("{name}", entry);
}

void name_symbol_button(QAbstractButton* button, const char* key, const char* fallback,
                        const QString& about) {
  if (button == nullptr) {
    return;
  }
  const QString name = ui_text(key, fallback);
  if (button->accessibleName() != name) {
    button->setAccessibleName(name);
  }
  if (button->accessibleDescription() != about) {
    button->setAccessibleDescription(about);
  }
}

bool takes_tab_focus(const QWidget* widget) {
  return widget != nullptr && (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus &&
         widget->focusProxy() == nullptr;
}

namespace {

// The widgets of `block` that Tab stops at, in their present Tab order. The focus chain is a
// ring through every widget of the window, so walking all of it for every list row made filling
// a list quadratic. A block's stops mostly lie in one stretch of the ring, perhaps with other
// widgets of the block between them: that stretch is read from its first stop on. Only when the
// stops lie in several stretches is the ring walked from the block, to keep the stretches in the
// order Tab meets them.
std::vector<QWidget*> tab_stops(QWidget* block) {
  std::vector<QWidget*> stops;
  if (block == nullptr) {
    return stops;
  }
  const QList<QWidget*> inner = block->findChildren<QWidget*>();
  const std::unordered_set<const QWidget*> members(inner.begin(), inner.end());
  const auto in_block = [&members](const QWidget* w) { return members.contains(w); };
  QWidget* first = nullptr;
  int stretches = 0;
  for (QWidget* w : inner) {
    if (!takes_tab_focus(w)) {
      continue;
    }
    // Back over the block's other widgets to the stop before, if it is the block's.
    const QWidget* before = w->previousInFocusChain();
    while (before != w && in_block(before) && !takes_tab_focus(before)) {
      before = before->previousInFocusChain();
    }
    if (!in_block(before)) {
      first = w;
      ++stretches;
    }
  }
  if (stretches == 0) {
    return stops;
  }
  QWidget* start = stretches == 1 ? first : block;
  QWidget* w = start;
  do {
    if (in_block(w) && takes_tab_focus(w)) {
      stops.push_back(w);
    }
    w = w->nextInFocusChain();
  } while (w != nullptr && w != start && (stretches != 1 || in_block(w)));
  return stops;
}

}  // namespace

void chain_tab_order_after(QWidget* anchor, QWidget* block) {
  if (!takes_tab_focus(anchor) || block == nullptr || anchor->window() != block->window()) {
    return;
  }
  QWidget* previous = anchor;
  for (QWidget* w : tab_stops(block)) {
    QWidget::setTabOrder(previous, w);
    previous = w;
  }
}

void add_tab_walk_fence(QWidget* row) {
  auto* fence = new QWidget(row);
  fence->setFocusPolicy(Qt::ClickFocus);
  fence->hide();
}

QWidget* last_in_tab_order(QWidget* block) {
  const std::vector<QWidget*> stops = tab_stops(block);
  return stops.empty() ? nullptr : stops.back();
}

void expose_as_window(QWidget* window, QAccessible::Role role) {
  static const bool installed = [] {
    QAccessible::installFactory(window_interface);
    return true;
  }();
  (void)installed;
  window->setProperty(WINDOW_ROLE, static_cast<int>(role));
}

void press_on_enter(QAbstractButton* button) {
  if (button != nullptr) {
    button->installEventFilter(enter_presses());
  }
}

}  // namespace rolk
