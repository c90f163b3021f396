#include "ui/page6_summary.h"

#include <QLabel>
#include <QVBoxLayout>

namespace rolk {

Page6Summary::Page6Summary(QWidget* container, CharacterStatePtr state) : QWidget(container), state_(std::move(state)) {
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("Page6Summary", this));
}

}  // namespace rolk
