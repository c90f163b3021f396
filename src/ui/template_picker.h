#pragma once
// The dialog that lists the templates, each with its name and CP cost in the language in force,
// shows the description of the one selected and, when it is to be applied to a character, how
// the character's CP spent would change. Also the small dialog that names a new template.
#include <QDialog>
#include <functional>
#include <optional>
#include <vector>

#include "model/character_template.h"

class QLabel;
class QLineEdit;
class QListWidget;

namespace rolk {

class TemplatePicker : public QDialog {
  Q_OBJECT

 public:
  // `apply_to`: the character the template would be added to, or null for a new character.
  TemplatePicker(QWidget* parent, const std::vector<CharacterTemplate>& templates,
                 const CharacterState* apply_to);

  // The template selected, or -1.
  int chosen() const;
  QListWidget* list() const { return list_; }
  QLabel* description() const { return desc_; }
  QLabel* change() const { return change_; }

  // How a picker is shown; tests put a function here that answers it without blocking.
  static std::function<int(TemplatePicker&)> run;

 private:
  void on_select();

  const std::vector<CharacterTemplate>& templates_;
  const CharacterState* apply_to_;
  QListWidget* list_ = nullptr;
  QLabel* desc_ = nullptr;
  QLabel* change_ = nullptr;
};

// What the user calls a template being saved.
struct TemplateNaming {
  QString name;
  QString desc;
};

class TemplateNamer : public QDialog {
  Q_OBJECT

 public:
  TemplateNamer(QWidget* parent, const QString& name);
  TemplateNaming naming() const;
  QLineEdit* name_field() const { return name_; }
  QLineEdit* desc_field() const { return desc_; }

  static std::function<int(TemplateNamer&)> run;

 private:
  QLineEdit* name_ = nullptr;
  QLineEdit* desc_ = nullptr;
};

}  // namespace rolk
