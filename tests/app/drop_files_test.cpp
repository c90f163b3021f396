// A character file dropped on the window opens in a tab of its own, wherever it lands: on a
// field, which would take its name as text, and on the portrait box, which takes images only.
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>

#include "app_test_support.h"
#include "common/files.h"
#include "model/character_document.h"
#include "ui/portrait_box.h"

namespace rolk {
namespace {

using DropFilesTest = test::AppTest;

// Drags `files` over `target` and drops them there, as a file manager does; true when accepted.
bool drop_on(QWidget* target, const QList<QUrl>& files) {
  QMimeData data;
  data.setUrls(files);
  data.setText(files.front().toLocalFile());
  const QPoint at = target->rect().center();
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  if (!enter.isAccepted()) return false;
  QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
  QApplication::processEvents();
  return drop.isAccepted();
}

TEST_F(DropFilesTest, ADroppedCharacterFileOpensATab) {
  ROLKApp app;
  activate(&app);
  const auto saved = [&](const std::string& name) {
    auto cs = CharacterState::create(config(), {});
    cs->char_name->set(name);
    const std::filesystem::path file = install.path() / (name + ".json");
    write_file_atomic(file, document_text(to_dict(*cs)));
    return QUrl::fromLocalFile(QString::fromStdString(file.string()));
  };
  app.active_tab()->state->char_name->set("Mine");  // not blank: the files open beside it

  auto* name = app.active_tab()->findChild<QLineEdit*>("charName");
  ASSERT_NE(name, nullptr);
  ASSERT_TRUE(drop_on(name, {saved("Ann")}));
  EXPECT_EQ(name->text(), "Mine") << "the field took nothing";
  ASSERT_EQ(app.characters().size(), 2);
  EXPECT_EQ(app.active_tab()->state->char_name->get(), "Ann");

  app.switch_to(0);
  auto* portrait = app.active_tab()->findChild<PortraitBox*>();
  ASSERT_NE(portrait, nullptr);
  ASSERT_TRUE(drop_on(portrait, {saved("Bob"), saved("Cy")}));
  ASSERT_EQ(app.characters().size(), 4);
  EXPECT_EQ(app.characters().tab(2)->state->char_name->get(), "Bob");
  EXPECT_EQ(app.characters().tab(3)->state->char_name->get(), "Cy");
  EXPECT_TRUE(app.characters().tab(0)->state->portrait->get().empty());
  EXPECT_TRUE(fake->asked.empty());

  // Anything else is left to whatever it lands on.
  EXPECT_FALSE(drop_on(app.active_tab(), {QUrl::fromLocalFile("/tmp/notes.txt")}));
}

}  // namespace
}  // namespace rolk
