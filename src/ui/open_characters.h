#pragma once
// The characters open in a window, in tab order, each a document with its editor tab, and which
// one is shown. Views of the open characters (the tab strip, autosave, recent files, the sheet
// preview, a party roster) read it and listen to its signals; nothing else walks the tabs.
#include <QObject>
#include <QString>
#include <vector>

#include "ui/character_document.h"

namespace rolk {

class CharacterTab;

class OpenCharacters : public QObject {
  Q_OBJECT

 public:
  explicit OpenCharacters(QObject* parent = nullptr);
  ~OpenCharacters() override;

  int size() const { return static_cast<int>(tabs_.size()); }
  bool empty() const { return tabs_.empty(); }
  // The editor tab of the character at `index` and its document; null out of range.
  CharacterTab* tab(int index) const;
  CharacterDocument* document(int index) const;
  // Every open character's tab, in order.
  const std::vector<CharacterTab*>& tabs() const { return tabs_; }
  // The position of a character; -1 when it is not open here.
  int index_of(const CharacterDocument* document) const;
  int index_of(const CharacterTab* tab) const;

  // The character shown, -1 while none is.
  int current() const { return current_; }
  CharacterTab* current_tab() const { return tab(current_); }
  void set_current(int index);

  // Appends the character edited in `tab` (whose document it uses); the list owns both from now
  // on. Says added, then nothing else: the caller shows it with set_current.
  void add(CharacterTab* tab);
  // Takes the character at `index` out and destroys its tab and document (the tab leaves the
  // view at once and is freed a slice at a time between events); the one shown moves to the
  // neighbour when it was this one.
  void remove(int index);
  // Moves the character at `from` to position `to`; the one shown stays shown.
  void move(int from, int to);

 signals:
  void added(int index);
  // After the character left the list, just before its tab and document are destroyed.
  void removed(rolk::CharacterTab* tab, int index);
  void moved(int from, int to);
  void current_changed(int index);
  // Relayed from the documents, with the position they have now.
  void label_changed(int index);
  void changed(rolk::CharacterTab* tab);
  void file_used(rolk::CharacterTab* tab, const QString& path);
  void saved(rolk::CharacterTab* tab, const QString& path);
  void rules_changed(rolk::CharacterTab* tab);

 private:
  std::vector<CharacterTab*> tabs_;
  int current_ = -1;
};

}  // namespace rolk
