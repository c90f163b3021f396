#include "ui/kit/widgets.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVariant>

#include "ui/kit/accessible.h"

namespace rolk {
namespace {

constexpr const char* COMMAND_CONTEXT = "rolk_command";

}  // namespace

Entry* mk_entry(QWidget* parent, const StringVarPtr& var, int width, const QFont& font) {
  auto* entry = new Entry(parent, width);
  entry->setFont(font);
  bind_var(entry, var);
  return entry;
}

IntSpinBox* mk_int_spinbox(QWidget* parent, StringVarPtr var, int width, const QFont& font,
                           std::int64_t lower, std::int64_t upper) {
  auto* spin = new IntSpinBox(parent, lower, upper, width);
  spin->setFont(font);
  spin->set_variable(std::move(var));
  return spin;
}

QPushButton* mk_btn(QWidget* parent, const QString& text, std::function<void()> command, const char* bg,
                    const char* fg, bool small) {
  auto* button = new QPushButton(text, parent);
  button->setCursor(Qt::PointingHandCursor);
  button->setFont(small ? georgia(8) : georgia(10, true));
  set_btn_colors(button, bg, fg);
  set_command(button, std::move(command));
  press_on_enter(button);
  return button;
}

void set_command(QPushButton* button, std::function<void()> command) {
  if (button == nullptr) {
    return;
  }
  // The command's connection hangs on a context object of its own, so replacing it cuts exactly
  // that connection.
  delete button->findChild<QObject*>(COMMAND_CONTEXT, Qt::FindDirectChildrenOnly);
  if (!command) {
    return;
  }
  auto* context = new QObject(button);
  context->setObjectName(COMMAND_CONTEXT);
  QObject::connect(button, &QPushButton::clicked, context, [command = std::move(command)] { command(); });
}

void set_btn_colors(QPushButton* button, const char* bg, const char* fg) {
  if (button == nullptr) {
    return;
  }
  // Theme colours come from the application style sheet through two properties: a style sheet of
  // its own would cost every button a parse and a style of its own.
  const bool shared = sheet_has_button_colour(bg) && sheet_has_button_colour(fg);
  button->setProperty("kitBtn", true);
  button->setProperty("kitBg", shared ? QVariant(QString(bg)) : QVariant());
  button->setProperty("kitFg", shared ? QVariant(QString(fg)) : QVariant());
  const QString own =
      shared ? QString()
             : QString(
                   "QPushButton { background: %1; color: %2; border: none; padding: 3px 8px; }"
                   " QPushButton:hover, QPushButton:pressed { background: %3; color: black; }"
                   " %4 QPushButton:focus:hover, QPushButton:focus:pressed { border-color: black; }")
                   .arg(bg, fg, ACCENT2, focus_mark_rule("QPushButton", 3, 8));
  if (button->styleSheet() != own) {
    button->setStyleSheet(own);
  } else if (button->testAttribute(Qt::WA_WState_Polished)) {
    // Property selectors are matched when a widget is polished.
    button->style()->unpolish(button);
    button->style()->polish(button);
  }
}

QLabel* mk_label(QWidget* parent, const QString& text, const QFont& font, const char* bg, const char* fg) {
  auto* label = new QLabel(text, parent);
  label->setFont(font);
  set_colors(label, bg, fg);
  return label;
}

QCheckBox* mk_check_box(QWidget* parent, const char* bg) {
  auto* box = new QCheckBox(parent);
  QPalette pal = box->palette();
  pal.setColor(QPalette::Window, QColor(bg));
  pal.setColor(QPalette::Base, QColor(CARD));         // the indicator
  pal.setColor(QPalette::Text, QColor(TEXT));         // the tick in it
  pal.setColor(QPalette::Highlight, QColor(ACCENT));  // the keyboard focus frame
  box->setPalette(pal);
  return box;
}

QPushButton* mk_toggle_btn(QWidget* parent, const char* bg, int point_size, int side) {
  auto* button = new QPushButton(parent);
  button->setFont(georgia(point_size));
  button->setCursor(Qt::PointingHandCursor);
  button->setFlat(true);
  button->setStyleSheet(QString("QPushButton { background: %1; color: %2; border: none; text-align: left;"
                                " padding: 1px %3px; }")
                            .arg(bg, TEXT_DIM)
                            .arg(side) +
                        focus_mark_rule("QPushButton", 1, side));
  press_on_enter(button);
  return button;
}

QWidget* mk_row_line(QWidget* parent, QHBoxLayout*& layout, int spacing) {
  auto* w = new QWidget(parent);
  layout = new QHBoxLayout(w);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(spacing);
  return w;
}

int chars_width(const QFont& font, int chars) {
  return QFontMetrics(font).horizontalAdvance(QLatin1Char('0')) * chars;
}

}  // namespace rolk
