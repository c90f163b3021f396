#pragma once
// The tab strip's buttons as a view of the open characters: one button (and, with two
// characters or more, a close button) per character, each added, removed, moved and relabelled
// on its own as the list says, never the whole row rebuilt.
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <vector>

class QPushButton;

namespace rolk {

class CharacterTab;
class OpenCharacters;
class TabStrip;

class TabButtons : public QObject {
  Q_OBJECT

 public:
  // Fills `strip` with the characters of `characters` and follows the list from now on.
  TabButtons(TabStrip* strip, OpenCharacters* characters, QObject* parent = nullptr);

  QPushButton* button(int index) const;
  QPushButton* close_button(int index) const;
  // Names the close buttons again in the language in force.
  void relabel_all();
  // Puts the buttons right after `anchor` in the Tab order, in the order they are shown (buttons
  // made later would otherwise come after those made earlier).
  void chain_after(QWidget* anchor) const;

 signals:
  void activated(int index);
  void close_requested(int index);
  // A button was added or removed: the window chains the keyboard order again.
  void buttons_changed();

 private:
  struct Group {
    QWidget* frame = nullptr;
    QPushButton* button = nullptr;
    QPushButton* close = nullptr;
  };

  void on_added(int index);
  void on_removed(int index);
  void on_moved(int from, int to);
  void relabel(int index);
  void mark(const Group& group, bool active);
  void mark_current();
  // Close buttons show only while there are two characters or more.
  void keep_close_buttons();
  void add_close(Group& group);
  // The object names follow the positions: "tabButton0", "tabClose0"...
  void number_from(int index);
  int index_of_frame(const QWidget* frame) const;

  TabStrip* strip_;
  OpenCharacters* characters_;
  std::vector<Group> groups_;
  // The frame of the button marked as shown, while it exists.
  QPointer<QWidget> marked_;
};

}  // namespace rolk
