/*
 * Replaces the combo box's own popup with a search field above a filtered list. Each choice is
 * stored with a folded name; typed text is folded the same way and narrows a proxy model laid over
 * the combo box's model. The popup is built on first opening and reused, so each opening sets its
 * text, size and place afresh. The list works in proxy rows and the combo box in its own, so an
 * index must be mapped whenever it passes between them. The search field holds the keyboard
 * throughout and passes on the keys meant for the list.
 */
#include "ui/kit/pick_list.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScreen>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QVBoxLayout>
#include <algorithm>

#include "common/unicode.h"
#include "ui/kit/accessible.h"
#include "ui/kit/qt_text.h"
#include "ui/kit/theme.h"

namespace rolk {
namespace {

// Each choice keeps its name folded for search, so a keystroke folds only the query.
constexpr int FOLDED_ROLE = Qt::UserRole + 1;
constexpr int VISIBLE_ROWS = 12;

// Stored names and queries both go through here, so they compare alike; spaces around a query
// don't count.
QString folded(const QString& text) { return qstr(search_fold(text.trimmed().toStdString())); }

}  // namespace

// The choices whose folded name holds the folded query; all of them, separators included, for
// an empty query.
class PickFilterModel : public QSortFilterProxyModel {
 public:
  using QSortFilterProxyModel::QSortFilterProxyModel;

  void set_query(const QString& text) {
    query_ = folded(text);
    invalidateFilter();
  }

 protected:
  bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
    if (query_.isEmpty()) {
      return true;
    }
    const QModelIndex index = sourceModel()->index(row, 0, parent);
    // A query drops disabled rows, so the first match can be picked. An item without a folded name
    // reads as an empty string and matches no query.
    return (index.flags() & Qt::ItemIsEnabled) && index.data(FOLDED_ROLE).toString().contains(query_);
  }

 private:
  QString query_;
};

PickList::PickList(QWidget* parent) : QComboBox(parent) {
  connect(this, &QComboBox::currentIndexChanged, this, [this] { describe_current(); });
}

void PickList::add_choice(const QString& text, const QString& name, const QString& description,
                          bool enabled) {
  addItem(text, name);
  const int row = count() - 1;
  // The search looks at `name`, not at the `text` shown in the list.
  setItemData(row, folded(name), FOLDED_ROLE);
  if (!description.isEmpty()) {
    setItemData(row, description, Qt::ToolTipRole);
    setItemData(row, description, Qt::AccessibleDescriptionRole);
  }
  if (!enabled) {
    if (auto* items = qobject_cast<QStandardItemModel*>(model())) {
      items->item(row)->setEnabled(false);
    }
  }
  // Adding to an empty box can make the new row current inside addItem, before its description is
  // stored, so the description is read again here.
  if (row == currentIndex()) {
    describe_current();
  }
}

void PickList::describe_current() {
  // With nothing current the index is -1 and the description becomes empty.
  set_description(this, itemData(currentIndex(), Qt::ToolTipRole).toString());
}

void PickList::build_popup() {
  popup_ = new QFrame(this, Qt::Popup);
  popup_->setObjectName("pickPopup");
  popup_->setFrameShape(QFrame::Box);
  set_colors(popup_, PANEL);
  auto* layout = new QVBoxLayout(popup_);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);
  filter_ = new QLineEdit(popup_);
  filter_->setObjectName("pickFilter");
  filter_->setFont(font());
  filter_->setPlaceholderText(ui_text("hint_type_to_filter", "Type part of a name"));
  filter_->installEventFilter(this);
  layout->addWidget(filter_);
  view_ = new QListView(popup_);
  view_->setObjectName("pickChoices");
  view_->setFont(font());
  view_->setUniformItemSizes(true);
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view_->setFocusPolicy(Qt::NoFocus);  // the filter keeps the keyboard; it hands the arrows on
  filter_model_ = new PickFilterModel(popup_);
  // The proxy reads the combo box's own model, so choices added later appear without rebuilding
  // the popup.
  filter_model_->setSourceModel(model());
  view_->setModel(filter_model_);
  layout->addWidget(view_);
  // A child of the viewport rather than of the layout: it lies over the empty list and takes no
  // room.
  no_match_ = new QLabel(view_->viewport());
  no_match_->setObjectName("pickNoMatch");
  no_match_->setFont(font());
  no_match_->setForegroundRole(QPalette::PlaceholderText);
  no_match_->move(4, 2);
  no_match_->hide();
  connect(filter_, &QLineEdit::textChanged, this, [this](const QString& text) { apply_filter(text); });
  connect(view_, &QListView::clicked, this, [this](const QModelIndex& index) { pick(index); });
}

void PickList::showPopup() { open_with(QString()); }

void PickList::hidePopup() {
  if (popup_ != nullptr && popup_->isVisible()) {
    popup_->hide();
    setFocus(Qt::PopupFocusReason);
  }
}

void PickList::open_with(const QString& typed) {
  if (popup_ == nullptr) {
    build_popup();
  }
  // The list's texts and the screen reader's name follow the drop-down, which a language
  // switch may have relabelled.
  filter_->setPlaceholderText(ui_text("hint_type_to_filter", "Type part of a name"));
  set_accessible_name(filter_, accessibleName());
  filter_->setText(typed);
  // setText signals only a change. Reopening with the field already empty would signal nothing, so
  // the filter is applied directly as well.
  apply_filter(typed);
  if (typed.isEmpty() && currentIndex() >= 0) {
    view_->setCurrentIndex(filter_model_->mapFromSource(model()->index(currentIndex(), 0)));
  }

  // Counts all choices, not just the matches, so the list keeps its height while the user types: 5
  // choices give 5 rows, 40 give 12, none gives 1.
  const int rows = std::clamp(count(), 1, VISIBLE_ROWS);
  // When the typed text matches nothing there is no row 0 and the hint is -1; the font's height
  // stands in.
  const int row_height = std::max(view_->sizeHintForRow(0), fontMetrics().height());
  view_->setFixedHeight(rows * row_height + 2 * view_->frameWidth());
  const int list_width = view_->sizeHintForColumn(0) + view_->verticalScrollBar()->sizeHint().width() +
                         2 * view_->frameWidth() + 8;
  popup_->setFixedWidth(std::max(width(), list_width));
  popup_->adjustSize();
  QPoint at = mapToGlobal(QPoint(0, height()));
  if (const QScreen* screen = this->screen()) {
    const QRect room = screen->availableGeometry();
    // With the screen's bottom at 1079, a box 24 high at y 900 and a popup 300 high, 924 + 300
    // passes the edge, so the popup goes to 900 - 300 = 600.
    if (at.y() + popup_->height() > room.bottom()) {
      at.setY(mapToGlobal(QPoint(0, 0)).y() - popup_->height());  // no room below: open upwards
    }
    // The inner max keeps the upper bound from falling below the lower one when the popup is wider
    // than the screen; std::clamp requires that order.
    at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - popup_->width())));
  }
  popup_->move(at);
  popup_->show();
  view_->scrollTo(view_->currentIndex());
  filter_->setFocus(Qt::PopupFocusReason);
  // Leaves the cursor after the typed letter with nothing selected, so the next key adds to it
  // instead of replacing it.
  filter_->end(false);
}

void PickList::apply_filter(const QString& text) {
  filter_model_->set_query(text);
  no_match_->setText(ui_text("pick_no_match", "No match"));
  no_match_->adjustSize();
  no_match_->setVisible(filter_model_->rowCount() == 0);
  // A blank query keeps the list's current row, which open_with may have set to the combo box's
  // choice.
  if (text.trimmed().isEmpty()) {
    return;
  }
  // What is typed narrows the list; its first match is the one Enter takes.
  if (filter_model_->rowCount() > 0) {
    view_->setCurrentIndex(filter_model_->index(0, 0));
  }
}

void PickList::pick(const QModelIndex& shown) {
  // Enter with no current row, or a click on a disabled one, leaves the popup open.
  if (!shown.isValid() || !(shown.flags() & Qt::ItemIsEnabled)) {
    return;
  }
  // Mapped before anything else changes, while the proxy index is still valid.
  const int row = filter_model_->mapToSource(shown).row();
  hidePopup();
  setCurrentIndex(row);
  // Sent after the index is set, so listeners see the new choice, and sent even when the same row
  // is picked again.
  emit activated(row);
  emit textActivated(itemText(row));
}

void PickList::keyPressEvent(QKeyEvent* event) {
  const QString text = event->text();
  // Shift and the keypad still count as typing; Ctrl or Alt combinations, like Space and the
  // arrows, go to QComboBox.
  const bool plain = (event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == Qt::NoModifier;
  if (plain && !text.isEmpty() && text.at(0).isPrint() && !text.at(0).isSpace()) {
    open_with(text);  // typing on the closed list starts a search
    return;
  }
  QComboBox::keyPressEvent(event);
}

bool PickList::eventFilter(QObject* watched, QEvent* event) {
  if (watched != filter_ || event->type() != QEvent::KeyPress) {
    return QComboBox::eventFilter(watched, event);
  }
  auto* key = static_cast<QKeyEvent*>(event);
  switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      // The list never has focus, so these keys are delivered to it by hand; returning true keeps
      // them from the search field.
      QApplication::sendEvent(view_, key);
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      pick(view_->currentIndex());
      return true;
    case Qt::Key_Escape:
      hidePopup();
      return true;
    default:
      // Other keys reach the search field, whose textChanged then narrows the list.
      return false;
  }
}

}  // namespace rolk
