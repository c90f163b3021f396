#pragma once
// A read-only drop-down whose list narrows as the user types any part of a name, without regard
// to case or accents ("eclair" finds "Pas éclair"). Typing on the closed drop-down opens the list
// with what was typed as its filter; the arrows move through what is left, Enter picks, Escape
// closes. Each choice carries a description, shown as its tooltip and read out by screen readers;
// the closed drop-down describes the chosen one the same way.
//
//   auto* pick = new PickList(parent);
//   pick->add_choice("Titan's Grip — 2/4 CP/Lv", "Titan's Grip", "Lifts and throws ...");
//   pick->add_choice("── Mecha Only ──", "── Mecha Only ──", {}, false);  // shown, never picked
//
// The name given to add_choice is the choice's data (itemData), what the filter searches.
#include <QComboBox>

class QFrame;
class QLabel;
class QLineEdit;
class QListView;
class QModelIndex;

namespace rolk {

class PickFilterModel;

class PickList : public QComboBox {
  Q_OBJECT

 public:
  explicit PickList(QWidget* parent = nullptr);

  // Adds a choice shown as `text`, found by `name`, described by `description`. A choice that is
  // not `enabled` (a separator) is listed but cannot be picked, and a filtered list leaves it out.
  void add_choice(const QString& text, const QString& name, const QString& description, bool enabled = true);

  void showPopup() override;
  void hidePopup() override;

  // The open list's parts, for tests and screenshots.
  QLineEdit* filter_field() const { return filter_; }
  QListView* choice_view() const { return view_; }
  QLabel* no_match_label() const { return no_match_; }
  QFrame* popup() const { return popup_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void build_popup();
  void open_with(const QString& typed);
  void apply_filter(const QString& text);
  void pick(const QModelIndex& shown);
  void describe_current();

  QFrame* popup_ = nullptr;
  QLineEdit* filter_ = nullptr;
  QListView* view_ = nullptr;
  QLabel* no_match_ = nullptr;  // over the empty list when the filter matches nothing
  PickFilterModel* filter_model_ = nullptr;
};

}  // namespace rolk
