#include "ui/kit/binders.h"

#include <QAbstractItemModel>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <algorithm>
#include <functional>

#include "ui/kit/entry.h"
#include "ui/kit/qt_text.h"

namespace rolk {
namespace {

// The link between one widget and the variable it shows. It lives as a child of the widget, so
// the widget's destruction removes the watch; it holds the variable, so the variable outlives it.
class VarLink : public QObject {
  Q_OBJECT

 public:
  explicit VarLink(QObject* host) : QObject(host) {}
  ~VarLink() override { drop(); }

  // Watches `var` from now on instead of the previous variable and shows its value at once.
  void point_at(std::shared_ptr<ObservableBase> var, std::function<void()> show_fn) {
    drop();
    var_ = std::move(var);
    show_ = std::move(show_fn);
    id_ = var_->watch([this] { show(); }, this);
    show();
  }

  bool shows(const ObservableBase* var) const { return var_.get() == var; }

  template <typename V>
  V* var() const {
    // Each binder points its link only at variables of the one type it works with.
    return static_cast<V*>(var_.get());
  }

  // Copies the widget into the variable, except while the widget only shows the variable.
  void write(const std::function<void()>& fn) const {
    if (!showing_ && var_) {
      fn();
    }
  }

  // Shows the variable again (after the widget's choices changed).
  void show() {
    if (!var_ || showing_) {
      return;
    }
    showing_ = true;
    show_();
    showing_ = false;
  }

 private:
  void drop() {
    if (var_) {
      var_->unwatch(id_);
    }
    var_.reset();
  }

  std::shared_ptr<ObservableBase> var_;
  std::function<void()> show_;
  WatchId id_ = 0;
  bool showing_ = false;
};

VarLink* find_link(QObject* host) {
  return host == nullptr ? nullptr : host->findChild<VarLink*>(QString(), Qt::FindDirectChildrenOnly);
}

// The host's link; `connect_widget` runs once, when the link is made, to wire the widget's
// change signal to it.
template <typename Connect>
VarLink* link_for(QObject* host, Connect connect_widget) {
  if (VarLink* link = find_link(host)) {
    return link;
  }
  auto* link = new VarLink(host);
  connect_widget(link);
  return link;
}

QString item_value(const QComboBox* combo, int index) {
  const QVariant key = combo->itemData(index, Qt::UserRole);
  return key.isValid() ? key.toString() : combo->itemText(index);
}

int index_of_value(const QComboBox* combo, const QString& value) {
  for (int i = 0; i < combo->count(); ++i) {
    if (item_value(combo, i) == value) {
      return i;
    }
  }
  return -1;
}

// Qt lays out a paragraph as a whole, at about a second per megabyte, each time the box changes
// size; a text past this many bytes would freeze the window. Such a box shows the text's beginning,
// read-only, and the variable keeps the whole text, saved unchanged.
constexpr std::size_t EDITABLE_TEXT_BYTES = 500'000;
constexpr std::size_t PREVIEW_BYTES = 20'000;
// A single-line field lays out its text the same way, and it cuts a text past its maximum length
// (32767 characters), which it would then report as typed. No name or figure comes near this.
constexpr std::size_t EDITABLE_LINE_BYTES = 10'000;
constexpr std::size_t LINE_PREVIEW_BYTES = 200;
constexpr const char* PREVIEW_PROPERTY = "rolk_long_text_preview";

// A single-line preview keeps to one line; a box puts the note in a paragraph of its own.
QString long_text_preview(const std::string& text, std::size_t preview_bytes, bool single_line) {
  std::size_t cut = std::min(preview_bytes, text.size());
  // Never in the middle of a UTF-8 sequence.
  while (cut > 0 && cut < text.size() && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  const auto characters = std::count_if(
      text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
  const QString note = ui_text("note_long_text",
                               "[Too long to edit here: {count} characters. The whole text is kept and saved "
                               "unchanged; its beginning follows.]");
  QString beginning = QString::fromUtf8(text.data(), static_cast<qsizetype>(cut));
  if (single_line) beginning = one_line(beginning);
  return QString(note).replace("{count}", QString::number(characters)) + (single_line ? " " : "\n\n") +
         beginning + QStringLiteral(" …");
}

// Shows `value`, or its preview when it is longer than `limit` bytes: the widget is then
// read-only. Only the read-only state this binder set is lifted again.
template <class Edit>
QString shown_value(Edit* edit, const std::string& value, std::size_t limit, std::size_t preview_bytes,
                    bool single_line) {
  const bool too_long = value.size() > limit;
  if (too_long || edit->property(PREVIEW_PROPERTY).toBool()) {
    edit->setReadOnly(too_long);
    edit->setProperty(PREVIEW_PROPERTY, too_long);
  }
  return too_long ? long_text_preview(value, preview_bytes, single_line) : qstr(value);
}

}  // namespace

void bind_var(QLineEdit* edit, const StringVarPtr& var) {
  if (edit == nullptr) {
    return;
  }
  if (!var) {
    return unbind_var(edit);
  }
  VarLink* link = link_for(edit, [edit](VarLink* l) {
    QObject::connect(edit, &QLineEdit::textChanged, l, [l](const QString& text) {
      l->write([&] { l->var<StringVar>()->set(text.toStdString()); });
    });
  });
  link->point_at(var, [edit, link] {
    const QString text =
        shown_value(edit, link->var<StringVar>()->get(), EDITABLE_LINE_BYTES, LINE_PREVIEW_BYTES, true);
    if (edit->text() != text) {
      edit->setText(text);
      // A text put in from outside (a load, an undo, a pooled row shown again) shows its
      // beginning, as a preview shows its note; an Entry that then gets the focus from the
      // keyboard or the program goes on at the end (see Entry::focusInEvent).
      if (edit->isReadOnly()) {
        edit->setCursorPosition(0);
      } else if (!edit->hasFocus()) {
        edit->setCursorPosition(0);
        if (auto* entry = qobject_cast<Entry*>(edit)) entry->set_shown_from_start();
      }
    }
  });
}

void bind_var(QPlainTextEdit* edit, const StringVarPtr& var) {
  if (edit == nullptr) {
    return;
  }
  if (!var) {
    return unbind_var(edit);
  }
  VarLink* link = link_for(edit, [edit](VarLink* l) {
    QObject::connect(edit, &QPlainTextEdit::textChanged, l, [edit, l] {
      l->write([&] { l->var<StringVar>()->set(edit->toPlainText().toStdString()); });
    });
  });
  link->point_at(var, [edit, link] {
    const QString text =
        shown_value(edit, link->var<StringVar>()->get(), EDITABLE_TEXT_BYTES, PREVIEW_BYTES, false);
    if (edit->toPlainText() != text) {
      edit->setPlainText(text);
    }
  });
}

void bind_var(QCheckBox* box, const BoolVarPtr& var) {
  if (box == nullptr) {
    return;
  }
  if (!var) {
    return unbind_var(box);
  }
  VarLink* link = link_for(box, [box](VarLink* l) {
    QObject::connect(box, &QCheckBox::toggled, l,
                     [l](bool on) { l->write([&] { l->var<BoolVar>()->set(on); }); });
  });
  link->point_at(var, [box, link] {
    const bool on = link->var<BoolVar>()->get();
    if (box->isChecked() != on) {
      box->setChecked(on);
    }
  });
}

void bind_var(QComboBox* combo, const StringVarPtr& var) {
  if (combo == nullptr) {
    return;
  }
  if (!var) {
    return unbind_var(combo);
  }
  VarLink* link = link_for(combo, [combo](VarLink* l) {
    QObject::connect(combo, &QComboBox::activated, l, [combo, l](int index) {
      if (index >= 0) {
        l->write([&] { l->var<StringVar>()->set(item_value(combo, index).toStdString()); });
      }
    });
    // A list filled or emptied after binding selects an item of its own accord: show the
    // variable again rather than let that choice stand.
    QAbstractItemModel* model = combo->model();
    QObject::connect(model, &QAbstractItemModel::rowsInserted, l, [l] { l->show(); });
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, l, [l] { l->show(); });
    QObject::connect(model, &QAbstractItemModel::modelReset, l, [l] { l->show(); });
    QObject::connect(model, &QAbstractItemModel::dataChanged, l, [l] { l->show(); });
  });
  link->point_at(var, [combo, link] {
    const int index = index_of_value(combo, qstr(link->var<StringVar>()->get()));
    if (combo->currentIndex() != index) {
      combo->setCurrentIndex(index);
    }
  });
}

void bind_radios(const RadioChoices& choices, const StringVarPtr& var) {
  if (choices.empty() || choices.front().first == nullptr) {
    return;
  }
  QRadioButton* first = choices.front().first;
  if (!var) {
    return unbind_var(first);
  }
  QButtonGroup* group = first->group();
  if (find_link(group) == nullptr) {
    QObject* owner = first->parentWidget() != nullptr ? static_cast<QObject*>(first->parentWidget()) : first;
    group = new QButtonGroup(owner);
  }
  // The keys are stored on the buttons, so re-binding may also change them.
  for (const auto& [button, key] : choices) {
    if (button == nullptr) {
      continue;
    }
    button->setProperty("rolk_key", qstr(key));
    if (button->group() != group) {
      group->addButton(button);
    }
  }
  VarLink* link = link_for(group, [group](VarLink* l) {
    QObject::connect(group, &QButtonGroup::buttonToggled, l, [l](QAbstractButton* button, bool on) {
      if (on) {
        l->write([&] { l->var<StringVar>()->set(button->property("rolk_key").toString().toStdString()); });
      }
    });
  });
  link->point_at(var, [group, link] {
    const QString key = qstr(link->var<StringVar>()->get());
    QAbstractButton* match = nullptr;
    for (QAbstractButton* b : group->buttons()) {
      if (b->property("rolk_key").toString() == key) {
        match = b;
      }
    }
    if (match != nullptr) {
      if (!match->isChecked()) {
        match->setChecked(true);
      }
    } else if (QAbstractButton* checked = group->checkedButton()) {
      // An exclusive group refuses to uncheck its last button; lift that for a moment.
      group->setExclusive(false);
      checked->setChecked(false);
      group->setExclusive(true);
    }
  });
}

void unbind_var(QObject* widget) {
  if (auto* radio = qobject_cast<QRadioButton*>(widget);
      radio != nullptr && find_link(radio->group()) != nullptr) {
    delete find_link(radio->group());
    return;
  }
  delete find_link(widget);
}

QWidget* bound_widget(const QObject* root, const ObservableBase* var) {
  if (root == nullptr || var == nullptr) {
    return nullptr;
  }
  for (VarLink* link : root->findChildren<VarLink*>()) {
    if (link->shows(var)) {
      if (auto* widget = qobject_cast<QWidget*>(link->parent())) {
        return widget;
      }
      if (auto* group = qobject_cast<QButtonGroup*>(link->parent())) {
        return group->checkedButton();
      }
    }
  }
  return nullptr;
}

}  // namespace rolk

#include "binders.moc"
