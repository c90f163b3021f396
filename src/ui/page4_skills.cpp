#include "ui/page4_skills.h"

#include <QLabel>
#include <QVBoxLayout>

namespace rolk {

Page4::Page4(QWidget* container, CharacterStatePtr state) : QWidget(container), state_(std::move(state)) {
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("Page4", this));
}

}  // namespace rolk
