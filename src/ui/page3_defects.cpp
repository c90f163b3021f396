#include "ui/page3_defects.h"

#include <QLabel>
#include <QVBoxLayout>

namespace rolk {

Page3::Page3(QWidget* container, CharacterStatePtr state) : QWidget(container), state_(std::move(state)) {
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("Page3", this));
}

}  // namespace rolk
