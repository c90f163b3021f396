// A change of theme brings every widget over: a window switched to a theme has, widget for
// widget, the colours of a window started in that theme, and looks exactly like it, on every page
// of a character with rows in its lists and in the arsenal.
#include <QImage>
#include <QPalette>

#include "app_test_support.h"
#include "ui/character_tab.h"

namespace rolk {
namespace {

using ThemeSwitchTest = test::AppTest;

const std::filesystem::path CHARACTER = std::filesystem::path(ROLK_FIXTURES_DIR) / "cli_character.json";

// Shows each page of the tab, the first last (showing a page raises it above the others).
void visit_pages(CharacterTab* tab) {
  for (int page = CharacterTab::page_count() - 1; page >= 0; --page) tab->show_page(page);
}

// The same window each time: two characters, the second with rows in every list and each of its
// pages built, and the arsenal open.
void fill(ROLKApp& app) {
  app.resize(1260, 760);
  app.show();
  app.new_tab();
  CharacterTab* tab = app.active_tab();
  ASSERT_TRUE(tab->document().load_file(QString::fromStdString(CHARACTER.string())));
  visit_pages(tab);
  app.open_arsenal();
  app.arsenal()->resize(900, 600);
}

// The widgets of `root` in a walk that both windows take in the same order.
std::vector<QWidget*> widgets_of(QWidget* root) {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // buttons built again
  std::vector<QWidget*> out{root};
  for (std::size_t i = 0; i < out.size(); ++i)
    for (QObject* child : out[i]->children())
      if (auto* w = qobject_cast<QWidget*>(child)) out.push_back(w);
  return out;
}

QString where(const QWidget* w) {
  QString path;
  for (const QWidget* p = w; p != nullptr; p = p->parentWidget())
    path = QString("%1(%2)/").arg(p->metaObject()->className(), p->objectName()) + path;
  return path;
}

// Every colour of every widget's palette, in every colour group, as drawn from.
void expect_same_colours(QWidget* switched, QWidget* fresh) {
  const std::vector<QWidget*> a = widgets_of(switched);
  const std::vector<QWidget*> b = widgets_of(fresh);
  ASSERT_EQ(a.size(), b.size());
  int differing = 0;  // widgets
  for (std::size_t i = 0; i < a.size(); ++i) {
    ASSERT_STREQ(a[i]->metaObject()->className(), b[i]->metaObject()->className())
        << where(a[i]).toStdString();
    QString roles;
    for (int g = 0; g < QPalette::NColorGroups; ++g) {
      for (int r = 0; r < QPalette::NColorRoles; ++r) {
        const auto group = static_cast<QPalette::ColorGroup>(g);
        const auto role = static_cast<QPalette::ColorRole>(r);
        const QColor got = a[i]->palette().color(group, role);
        const QColor want = b[i]->palette().color(group, role);
        if (got != want) roles += QString(" %1/%2: %3 for %4").arg(g).arg(r).arg(got.name(), want.name());
      }
    }
    if (!roles.isEmpty() && ++differing <= 10)
      ADD_FAILURE() << where(a[i]).toStdString() << roles.toStdString();
  }
  EXPECT_EQ(differing, 0);
}

// Pixel for pixel; the two pictures go to the temporary folder when they differ.
void expect_same_look(QWidget* switched, QWidget* fresh, const QString& name) {
  const QImage a = switched->grab().toImage();
  const QImage b = fresh->grab().toImage();
  ASSERT_EQ(a.size(), b.size()) << name.toStdString();
  int differing = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) differing += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
  if (differing > 0) {
    a.save(QDir::temp().filePath(name + "_switched.png"));
    b.save(QDir::temp().filePath(name + "_fresh.png"));
  }
  EXPECT_EQ(differing, 0) << name.toStdString();
}

TEST_F(ThemeSwitchTest, EveryWidgetTakesTheColoursOfAWindowStartedInTheTheme) {
  ROLKApp switched;
  fill(switched);
  if (HasFatalFailure()) return;
  for (const ThemeId id : {ThemeId::Light, ThemeId::HighContrast, ThemeId::Dark}) {
    switched.choose_theme(id);
    ASSERT_EQ(theme().id, id);
    const QString name = QString("theme_switch_%1").arg(theme().key);
    SCOPED_TRACE(name.toStdString());
    ROLKApp fresh;
    fill(fresh);
    if (HasFatalFailure()) return;
    for (int page = 0; page < CharacterTab::page_count(); ++page) {
      switched.active_tab()->show_page(page);
      fresh.active_tab()->show_page(page);
      expect_same_look(&switched, &fresh, name + QString("_page%1").arg(page));
    }
    expect_same_look(switched.arsenal(), fresh.arsenal(), name + "_arsenal");
    // After drawing: a widget takes its kit colours when first drawn.
    visit_pages(switched.active_tab());
    visit_pages(fresh.active_tab());
    expect_same_colours(&switched, &fresh);
    expect_same_colours(switched.arsenal(), fresh.arsenal());
  }
}

}  // namespace
}  // namespace rolk
