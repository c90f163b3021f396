/*
 * Shows the portrait held in the character's state and lets the user replace or remove it by
 * mouse, keyboard, menu or drop. Each way of choosing an image ends in use_file(), which writes
 * the bytes to state_->portrait. The box does not redraw after its own changes: it watches that
 * value, and the watcher calls refresh(), so changes made elsewhere show in the same way.
 */
#include "ui/portrait_box.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>
#include <QVBoxLayout>

#include "config/folders.h"
#include "model/portrait_cost.h"
#include "ui/kit/accessible.h"
#include "ui/kit/dialogs.h"
#include "ui/kit/qt_text.h"
#include "ui/kit/theme.h"
#include "ui/portrait_file.h"

namespace rolk {
namespace {

// The one local file of a drop, or an empty text.
QString dropped_file(const QMimeData* data) {
  // The count is tested before front() is used. Several files at once are turned down rather than
  // one of them being picked.
  if (data == nullptr || !data->hasUrls() || data->urls().size() != 1 ||
      !data->urls().front().isLocalFile()) {
    return {};
  }
  return data->urls().front().toLocalFile();
}

}  // namespace

PortraitBox::PortraitBox(QWidget* parent, CharacterStatePtr state)
    : QFrame(parent), state_(std::move(state)) {
  setObjectName("portraitBox");
  setFixedSize(SIDE, SIDE);
  setFrameShape(QFrame::Box);
  // Lets the box take the keyboard focus by Tab or click, without which keyPressEvent would not be
  // reached.
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  setAcceptDrops(true);
  set_colors(this, CARD, TEXT_DIM);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  image_ = new QLabel(this);
  image_->setObjectName("portraitImage");
  image_->setAlignment(Qt::AlignCenter);
  image_->setWordWrap(true);
  image_->setFont(georgia(9));
  layout->addWidget(image_);

  menu_ = new QMenu(this);
  menu_->setObjectName("portraitMenu");
  // The actions are made without text and named by relabel(), which finds them by position:
  // Replace has to stay first and Remove second.
  menu_->addAction(QString(), this, [this] { choose(); })->setObjectName("portraitReplace");
  menu_->addAction(QString(), this, [this] { remove(); })->setObjectName("portraitRemove");
  relabel();
  state_->portrait->watch([this] { refresh(); }, this);
  refresh();
}

// The watcher holds a pointer to this box, so it must be gone before the box is, in case the state
// lives on.
PortraitBox::~PortraitBox() { state_->portrait->unwatch_owner(this); }

void PortraitBox::relabel() {
  menu_->actions()[0]->setText(ui_text("portrait_replace", "Replace…"));
  menu_->actions()[1]->setText(ui_text("portrait_remove", "Remove"));
  set_accessible_name(this, ui_text("label_portrait", "Portrait"));
}

// Ends in one of three views: a reason why the image is not shown, the scaled image, or the
// invitation. Bytes that Qt cannot load give the invitation too, just as an empty portrait does.
void PortraitBox::refresh() {
  const std::string& bytes = state_->portrait->get();
  // Decoded here, on the main thread: an image that would keep the window busy is not.
  if (const auto refusal = portrait_decode_refusal(bytes)) {
    image_->setPixmap({});
    image_->setText("Portrait not shown: " + qstr(*refusal));
    setToolTip(image_->text());
    return;
  }
  QPixmap pixmap;
  if (!bytes.empty() &&
      pixmap.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<uint>(bytes.size()))) {
    // The image keeps its proportions and is at most 146 pixels a side: in a label of 146 by 146,
    // one of 400 by 200 is drawn at 146 by 73.
    image_->setPixmap(pixmap.scaled(image_->size().boundedTo(QSize(SIDE - 4, SIDE - 4)), Qt::KeepAspectRatio,
                                    Qt::SmoothTransformation));
    setToolTip(ui_text("label_portrait", "Portrait"));
  } else {
    image_->setPixmap({});
    image_->setText(ui_text("portrait_empty", "Click or drop an image"));
    setToolTip(image_->text());
  }
}

void PortraitBox::choose() {
  FileDialogRequest request;
  request.title = ui_text("portrait_choose_title", "Choose a Portrait");
  if (const auto dir = default_dir(CHARS_DIR())) request.initial_dir = qstr(*dir);
  request.filters = {ui_text("portrait_filter", "Images (*.png *.jpg *.jpeg *.webp)")};
  // With no path given back, the portrait stays as it is.
  if (const auto path = dialogs().open_file(this, request)) {
    use_file(*path);
  }
}

bool PortraitBox::use_file(const QString& path) {
  const PortraitRead read = read_portrait_file(path);
  if (read.bytes.empty()) {
    dialogs().warning(this, ui_text("msg_portrait_title", "Portrait not used"), read.error);
    return false;
  }
  // Called before the change, so that setting the portrait is not merged into the history step
  // before it.
  state_->history->break_merge();
  state_->portrait->set(read.bytes);
  return true;
}

void PortraitBox::remove() {
  // Without a portrait there is nothing to undo, so the history is left alone.
  if (state_->portrait->get().empty()) return;
  state_->history->break_merge();
  state_->portrait->set({});
}

// The one place where click and key press meet. `where` is in screen coordinates, as popup()
// expects.
void PortraitBox::activate(const QPoint& where) {
  if (state_->portrait->get().empty()) {
    choose();
  } else {
    menu_->popup(where);
  }
}

// Only the left button acts here; the right one reaches the menu through contextMenuEvent.
void PortraitBox::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    activate(event->globalPosition().toPoint());
    event->accept();
    return;
  }
  QFrame::mousePressEvent(event);
}

void PortraitBox::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
    // A key press has no pointer position, so the menu opens at the middle of the box.
    activate(mapToGlobal(rect().center()));
    return;
  }
  QFrame::keyPressEvent(event);
}

void PortraitBox::contextMenuEvent(QContextMenuEvent* event) {
  if (!state_->portrait->get().empty()) menu_->popup(event->globalPos());
}

void PortraitBox::dragEnterEvent(QDragEnterEvent* event) {
  // Qt delivers a drop only if the drag was accepted here. The file's kind is not looked at yet: a
  // text file is accepted too and then refused by use_file() with a warning.
  if (!dropped_file(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void PortraitBox::dropEvent(QDropEvent* event) {
  const QString path = dropped_file(event->mimeData());
  if (path.isEmpty()) return;
  event->acceptProposedAction();
  use_file(path);
}

}  // namespace rolk
