#pragma once
// How sheets are exported, printed and previewed in this session (paper, compact sheet, sections),
// and the dialog that chooses it. The window keeps the choice in its settings.
#include <QDialog>
#include <QPageSize>
#include <array>

#include "sheet/sheet_options.h"

class QCheckBox;
class QComboBox;

namespace rolk {

// The options every sheet of the session is drawn with; the defaults until chosen.
const SheetOptions& chosen_sheet_options();
void choose_sheet_options(const SheetOptions& options);
// The paper a print dialog starts on for sheets of `paper`.
QPageSize page_size_of(Paper paper);

class SheetOptionsDialog : public QDialog {
  Q_OBJECT

 public:
  SheetOptionsDialog(QWidget* parent, const SheetOptions& shown);
  SheetOptions options() const;

 private:
  QComboBox* paper_ = nullptr;
  QCheckBox* compact_ = nullptr;
  std::array<QCheckBox*, 4> sections_{};
};

}  // namespace rolk
