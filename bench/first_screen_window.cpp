// The yardstick of the start-up timing next to the empty window: a bare Qt Widgets program that
// shows what the program's first screen shows, written in: the same menus and commands, the top
// bar, the character's file and page buttons, the first page's blocks, texts, fields and boxes,
// the scrolling window and the status bar, each text in the font the program gives it (the same
// families, sizes and weights, so the same fallback faces for symbols and emoji). What the
// program takes beyond this is its own start: reading its files and building its window.
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

// The style hint counts when Georgia is not installed: Qt then looks for another serif face
// instead of its general default.
QFont serif(int points, bool bold = false) {
  QFont font("Georgia", points, bold ? QFont::Bold : QFont::Normal);
  font.setStyleHint(QFont::Serif);
  return font;
}

// The hint and the fixed pitch both steer the font matching to a monospaced face where Courier is
// missing, so digits keep one width, which field() relies on for its size.
QFont mono(int points, bool bold = false) {
  QFont font("Courier", points, bold ? QFont::Bold : QFont::Normal);
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  return font;
}

// The parent owns the label, so callers need not keep the pointer. The text is read as UTF-8,
// which the symbols and emoji passed in need.
QLabel* label(QWidget* parent, const char* text, const QFont& font) {
  auto* l = new QLabel(QString::fromUtf8(text), parent);
  l->setFont(font);
  return l;
}

// In a button's text a single & marks the shortcut letter and is not drawn, so a caller that wants
// to show one must write &&.
QPushButton* button(QWidget* parent, const char* text, const QFont& font) {
  auto* b = new QPushButton(QString::fromUtf8(text), parent);
  b->setFont(font);
  b->setCursor(Qt::PointingHandCursor);
  return b;
}

// Makes a line edit wide enough for the given number of characters: that many times the width of a
// 0, plus 12 pixels for frame and margins. With a 0 of 8 pixels, 32 characters give 32 * 8 + 12 =
// 268. The font must be set before the width is measured, or the measure is taken from the default
// font.
QLineEdit* field(QWidget* parent, const char* text, int chars) {
  auto* f = new QLineEdit(QString::fromUtf8(text), parent);
  f->setFont(mono(10));
  f->setFixedWidth(QFontMetrics(f->font()).horizontalAdvance(QLatin1Char('0')) * chars + 12);
  return f;
}

// The range goes in before the value, because setValue clamps to the range in force, which is 0 to
// 99 in a new spin box.
QSpinBox* spin(QWidget* parent, int low, int high, int value) {
  auto* s = new QSpinBox(parent);
  s->setFont(mono(10));
  s->setRange(low, high);
  s->setValue(value);
  return s;
}

// A page block: a frame with its heading above what it holds.
QFrame* block(QWidget* parent, const char* heading) {
  auto* frame = new QFrame(parent);
  // Callers cast frame->layout() back to QVBoxLayout to add their rows, so the layout made here
  // must stay of that type.
  auto* column = new QVBoxLayout(frame);
  column->setContentsMargins(6, 4, 6, 8);
  // A null heading leaves the block without a title, as the character name's block has it.
  if (heading != nullptr) column->addWidget(label(frame, heading, serif(11, true)));
  return frame;
}

void add_menus(QMainWindow& window) {
  struct Item {
    const char* text;
    QKeySequence keys;
  };
  // Adds one menu with its items and returns it, so that the caller can go on with submenus and
  // separators. An item whose keys are {} holds an empty key sequence, which means no shortcut.
  const auto menu = [&window](const char* title, std::initializer_list<Item> items) {
    QMenu* m = window.menuBar()->addMenu(QString::fromUtf8(title));
    for (const Item& item : items) m->addAction(QString::fromUtf8(item.text))->setShortcut(item.keys);
    return m;
  };
  QMenu* file = menu(
      "&File",
      {{"&New Character", QKeySequence::New}, {"New from &Template…", {}}, {"&Open…", QKeySequence::Open}});
  file->addMenu("Open &Recent");
  file->addSeparator();
  // The items name their type here, since a range-for cannot deduce an element type from bare
  // nested braces.
  for (const Item& item :
       {Item{"&Save", QKeySequence::Save}, Item{"Save &As…", QKeySequence::SaveAs},
        Item{"Save as Temp&late…", {}}, Item{"&Export PDF…", QKeySequence(Qt::CTRL | Qt::Key_E)},
        Item{"&Print…", QKeySequence::Print}})
    file->addAction(QString::fromUtf8(item.text))->setShortcut(item.keys);
  file->addSeparator();
  file->addAction("&Close Tab")->setShortcut(QKeySequence::Close);
  file->addAction("&Quit")->setShortcut(QKeySequence::Quit);
  // Undo and redo take fixed keys, where most other commands take Qt's standard ones, which differ
  // by platform. On macOS Qt::CTRL means the Command key.
  menu("&Edit",
       {{"&Undo", QKeySequence(Qt::CTRL | Qt::Key_Z)}, {"&Redo", QKeySequence(Qt::CTRL | Qt::Key_Y)}});
  menu("&Character", {{"&Apply Template…", {}}});
  QMenu* view = menu("&View", {});
  QMenu* themes = view->addMenu("&Theme");
  for (const char* theme : {"&Dark", "&Light", "&High Contrast"})
    themes->addAction(theme)->setCheckable(true);
  view->addAction("Sheet &Preview");
  view->addSeparator();
  view->addAction("&House Rules…");
  QMenu* help = menu("&Help", {{"&User Guide", QKeySequence::HelpContents}, {"&Keyboard Shortcuts", {}}});
  help->addSeparator();
  help->addAction("&About");
}

QWidget* top_bar(QWidget* parent) {
  auto* bar = new QFrame(parent);
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(0, 4, 8, 4);
  row->setSpacing(4);
  auto* product = label(bar, "⚔  ROLK 2E  ⚔", serif(12, true));
  product->setContentsMargins(12, 0, 12, 0);
  row->addWidget(product);
  row->addWidget(button(bar, "+ New Character", serif(8)));
  row->addWidget(button(bar, "⚔ The Arsenal", serif(8)));
  row->addWidget(button(bar, "New Character", serif(9, true)));
  // The stretch takes the spare width and so pushes the globe and the language box to the right
  // edge.
  row->addStretch(1);
  row->addWidget(label(bar, "🌐", serif(10)));
  auto* languages = new QComboBox(bar);
  languages->setFont(serif(9));
  // Keeps room for at least ten characters, more than either language name needs.
  languages->setMinimumContentsLength(10);
  languages->addItems({"English", "Français"});
  row->addWidget(languages);
  return bar;
}

// The file buttons and the page buttons, one row each: this style's buttons are too wide for one.
QWidget* nav_bar(QWidget* parent) {
  auto* bar = new QFrame(parent);
  auto* rows = new QVBoxLayout(bar);
  auto* row = new QHBoxLayout;
  // The row joins the outer layout before it is filled, so it has an owner when the variable is
  // pointed at the second row below.
  rows->addLayout(row);
  row->setContentsMargins(4, 5, 4, 5);
  row->setSpacing(2);
  for (const char* text : {"💾 Save", "Save As…", "📂 Load", "📄 PDF", "🛡 Save Mecha", "🛠 Load Mecha"})
    row->addWidget(button(bar, text, serif(8)));
  row->addSpacing(6);
  row->addWidget(button(bar, "↶", serif(8)));
  row->addWidget(button(bar, "↷", serif(8)));
  row->addSpacing(12);
  row->addWidget(label(bar, "CP: 6/20 (OK)", serif(9)));
  row->addStretch(1);
  // From here on row means the second row; the first one lives on in rows. The stretch comes
  // before the page buttons with none after them, so they sit at the right.
  row = new QHBoxLayout;
  rows->addLayout(row);
  row->addStretch(1);
  // The doubled && in the second text shows as one ampersand.
  for (const char* text :
       {"① Core", "② Attr && Weapons", "③ Defects", "④ Skills", "⑤ Mecha", "⑥ Summary", "⑦ Log"}) {
    QPushButton* page = button(bar, text, serif(9, true));
    page->setFlat(true);
    row->addWidget(page);
  }
  return bar;
}

// Builds the page from top to bottom: name and points beside the portrait, the two formula
// choices, stats, modifiers, derived values and two note boxes. All figures are written in and
// nothing links them, so a turned spin box changes no cost or total.
QWidget* first_page(QWidget* parent) {
  auto* scroll = new QScrollArea(parent);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  // The page has no parent until setWidget at the end hands it to the scroll area.
  auto* page = new QWidget;
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(14, 14, 14, 16);
  column->setSpacing(6);

  auto* top = new QHBoxLayout;
  auto* top_left = new QVBoxLayout;
  QFrame* name = block(page, nullptr);
  auto* name_row = new QHBoxLayout;
  name_row->addWidget(label(name, "Character Name:", serif(10)));
  name_row->addWidget(field(name, "New Character", 32));
  name_row->addStretch(1);
  // The cast is needed because layout() returns a plain QLayout, which has no addLayout. It holds
  // because block() installs a QVBoxLayout.
  static_cast<QVBoxLayout*>(name->layout())->addLayout(name_row);
  top_left->addWidget(name);
  QFrame* points = block(page, "Character Points");
  auto* points_row = new QHBoxLayout;
  points_row->addWidget(label(points, "CP total:", serif(10)));
  points_row->addWidget(field(points, "20", 6));
  points_row->addStretch(1);
  static_cast<QVBoxLayout*>(points->layout())->addLayout(points_row);
  top_left->addWidget(points);
  // Keeps the two blocks together at the top when the portrait beside them is taller.
  top_left->addStretch(1);
  // Only the left column has a stretch factor, so it takes the width that the fixed 150-pixel
  // portrait leaves.
  top->addLayout(top_left, 1);
  auto* portrait = new QFrame(page);
  portrait->setFixedSize(150, 150);
  portrait->setFrameShape(QFrame::Box);
  auto* portrait_column = new QVBoxLayout(portrait);
  QLabel* portrait_text = label(portrait, "Click or drop an image", serif(9));
  portrait_text->setAlignment(Qt::AlignCenter);
  portrait_text->setWordWrap(true);
  portrait_column->addWidget(portrait_text);
  top->addWidget(portrait, 0, Qt::AlignTop);
  column->addLayout(top);

  auto* formulas = new QHBoxLayout;
  // Elements of a braced list must share one type, so both formula blocks need the same number of
  // choices, four here.
  for (const auto& [heading, choices] :
       {std::pair{"Stat Cost Formula", std::array{"Default", "Tiered", "Discount", "Escalating"}},
        std::pair{"Attribute Cost Formula",
                  std::array{"Default", "Bulk Discount", "Rising", "Three Quarters"}}}) {
    QFrame* b = block(page, heading);
    auto* row = new QHBoxLayout;
    row->setSpacing(24);
    for (const char* choice : choices) {
      // Radio buttons exclude each other among siblings. With its own block as parent, each
      // formula keeps a separate selection.
      auto* radio = new QRadioButton(choice, b);
      radio->setFont(serif(10));
      // This compares pointers, not text, which is enough to pick out the first choice of the
      // array.
      radio->setChecked(choice == choices.front());
      row->addWidget(radio);
    }
    row->addStretch(1);
    static_cast<QVBoxLayout*>(b->layout())->addLayout(row);
    formulas->addWidget(b, 1);
  }
  column->addLayout(formulas);

  QFrame* stats = block(page, "Stats");
  auto* grid = new QGridLayout;
  int col = 0;
  for (const char* heading : {"Stat", "Value", "CP Cost"})
    grid->addWidget(label(stats, heading, serif(9, true)), 0, col++);
  // Row 0 holds the headings. The last cell of each stat moves row on, so after three stats it is
  // 4, the row of the total: 3 * 2 = 6, the same 6 the navigation bar shows.
  int row = 1;
  for (const char* stat : {"Body", "Mind", "Soul"}) {
    grid->addWidget(label(stats, stat, serif(10, true)), row, 0);
    grid->addWidget(spin(stats, 1, 10, 1), row, 1);
    grid->addWidget(label(stats, "2", mono(10)), row++, 2);
  }
  grid->addWidget(label(stats, "Total:", serif(9)), row, 1, Qt::AlignRight);
  grid->addWidget(label(stats, "6", serif(10, true)), row, 2);
  // Column 3 is empty and takes the spare width, which keeps the three real columns close together
  // on the left.
  grid->setColumnStretch(3, 1);
  static_cast<QVBoxLayout*>(stats->layout())->addLayout(grid);
  column->addWidget(stats);

  QFrame* modifiers = block(page, "Derived Value Modifiers");
  auto* modifier_row = new QHBoxLayout;
  for (const char* modifier : {"Health Modifier", "Energy Points Modifier", "ACV Modifier", "DCV Modifier",
                               "Shock Value Modifier"}) {
    modifier_row->addWidget(label(modifiers, modifier, serif(9)));
    modifier_row->addWidget(spin(modifiers, -99, 99, 0));
  }
  modifier_row->addStretch(1);
  static_cast<QVBoxLayout*>(modifiers->layout())->addLayout(modifier_row);
  column->addWidget(modifiers);

  QFrame* derived = block(page, "Derived Values");
  auto* derived_row = new QHBoxLayout;
  // Inside the loop name is the text of the pair and hides the frame called name above.
  for (const auto& [name, value] : {std::pair{"HP", "10"}, std::pair{"EP", "10"}, std::pair{"ACV", "1"},
                                    std::pair{"DCV", "-1"}, std::pair{"SV", "2"}}) {
    derived_row->addWidget(label(derived, name, serif(10)));
    derived_row->addWidget(label(derived, value, mono(13, true)));
  }
  derived_row->addStretch(1);
  static_cast<QVBoxLayout*>(derived->layout())->addLayout(derived_row);
  column->addWidget(derived);
  column->addSpacing(10);

  for (const char* heading : {"Character Details", "Equipment & Adventuring Notes"}) {
    // Made without block(), so these frames keep the style's own margins and have a 10-point
    // heading instead of 11.
    auto* notes = new QFrame(page);
    auto* notes_column = new QVBoxLayout(notes);
    notes_column->addWidget(label(notes, heading, serif(10, true)));
    auto* box = new QPlainTextEdit(notes);
    box->setFont(serif(9));
    // A text box would otherwise grow into the free height.
    box->setFixedHeight(50);
    notes_column->addWidget(box);
    column->addWidget(notes);
  }
  column->addStretch(1);
  // The layout must be in place before this call, or Qt would not show the page. The scroll area
  // owns the page from here on.
  scroll->setWidget(page);
  return scroll;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle("First screen");
  add_menus(window);
  // The first call of statusBar() creates the bar, so this line is also what makes it appear.
  window.statusBar()->setSizeGripEnabled(false);

  auto* scroll = new QScrollArea(&window);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(top_bar(content));
  column->addWidget(nav_bar(content));
  // The stretch factor gives the page all the height the two bars leave.
  column->addWidget(first_page(content), 1);
  scroll->setWidget(content);
  window.setCentralWidget(scroll);
  window.resize(1260, 760);
  window.show();
  // The search follows the order in which children were added, and spin boxes hold line edits of
  // their own, so the name block must stay the first on the page to get the focus. The result is
  // used untested: at least one line edit must exist.
  content->findChild<QLineEdit*>()->setFocus();
  return QApplication::exec();
}
