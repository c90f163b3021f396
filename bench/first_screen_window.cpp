// The yardstick of the start-up timing next to the empty window: a bare Qt Widgets program that
// shows what the program's first screen shows (a menu bar, the top bar, the tab's buttons, the
// first page's texts, fields and boxes) in the same fonts, with the texts written in. What the
// program takes beyond this is its own start: reading its files and building its window.
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

QFont serif(int points, bool bold = false) {
  QFont font("Georgia", points, bold ? QFont::Bold : QFont::Normal);
  font.setStyleHint(QFont::Serif);
  return font;
}

QFont mono(int points) {
  QFont font("Courier", points);
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  return font;
}

QLabel* label(QWidget* parent, const char* text, const QFont& font) {
  auto* l = new QLabel(QString::fromUtf8(text), parent);
  l->setFont(font);
  return l;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle("First screen");
  for (const char* menu : {"&File", "&Edit", "&View", "&Character", "&Help"}) {
    QMenu* m = window.menuBar()->addMenu(QString::fromUtf8(menu));
    for (const char* item : {"New", "Open…", "Save", "Save As…", "Close"}) m->addAction(item);
  }
  auto* content = new QWidget(&window);
  auto* column = new QVBoxLayout(content);

  auto* top = new QHBoxLayout;
  top->addWidget(label(content, "ROLK 2nd Edition — Character Creator", serif(14, true)));
  auto* tab = new QPushButton("Unnamed", content);
  tab->setFont(serif(10, true));
  top->addWidget(tab);
  auto* add = new QPushButton("+ New Character", content);
  add->setFont(serif(10, true));
  top->addWidget(add);
  top->addStretch(1);
  column->addLayout(top);

  auto* buttons = new QHBoxLayout;
  for (const char* text :
       {"💾 Save", "Save As…", "📂 Load", "📄 PDF", "🛡 Save Mecha", "🛠 Load Mecha", "↶", "↷"}) {
    auto* b = new QPushButton(QString::fromUtf8(text), content);
    b->setFont(serif(8));
    buttons->addWidget(b);
  }
  buttons->addWidget(label(content, "CP: 0/100 (OK)", serif(9)));
  buttons->addStretch(1);
  for (const char* text : {"Core", "Attributes", "Defects", "Skills", "Mecha", "Summary"}) {
    auto* b = new QPushButton(text, content);
    b->setFont(serif(9, true));
    b->setFlat(true);
    buttons->addWidget(b);
  }
  column->addLayout(buttons);

  auto* grid = new QGridLayout;
  int row = 0;
  grid->addWidget(label(content, "Character Name:", serif(10, true)), row, 0);
  grid->addWidget(new QLineEdit(content), row++, 1);
  grid->addWidget(label(content, "Character Points", serif(12, true)), row++, 0);
  grid->addWidget(label(content, "CP total:", serif(10)), row, 0);
  grid->addWidget(new QLineEdit("100", content), row++, 1);
  for (const char* heading : {"Stat Cost Formula", "Attribute Cost Formula"}) {
    grid->addWidget(label(content, heading, serif(12, true)), row++, 0);
    for (const char* choice : {"Default", "Tiered", "Discount", "Escalating"}) {
      auto* radio = new QRadioButton(choice, content);
      radio->setFont(serif(9));
      grid->addWidget(radio, row++, 1);
    }
  }
  grid->addWidget(label(content, "Stats", serif(12, true)), row++, 0);
  for (const char* stat : {"Body", "Mind", "Soul"}) {
    grid->addWidget(label(content, stat, serif(10, true)), row, 0);
    auto* spin = new QSpinBox(content);
    spin->setFont(mono(10));
    grid->addWidget(spin, row, 1);
    grid->addWidget(label(content, "0 CP", mono(9)), row++, 2);
  }
  grid->addWidget(label(content, "Total:", serif(10, true)), row++, 0);
  grid->addWidget(label(content, "Derived Value Modifiers", serif(12, true)), row++, 0);
  grid->addWidget(label(content, "Derived Values", serif(12, true)), row++, 0);
  for (const char* value : {"ACV", "DCV", "HP", "EP", "SV", "SP"}) {
    grid->addWidget(label(content, value, serif(9)), row, 0);
    auto* spin = new QSpinBox(content);
    spin->setFont(mono(9));
    grid->addWidget(spin, row, 1);
    grid->addWidget(label(content, "0", mono(10)), row++, 2);
  }
  column->addLayout(grid);
  for (const char* box : {"Character Details", "Equipment & Adventuring Notes"}) {
    column->addWidget(label(content, box, serif(12, true)));
    column->addWidget(new QPlainTextEdit(content));
  }
  window.setCentralWidget(content);
  window.resize(1260, 760);
  window.show();
  return QApplication::exec();
}
