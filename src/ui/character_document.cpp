/*
 * Keeps the label in step with the character's name, campaign mark and unsaved state, and tells
 * the views of changes by signals.
 */
#include "ui/character_document.h"

#include "ui/kit/entry.h"

namespace rolk {

CharacterDocument::CharacterDocument(ConfigPtr cfg, QObject* parent)
    : QObject(parent), state_(CharacterState::create(std::move(cfg), [] {})) {}

void CharacterDocument::set_config(ConfigPtr cfg) {
  // Compared by pointer: an equal configuration held in another object still counts as a change.
  if (cfg == nullptr || cfg == state_->config()) return;
  state_->set_config(std::move(cfg));
  emit rules_changed();
}

void CharacterDocument::set_campaign(Campaign campaign, QString mark) {
  campaign_ = std::move(campaign);
  campaign_mark_ = mark.isEmpty() ? std::string() : " [" + mark.toStdString() + "]";
  refresh_label();
}

void CharacterDocument::refresh_label() {
  const std::string& name = state_->char_name->get();
  // A label shows a few dozen characters: a name of megabytes is not copied into it whole.
  std::string text = (name.empty() ? std::string("Unnamed") : bounded_text(name, 800)) + campaign_mark_ +
                     (state_->unsaved() ? " •" : "");
  // Compared before the set, which moves the text away. The changed signal goes out even for an
  // equal label, since an edit need not alter the name or marks.
  const bool relabel = text != label_->get();
  label_->set(std::move(text));
  if (relabel) emit label_changed();
  emit changed();
}

void CharacterDocument::report_file_used(const QString& path, bool quietly) {
  emit file_used(path);
  if (quietly) emit saved(path);
}

}  // namespace rolk
