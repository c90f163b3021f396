#include "ui/page2_attrs.h"

#include <QLabel>
#include <QVBoxLayout>

namespace rolk {

Page2::Page2(QWidget* container, CharacterStatePtr state) : QWidget(container), state_(std::move(state)) {
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("Page2", this));
}

}  // namespace rolk
