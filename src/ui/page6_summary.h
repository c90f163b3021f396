#pragma once
// The summary page: a read-only overview of the whole character, laid out from the character's
// report each time it is shown and after every change while it is shown, with a button that
// copies the plain-text summary to the clipboard.
#include <QWidget>
#include <cstddef>
#include <string>
#include <vector>

#include "model/character_state.h"
#include "ui/character_page.h"
#include "ui/kit/theme.h"

class QFrame;

namespace rolk {

class LazyRows;
class ScrollRegion;

// A line of the overview as data: what it shows and how. Lines are compared to tell which ones
// a refresh must build again; their kinds and indents tell how high they are.
struct SummaryLine {
  enum Kind { None, Name, Section, Mecha, SubHeading, Value, Cost, Triple, AdvDef };
  Kind kind = None;
  std::string a, b, c;   // its texts, left to right
  Colour colour = TEXT;  // of the value or cost, or of a sub-heading
  int name_chars = 0;
  int middle_chars = 0;
  int indent = 20;
  bool operator==(const SummaryLine&) const = default;
};

class Page6Summary : public QWidget, public CharacterPage {
  Q_OBJECT

 public:
  Page6Summary(QWidget* container, CharacterStatePtr state);
  // Filled each time it is shown, never seen stale.
  void refresh(bool shown) override {
    if (shown) refresh();
  }
  void about_to_show() override { refresh(); }
  ~Page6Summary() override;

  // Brings the overview up to the state as it is now, building only the lines that changed.
  void refresh();
  // Builds every line now, also those not scrolled into view yet.
  void fill_all();
  // The plain-text summary of the character.
  std::string build_text_summary() const;
  // Puts the plain-text summary on the clipboard and says so.
  void copy_summary();

  // The content of the overview (null before the first refresh).
  QWidget* content() const { return content_; }

 private:
  // Lines stand in groups of GROUP_LINES, one frame a group: a frame costs more to make, place
  // and show than the few labels of a line, and a long character has thousands of lines.
  static constexpr std::size_t GROUP_LINES = 8;

  void build_group(std::size_t group);
  void build_line(std::size_t index);
  void rebuild_line(std::size_t index);
  // The height class of a group: equal for groups whose lines have the same kinds and indents.
  int group_shape(std::size_t group);

  CharacterStatePtr state_;
  ScrollRegion* region_ = nullptr;
  QWidget* inner_ = nullptr;
  QWidget* content_ = nullptr;
  LazyRows* lazy_ = nullptr;
  std::vector<SummaryLine> lines_;    // what each line shows, shown or pooled
  std::vector<QWidget*> line_boxes_;  // each line's own widget, once its group is filled
  std::vector<QFrame*> frames_;       // one a group
  std::vector<std::vector<std::pair<SummaryLine::Kind, int>>> shapes_;  // the group shapes met so far
};

}  // namespace rolk
