#include "ui/page1_core.h"

#include <QLabel>
#include <QVBoxLayout>

namespace rolk {

Page1::Page1(QWidget* container, CharacterStatePtr state) : QWidget(container), state_(std::move(state)) {
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("Page1", this));
}

}  // namespace rolk
