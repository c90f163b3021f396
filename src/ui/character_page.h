#pragma once
// What a character tab asks of each of its pages. A page is built from the state the first time
// it is shown or asked for; a language switch or new rules drop it, and it is built again.
namespace rolk {

struct StepPlace;

class CharacterPage {
 public:
  virtual ~CharacterPage() = default;
  // Right after the page was built: it shows what the state holds.
  virtual void built() {}
  // After a load put another character in the state: the lists it shows are made again.
  virtual void reloaded() {}
  // After every change of the state; `shown` while it is the page in view.
  virtual void refresh(bool shown) { (void)shown; }
  // Just before it comes into view, and right after; `fresh` when it was built for it.
  virtual void about_to_show() {}
  virtual void shown(bool fresh) { (void)fresh; }
  // A step was undone or redone at `place`: the lists it shows are made again from the state.
  virtual void step_replayed(const StepPlace& place) { (void)place; }
  // That step happened in part `index` of the page (a mecha of the mecha page): show it.
  virtual void reveal_part(int index) { (void)index; }
};

}  // namespace rolk
