/*
 * Holds one SheetOptions value for the whole process and a dialog that edits a copy of it. The
 * dialog fills its widgets from the options it is given, and options() reads them back into a new
 * value. Neither step touches the stored value, so a caller passes the result to
 * choose_sheet_options() to put it in force. SECTION_BOXES drives both directions, which keeps
 * each check box tied to one section.
 */
#include "ui/sheet_options_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QVBoxLayout>

#include "ui/kit/qt_text.h"

namespace rolk {
namespace {

// Built with the defaults on the first call, so it is ready even if another static's initializer
// asks for it.
SheetOptions& in_force() {
  static SheetOptions options;
  return options;
}

struct SectionBox {
  bool SheetSections::*member;
  const char* name;  // the box's object name
  const char* key;
  const char* fallback;
};
// Row i belongs to sections_[i], and the rows' order is the order shown. A fifth row needs a
// larger sections_ array in the class as well.
constexpr std::array<SectionBox, 4> SECTION_BOXES = {{
    {&SheetSections::portrait, "sheetPortrait", "sheet_section_portrait", "Portrait"},
    {&SheetSections::advancement, "sheetAdvancement", "sheet_section_advancement", "Advancement"},
    {&SheetSections::mecha, "sheetMecha", "sheet_section_mecha", "Mecha"},
    {&SheetSections::notes, "sheetNotes", "sheet_section_notes", "Equipment & adventuring notes"},
}};

}  // namespace

const SheetOptions& chosen_sheet_options() { return in_force(); }
void choose_sheet_options(const SheetOptions& options) { in_force() = options; }

QPageSize page_size_of(Paper paper) {
  return QPageSize(paper == Paper::Letter ? QPageSize::Letter : QPageSize::A4);
}

SheetOptionsDialog::SheetOptionsDialog(QWidget* parent, const SheetOptions& shown) : QDialog(parent) {
  setObjectName("sheetOptionsDialog");
  setWindowTitle(ui_text("sheet_options_title", "Sheet Options"));
  auto* form = new QFormLayout(this);
  paper_ = new QComboBox(this);
  paper_->setObjectName("sheetPaper");
  paper_->addItem(ui_text("sheet_paper_a4", "A4"), static_cast<int>(Paper::A4));
  paper_->addItem(ui_text("sheet_paper_letter", "US Letter"), static_cast<int>(Paper::Letter));
  // Relies on the order of the two addItem calls above: A4 is index 0, US Letter index 1.
  paper_->setCurrentIndex(shown.paper == Paper::Letter ? 1 : 0);
  form->addRow(ui_text("sheet_paper", "Paper:"), paper_);
  compact_ =
      new QCheckBox(ui_text("sheet_compact", "Compact sheet: one page, for non-player characters"), this);
  compact_->setObjectName("sheetCompact");
  compact_->setChecked(shown.compact);
  form->addRow(compact_);
  auto* boxes = new QVBoxLayout;
  for (std::size_t i = 0; i < SECTION_BOXES.size(); ++i) {
    const SectionBox& s = SECTION_BOXES[i];
    // A check box reads "&" as the mark of its shortcut key: the text shows it as written.
    sections_[i] = new QCheckBox(ui_text(s.key, s.fallback).replace('&', "&&"), this);
    sections_[i]->setObjectName(s.name);
    sections_[i]->setChecked(shown.sections.*s.member);
    boxes->addWidget(sections_[i]);
  }
  form->addRow(ui_text("sheet_sections", "Sections:"), boxes);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  form->addRow(buttons);
}

SheetOptions SheetOptionsDialog::options() const {
  SheetOptions out;
  // Read from the item's data, not its position, so reordering the items cannot change the paper
  // returned.
  out.paper = static_cast<Paper>(paper_->currentData().toInt());
  out.compact = compact_->isChecked();
  for (std::size_t i = 0; i < SECTION_BOXES.size(); ++i) {
    out.sections.*SECTION_BOXES[i].member = sections_[i]->isChecked();
  }
  return out;
}

}  // namespace rolk
