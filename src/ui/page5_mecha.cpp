#include "ui/page5_mecha.h"

#include <QLabel>
#include <QVBoxLayout>

namespace rolk {

Page5Mecha::Page5Mecha(QWidget* container, CharacterStatePtr state) : QWidget(container), state_(std::move(state)) {
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("Page5Mecha", this));
}

}  // namespace rolk
