/*
 * Two modal dialogs: one lists templates with their cost and description, the other asks for a
 * template's name and description. In the picker, list rows and the template vector share one
 * order, so the current row is also the index of the choice. Each change of row runs on_select(),
 * which fills the description and, when a character was given, the CP before and after. Callers
 * start a dialog through its run function and read the answer from it afterwards, while the object
 * still exists.
 */
#include "ui/template_picker.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/placeholders.h"
#include "ui/kit/accessible.h"
#include "ui/kit/qt_text.h"
#include "ui/kit/theme.h"

namespace rolk {

// Held in a replaceable function so that the modal loop can be swapped for code that answers at
// once; calling exec() directly would bypass that.
std::function<int(TemplatePicker&)> TemplatePicker::run = [](TemplatePicker& picker) {
  return picker.exec();
};
std::function<int(TemplateNamer&)> TemplateNamer::run = [](TemplateNamer& namer) { return namer.exec(); };

TemplatePicker::TemplatePicker(QWidget* parent, const std::vector<CharacterTemplate>& templates,
                               const CharacterState* apply_to)
    : QDialog(parent), templates_(templates), apply_to_(apply_to) {
  setObjectName("templatePicker");
  setWindowTitle(apply_to != nullptr ? ui_text("tpl_apply_title", "Apply Template")
                                     : ui_text("tpl_new_title", "New from Template"));
  const std::string lang = current_lang();
  auto* layout = new QVBoxLayout(this);
  list_ = new QListWidget(this);
  list_->setObjectName("templateList");
  list_->setFont(georgia(10));
  for (const CharacterTemplate& tpl : templates) {
    // The file's stem is handed over as the text to fall back on, so knight.json without a usable
    // name is listed as "knight".
    const std::string name = lang_text(tpl.name, lang, tpl.path.stem().string());
    const std::string cost = fill_placeholders(t("tpl_cost", "{cp} CP"), {{"cp", tpl.cost.text()}});
    list_->addItem(qstr(name + "  \xE2\x80\x94  " + cost));  // " — "
  }
  set_accessible_name(list_, windowTitle());
  layout->addWidget(list_, 1);
  desc_ = new QLabel(this);
  desc_->setObjectName("templateDesc");
  desc_->setWordWrap(true);
  // Room for three lines is kept from the start, so moving between short and longer descriptions
  // does not make the list jump.
  desc_->setMinimumHeight(QFontMetrics(desc_->font()).lineSpacing() * 3);
  layout->addWidget(desc_);
  change_ = new QLabel(this);
  change_->setObjectName("templateChange");
  change_->setFont(georgia(10, true));
  // A new character has no earlier cost to compare with, so the line is hidden.
  change_->setVisible(apply_to != nullptr);
  layout->addWidget(change_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  layout->addWidget(buttons);
  // Connected before the first row is selected, because that selection is what fills the
  // description and the cost line when the dialog opens.
  connect(list_, &QListWidget::currentRowChanged, this, [this] { on_select(); });
  if (!templates.empty()) list_->setCurrentRow(0);
  resize(520, 420);
}

// Gives -1 when no row is current, as with an empty list, so callers check the range before
// indexing.
int TemplatePicker::chosen() const { return list_->currentRow(); }

void TemplatePicker::on_select() {
  const int row = chosen();
  if (row < 0 || row >= static_cast<int>(templates_.size())) return;
  const CharacterTemplate& tpl = templates_[static_cast<std::size_t>(row)];
  desc_->setText(qstr(lang_text(tpl.desc, current_lang())));
  if (apply_to_ == nullptr) return;
  // The preview takes the character as const, so browsing the list does not alter it. A template
  // that cannot be applied puts its reason in the label, where a message box would interrupt every
  // move through the list.
  try {
    const CostChange change = apply_preview(*apply_to_, tpl.doc);
    change_->setText(
        qstr(fill_placeholders(t("tpl_change", "CP spent: {before} → {after}"),
                               {{"before", change.before.text()}, {"after", change.after.text()}})));
  } catch (const std::exception& e) {
    change_->setText(qstr(e.what()));
  }
}

TemplateNamer::TemplateNamer(QWidget* parent, const QString& name) : QDialog(parent) {
  setObjectName("templateNamer");
  setWindowTitle(ui_text("tpl_save_title", "Save as Template"));
  auto* form = new QFormLayout(this);
  // The field starts with the name the caller passes, here the character's, ready to be accepted
  // or typed over.
  name_ = new QLineEdit(name, this);
  name_->setObjectName("templateName");
  desc_ = new QLineEdit(this);
  desc_->setObjectName("templateDescField");
  desc_->setMinimumWidth(360);
  form->addRow(ui_text("tpl_name", "Template name:"), name_);
  form->addRow(ui_text("tpl_desc", "Description:"), desc_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  form->addRow(buttons);
}

// Spaces around both texts are dropped, so " Knight " becomes "Knight" and a field of spaces alone
// becomes empty.
TemplateNaming TemplateNamer::naming() const { return {name_->text().trimmed(), desc_->text().trimmed()}; }

}  // namespace rolk
