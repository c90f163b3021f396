#pragma once
// The summary page: a read-only overview of the whole character, rebuilt from the state each
// time it is shown and after every change while it is shown, with a button that copies the
// plain-text summary to the clipboard.
#include <QWidget>
#include <string>

#include "model/character_state.h"

namespace rolk {

class Page6Summary : public QWidget {
  Q_OBJECT

 public:
  Page6Summary(QWidget* container, CharacterStatePtr state);

  // Builds the whole overview again from the state as it is now.
  void refresh();
  // The plain-text summary of the character.
  std::string build_text_summary() const;
  // Puts the plain-text summary on the clipboard and says so.
  void copy_summary();

  // The content of the last refresh (null before the first).
  QWidget* content() const { return content_; }

 private:
  CharacterStatePtr state_;
  QWidget* inner_ = nullptr;
  QWidget* content_ = nullptr;
};

}  // namespace rolk
